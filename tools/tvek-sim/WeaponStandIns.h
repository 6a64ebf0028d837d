#pragma once
// The stand-ins the area weapons' scenarios, tests and benchmark meet in place of the
// characters, so that a weapon is seen alone: bugs of each group the weapons look at (good, robot,
// fixed), a hero (a Tolvek) whose intent is chosen when it is built, Dad, transport grubs and
// zappers. Each is a ball of radius BYSTANDER_RADIUS, drawn as nothing, standing where it is put
// (no drag) until something moves it, and keeps every letter it gets.
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "tools/tvek-sim/EffectWorld.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <string>
#include <vector>

// The ITEM classes of the stand-ins of no class of the game's own: "GoodBugStandIn",
// "RoboBugStandIn" and "FixedBugStandIn". The hero, the grubs and the zappers carry the game's
// own classes.
inline constinit ClassID GOOD_BUG_STAND_IN_CLASS_ID;
inline constinit ClassID ROBO_BUG_STAND_IN_CLASS_ID;
inline constinit ClassID FIXED_BUG_STAND_IN_CLASS_ID;

// The effects' world's classes, the classes the weapons recognise (Tolvek, Dad, TransportGrub,
// Zapper, Stinkulator) and the stand-ins' own, once per process (after InitializeClassIDs).
void RegisterWeaponWorldClasses();

// A letter a stand-in got: its code, the payload's class and the game clock (ms) it came at.
struct LetterSeen {
    std::int32_t code;
    ClassID payloadClass;
    int atMs;
};

// The body and the letters every stand-in shares, over one of the game's groups or lists.
template <class Base>
class StandIn : public Base {
public:
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        letters.push_back({letter.code, letter.payload.classId, EffectWorld::Now()});
    }
    void BumpHandler(CharacterStates&, const BumpInfo&) override { ++bumps; }

    const std::string name;
    std::vector<LetterSeen> letters;
    // The contacts it was told of: only those of the classes it declares.
    int bumps = 0;

protected:
    StandIn(std::string name, const Position& where, float mass);
};

class GoodBugStandIn : public StandIn<AllGoodBugs> {
public:
    GoodBugStandIn(std::string name, const Position& where, float mass = 1.0f);
};

class RoboBugStandIn : public StandIn<AllRoboBugs> {
public:
    RoboBugStandIn(std::string name, const Position& where, float mass = 1.0f);
};

// Fixed in place: the mass is not used.
class FixedBugStandIn : public StandIn<AllFixedBugs> {
public:
    FixedBugStandIn(std::string name, const Position& where);
};

// A Tolvek; its intent (as others read it a tick later) is the one given, none for -1 (5 is
// carrying a lit match).
class HeroStandIn : public StandIn<AllHeroes> {
public:
    HeroStandIn(std::string name, const Position& where, std::int32_t intent = 1,
                float mass = 1.0f);
};

// Dad in his armchair: he collides with the projectiles (told of them) and the robot bugs, as
// Dad does.
class DadStandIn : public StandIn<DadMember> {
public:
    DadStandIn(std::string name, const Position& where);
};

class GrubStandIn : public StandIn<TransportGrubMember> {
public:
    GrubStandIn(std::string name, const Position& where, float mass = 1.0f);
};

class ZapperStandIn : public StandIn<ZapperMember> {
public:
    ZapperStandIn(std::string name, const Position& where, float mass = 1.0f);
};
