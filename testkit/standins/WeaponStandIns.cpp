#include "testkit/standins/WeaponStandIns.h"

#include "world/groups/GroupClassIDs.h"

GoodBugStandIn* NewGoodBugStandIn(std::string name, const Position& where, float mass) {
    return new GoodBugStandIn(GOOD_BUG_STAND_IN_CLASS_ID, where,
                              {.name = std::move(name), .mass = mass});
}

RoboBugStandIn* NewRoboBugStandIn(std::string name, const Position& where, float mass) {
    return new RoboBugStandIn(ROBO_BUG_STAND_IN_CLASS_ID, where,
                              {.name = std::move(name), .mass = mass});
}

FixedBugStandIn* NewFixedBugStandIn(std::string name, const Position& where) {
    return new FixedBugStandIn(FIXED_BUG_STAND_IN_CLASS_ID, where, {.name = std::move(name)});
}

HeroStandIn* NewHeroStandIn(std::string name, const Position& where, std::int32_t intent,
                            float mass) {
    // Designated initialisers must follow the order of the fields in StandInBody, so mass comes
    // before intent here although the parameters run the other way.
    return new HeroStandIn(TOLVEK_CLASS_ID, where,
                           {.name = std::move(name), .mass = mass, .intent = intent});
}

DadStandIn* NewDadStandIn(std::string name, const Position& where) {
    // Each class in toldOf becomes a collision declaration in the constructor. The other makers
    // here leave the list empty, so Dad alone asks for contacts himself.
    return new DadStandIn(
        DAD_CLASS_ID, where,
        {.name = std::move(name),
         .toldOf = {ALL_TOLVEK_PROJECTILES_CLASS_ID, ALL_NORMAL_PROJECTILES_CLASS_ID,
                    TOLVEK_CLASS_ID, ALL_ROBO_BUGS_CLASS_ID}});
}

GrubStandIn* NewGrubStandIn(std::string name, const Position& where, float mass) {
    return new GrubStandIn(TRANSPORT_GRUB_CLASS_ID, where, {.name = std::move(name), .mass = mass});
}

ZapperStandIn* NewZapperStandIn(std::string name, const Position& where, float mass) {
    return new ZapperStandIn(ZAPPER_CLASS_ID, where, {.name = std::move(name), .mass = mass});
}
