/*
 * Allocates a mouse trap or Vudade under its own class ID at the given position.
 */
#include "testkit/standins/BuckyStandIns.h"

MouseTrapStandIn* NewMouseTrapStandIn(const Position& where) {
    return new MouseTrapStandIn(MOUSE_TRAP_CLASS_ID, where);
}

VudadeStandIn* NewVudadeStandIn(const Position& where) {
    return new VudadeStandIn(VUDADE_CLASS_ID, where);
}
