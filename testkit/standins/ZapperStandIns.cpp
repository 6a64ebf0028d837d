/*
 * Makes the door, matchbox, Voziriza and Roriro of the zapper scenes with the default body, so
 * each starts with no intent and signal 0 not raised until the caller changes that.
 */
#include "testkit/standins/ZapperStandIns.h"

ZapperGuardDoor* NewZapperGuardDoor(const Position& where) {
    return new ZapperGuardDoor(NID_DOOR_CLASS_ID, where);
}

ZapperGuardMatchbox* NewZapperGuardMatchbox(const Position& where) {
    return new ZapperGuardMatchbox(MATCHBOX_CLASS_ID, where);
}

ZapperGuardVoziriza* NewZapperGuardVoziriza(const Position& where) {
    return new ZapperGuardVoziriza(VOZIRIZA_CLASS_ID, where);
}

ZapperGuardRoriro* NewZapperGuardRoriro(const Position& where) {
    return new ZapperGuardRoriro(RORIRO_CLASS_ID, where);
}
