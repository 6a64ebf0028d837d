/*
 * Builds four figures for a zapper to meet and logs the mail that two of them get. The
 * constructors share one sequence: model and body, place, standing motive, class identity with
 * handler flags, and EndConstruction last. All four use the same body and the same motive
 * constant, so a change to either reaches every one of them.
 */
#include "tools/tvek-sim/ZapperStandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/MotiveState.h"
#include "render/models/FrameModel.h"
#include "tools/tvek-sim/BuckyStandIns.h"
#include "tools/tvek-sim/EffectWorld.h"

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& Body() {
    static SphereProxy body(4, BYSTANDER_RADIUS);
    return body;
}

} // namespace

void RegisterZapperWorldClasses() {
    RegisterBuckyWorldClasses();
}

ZapperGuardDoor::ZapperGuardDoor(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(NID_DOOR_CLASS_ID, HandlerFlagsOf<ZapperGuardDoor>());
    EndConstruction();
}

ZapperGuardMatchbox::ZapperGuardMatchbox(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(MATCHBOX_CLASS_ID, HandlerFlagsOf<ZapperGuardMatchbox>());
    EndConstruction();
}

ZapperGuardVoziriza::ZapperGuardVoziriza(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(VOZIRIZA_CLASS_ID, HandlerFlagsOf<ZapperGuardVoziriza>());
    EndConstruction();
}

// Logs the code, the payload's class and the world's time at delivery, in order of arrival. It
// answers nothing and changes no state.
void ZapperGuardVoziriza::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back({letter.code, letter.payload.classId, EffectWorld::Now()});
}

ZapperGuardRoriro::ZapperGuardRoriro(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetMass(1.0f);
    SetDrag(0.0f, 0.0f);
    SetItemClass(RORIRO_CLASS_ID, HandlerFlagsOf<ZapperGuardRoriro>());
    EndConstruction();
}

void ZapperGuardRoriro::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back({letter.code, letter.payload.classId, EffectWorld::Now()});
}
