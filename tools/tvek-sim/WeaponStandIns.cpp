#include "tools/tvek-sim/WeaponStandIns.h"

#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "data/collision/SphereProxy.h"
#include "level/LevelClasses.h"
#include "program/Seams.h"
#include "render/models/FrameModel.h"
#include "robobugs/RoboBugClasses.h"
#include "world/groups/GroupClassIDs.h"

#include <type_traits>

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& Body() {
    static SphereProxy body(4, BYSTANDER_RADIUS);
    return body;
}

} // namespace

void RegisterWeaponWorldClasses() {
    // The initialiser of a static runs on the first call alone, so several callers can ask for the
    // classes without registering any twice.
    static const bool registered = [] {
        RegisterEffectWorldClasses();
        RegisterLevelClasses();
        RegisterTolvekClass();
        RegisterHouseCharacterClasses();
        FillLevelSeams();
        FillHeroSeams();
        FillHouseSeams();
        RegisterRoboBugClasses();
        GOOD_BUG_STAND_IN_CLASS_ID.Register("GoodBugStandIn", ITEM);
        ROBO_BUG_STAND_IN_CLASS_ID.Register("RoboBugStandIn", ITEM);
        FIXED_BUG_STAND_IN_CLASS_ID.Register("FixedBugStandIn", ITEM);
        return true;
    }();
    (void)registered;
}

template <class Base>
StandIn<Base>::StandIn(std::string name_, const Position& where, float mass)
    : name(std::move(name_)) {
    this->UseBaseModelAndProxy(TheFrameModel(), Body());
    this->Place(where, Orientation(NORTH));
    // Only a base derived from MovingThing takes a mass and has its drag set to zero. For the
    // others this branch is discarded at compile time and the mass passed in is dropped.
    if constexpr (std::is_base_of_v<MovingThing, Base>) {
        this->SetMass(mass);
        this->SetDrag(0.0f, 0.0f);
    } else {
        (void)mass;
    }
    this->States()->NewMotive(STAND);
}

GoodBugStandIn::GoodBugStandIn(std::string name, const Position& where, float mass)
    : StandIn(std::move(name), where, mass) {
    SetItemClass(GOOD_BUG_STAND_IN_CLASS_ID, HandlerFlagsOf<GoodBugStandIn>());
    EndConstruction();
}

RoboBugStandIn::RoboBugStandIn(std::string name, const Position& where, float mass)
    : StandIn(std::move(name), where, mass) {
    SetItemClass(ROBO_BUG_STAND_IN_CLASS_ID, HandlerFlagsOf<RoboBugStandIn>());
    EndConstruction();
}

FixedBugStandIn::FixedBugStandIn(std::string name, const Position& where)
    : StandIn(std::move(name), where, 1.0f) {
    SetItemClass(FIXED_BUG_STAND_IN_CLASS_ID, HandlerFlagsOf<FixedBugStandIn>());
    EndConstruction();
}

HeroStandIn::HeroStandIn(std::string name, const Position& where, std::int32_t intent, float mass)
    : StandIn(std::move(name), where, mass) {
    // Any negative intent leaves the hero without one; 0 and up are set as given, so the default 1
    // becomes intent 1.
    if (intent >= 0) States()->NewIntent(IntentState(static_cast<std::uint16_t>(intent), 0.0f));
    SetItemClass(TOLVEK_CLASS_ID, HandlerFlagsOf<HeroStandIn>());
    EndConstruction();
}

DadStandIn::DadStandIn(std::string name, const Position& where)
    : StandIn(std::move(name), where, 1.0f) {
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, true);
    SetItemClass(DAD_CLASS_ID, HandlerFlagsOf<DadStandIn>());
    EndConstruction();
}

GrubStandIn::GrubStandIn(std::string name, const Position& where, float mass)
    : StandIn(std::move(name), where, mass) {
    SetItemClass(TRANSPORT_GRUB_CLASS_ID, HandlerFlagsOf<GrubStandIn>());
    EndConstruction();
}

ZapperStandIn::ZapperStandIn(std::string name, const Position& where, float mass)
    : StandIn(std::move(name), where, mass) {
    SetItemClass(ZAPPER_CLASS_ID, HandlerFlagsOf<ZapperStandIn>());
    EndConstruction();
}

template class StandIn<AllGoodBugs>;
template class StandIn<AllRoboBugs>;
template class StandIn<AllFixedBugs>;
template class StandIn<AllHeroes>;
template class StandIn<DadMember>;
template class StandIn<TransportGrubMember>;
template class StandIn<ZapperMember>;
