#include "tools/tvek-sim/SpitterStandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MotiveState.h"
#include "render/models/FrameModel.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/StatSpitter.h"
#include "tools/tvek-sim/BuckyStandIns.h"
#include "tools/tvek-sim/EffectWorld.h"

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& Body() {
    static SphereProxy body(4, BYSTANDER_RADIUS);
    return body;
}

} // namespace

void RegisterSpitterWorldClasses() {
    static const bool registered = [] {
        RegisterBuckyWorldClasses();
        RegisterAttackSpitterClasses();
        RegisterStatSpitterClasses();
        return true;
    }();
    (void)registered;
}

TurretMatch::TurretMatch(const Position& where, float fall) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    SetDrag(0.0f, 0.0f);
    SetFallAcceleration(fall);
    States()->NewMotive(STAND);
    SetItemClass(MATCH_CLASS_ID, HandlerFlagsOf<TurretMatch>());
    EndConstruction();
}

void TurretMatch::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back(letter.code);
}
