/*
 * Supplies simple actors for the bugs' world: they take one fixed motive, and some keep the codes
 * of the letters they get, so that a scenario can read them afterwards. Every constructor sets up
 * the model, place and motive it needs, then the class ID with its handler flags, and calls
 * EndConstruction last.
 */
#include "tools/tvek-sim/BuckyStandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/MotiveState.h"
#include "level/LevelClasses.h"
#include "render/models/FrameModel.h"
#include "robobugs/BuckyBug.h"
#include "tools/tvek-sim/EffectWorld.h"
#include "tools/tvek-sim/WeaponStandIns.h"

#include <algorithm>

namespace {

const MotiveState STAND(0, 0.0f);

// One proxy, built on first use, is shared by the actors that have a body, so a change to it would
// affect them all.
SphereProxy& Body() {
    static SphereProxy body(4, BYSTANDER_RADIUS);
    return body;
}

} // namespace

void RegisterBuckyWorldClasses() {
    // The static's initialiser runs once, so later calls register nothing twice.
    static const bool registered = [] {
        RegisterWeaponWorldClasses();
        RegisterLevelClasses();
        RegisterBuckyBugClasses();
        return true;
    }();
    (void)registered;
}

DirectorStandIn::DirectorStandIn() {
    States()->NewMotive(STAND);
    SetItemClass(DIRECTOR_CLASS_ID, HandlerFlagsOf<DirectorStandIn>());
    EndConstruction();
}

void DirectorStandIn::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back(letter.code);
}

// Counts the letters with code 8: after 3, 8, 8 the result is 2.
int DirectorStandIn::Defeats() const {
    return static_cast<int>(std::count(letters.begin(), letters.end(), 8));
}

MouseTrapStandIn::MouseTrapStandIn(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(MOUSE_TRAP_CLASS_ID, HandlerFlagsOf<MouseTrapStandIn>());
    EndConstruction();
}

VudadeStandIn::VudadeStandIn(const Position& where) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(VUDADE_CLASS_ID, HandlerFlagsOf<VudadeStandIn>());
    EndConstruction();
}

void VudadeStandIn::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back(letter.code);
}

void VudadeStandIn::Free() {
    States()->RaiseSignal(0, StateArgs());
}
