/*
 * Registers the classes the hero scenarios use and builds the targets the hero acts on. The
 * scenarios register first, before they make a world or a target. One constructor then serves
 * every kind of target, choosing at compile time the steps its base supports. The targets share
 * one collision body and one set of motive and intent states.
 */
#include "tools/tvek-sim/HeroStandIns.h"

#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "level/LevelClasses.h"
#include "program/Seams.h"
#include "render/models/FrameModel.h"
#include "robobugs/RoboBugClasses.h"
#include "world/groups/GroupClassIDs.h"

#include <type_traits>

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& Body() {
    static SphereProxy body(4, 2.0f);
    return body;
}

// The index is not checked here, so callers must pass 0 to 7.
const IntentState& IntentOf(std::int32_t intent) {
    static const IntentState intents[8] = {
        IntentState(0, 0.0f), IntentState(1, 0.0f), IntentState(2, 0.0f), IntentState(3, 0.0f),
        IntentState(4, 0.0f), IntentState(5, 0.0f), IntentState(6, 0.0f), IntentState(7, 0.0f),
    };
    return intents[intent];
}

} // namespace

void RegisterHeroStandInClasses() {
    // The static's initializer runs on the first call only, so each scenario can call this without
    // registering anything twice.
    static const bool registered = [] {
        RegisterGroups();
        RegisterLevelClasses();
        RegisterTolvekClass();
        RegisterHouseCharacterClasses();
        FillLevelSeams();
        FillHeroSeams();
        FillHouseSeams();
        RegisterRoboBugClasses();
        RegisterPassingEffectClasses();
        RegisterProjectileAndPickUpClasses();
        TARGET_VILLAIN_CLASS_ID.Register("TargetVillain", ITEM);
        TARGET_PROP_CLASS_ID.Register("TargetProp", ITEM);
        TARGET_BUG_CLASS_ID.Register("TargetBug", ITEM);
        return true;
    }();
    (void)registered;
}

template <class Base>
HeroTarget<Base>::HeroTarget(const ClassID& id, const Position& where, float reach,
                             std::int32_t intent) {
    // For a base such as Agent that is not a PhysicalThing, this branch is not compiled.
    if constexpr (std::is_base_of_v<PhysicalThing, Base>)
        this->UseBaseModelAndProxy(TheFrameModel(), Body());
    this->Place(where, Orientation(NORTH));
    if constexpr (std::is_base_of_v<MovingThing, Base>) {
        this->SetMass(1.0f);
        this->SetDrag(0.0f, 0.0f);
    }
    this->States()->NewMotive(STAND);
    // The default -1 fails this test and leaves no intent set; the door's 5 passes and takes
    // intents[5].
    if (intent >= 0 && intent < 8) this->States()->NewIntent(IntentOf(intent));
    this->SetItemClass(id, HandlerFlagsOf<HeroTarget<Base>>());
    this->EndConstruction();
    if (reach > 0.0f) doMe = std::make_unique<DoMe>(SphereVolume(Position(), reach), this);
}

// The constructor's body is visible only in this file, so a target over another base needs its own
// line here to link.
template class HeroTarget<AllVillians>;
template class HeroTarget<AllFixedProps>;
template class HeroTarget<AllFixedBugs>;
template class HeroTarget<AllPlayers>;
template class HeroTarget<Agent>;
template class HeroTarget<NidDoorMember>;
