#pragma once
// Scenario-only stand-ins for the characters the projectiles meet before those exist: a villain,
// a hero and Davur. Each is a sphere of the given radius, drawn as nothing, that keeps its speed
// (no drag, no fall) and keeps every notice and letter it gets, in order, for the scenarios and
// tests to read. They declare nothing: the caller declares what each meets.
#include "world/groups/CharacterClasses.h"
#include "world/groups/ObjectGroups.h"
#include "framework/states/StateArgs.h"

#include <cstdint>
#include <string>
#include <vector>

class PhysicalThing;

inline constinit ClassID STAND_IN_VILLAIN_CLASS_ID; // ITEM "StandInVillain"
inline constinit ClassID STAND_IN_HERO_CLASS_ID;    // ITEM "StandInHero"

// What a stand-in was told.
struct StandInLog {
    struct Notice {
        std::int32_t kind;
        Position point;
        Direction normal;
        float impulse;
        ClassID otherClass;
        int clockMs;
    };
    struct Letter {
        std::int32_t code;
        ClassID senderClass;
        std::int32_t value;
        int clockMs;
    };
    std::string name;
    std::vector<Notice> notices;
    std::vector<Letter> letters;
};

class StandInVillain : public ClassMember<StandInVillain, AllVillians> {
public:
    static const ClassID& ClassId() { return STAND_IN_VILLAIN_CLASS_ID; }
    StandInVillain(std::string name, const Position& where, float radius);
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    StandInLog log;
};

class StandInHero : public ClassMember<StandInHero, AllHeroes> {
public:
    static const ClassID& ClassId() { return STAND_IN_HERO_CLASS_ID; }
    StandInHero(std::string name, const Position& where, float radius);
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    StandInLog log;
};

// Carries Davur's identity, so the ping aims at it and mails it.
class StandInDavur : public DavurMember {
public:
    StandInDavur(std::string name, const Position& where, float radius);
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    StandInLog log;
};

inline constinit ClassID STAND_IN_DOME_CLASS_ID; // ITEM "StandInDome"

// A piece of furniture that is a ball, fixed where it is put: its top is level, and a point of
// its side at an angle a from the top slopes by a.
class StandInDome : public ClassMember<StandInDome, AllFurniture> {
public:
    static const ClassID& ClassId() { return STAND_IN_DOME_CLASS_ID; }
    StandInDome(const Position& centre, float radius);
    // The point of its surface `angle` radians from the top, towards east.
    Position SurfaceAt(float angle) const;
};

// Once per process, after the groups; Davur's identity too.
void RegisterStandInClasses();
