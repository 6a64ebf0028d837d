#pragma once
// The groups of characters under AllPlayers: the villains with their three kinds, the good bugs
// with the heroes, and the bugs fixed in place. A member is in the list of every group of its
// chain, parent first (a hero in AllPlayers, AllGoodBugs and AllHeroes).
#include "framework/random/BooleanEngine.h"
#include "world/groups/AllPlayers.h"
#include "world/groups/Letters.h"
#include "world/things/Fixture.h"

class AllVillians : public Group<AllVillians, AllPlayers> {
public:
    static const ClassID& ClassId() { return ALL_VILLIANS_CLASS_ID; }
};

class AllEvilBugs : public Group<AllEvilBugs, AllVillians> {
public:
    static const ClassID& ClassId() { return ALL_EVIL_BUGS_CLASS_ID; }
};

class AllRoboBugs : public Group<AllRoboBugs, AllVillians> {
public:
    static const ClassID& ClassId() { return ALL_ROBO_BUGS_CLASS_ID; }
};

class AllHumans : public Group<AllHumans, AllVillians> {
public:
    static const ClassID& ClassId() { return ALL_HUMANS_CLASS_ID; }
};

class AllGoodBugs : public Group<AllGoodBugs, AllPlayers> {
public:
    static const ClassID& ClassId() { return ALL_GOOD_BUGS_CLASS_ID; }
};

class AllHeroes : public Group<AllHeroes, AllGoodBugs> {
public:
    static const ClassID& ClassId() { return ALL_HEROES_CLASS_ID; }
};

class AllFixedBugs : public Group<AllFixedBugs, Fixture> {
public:
    static const ClassID& ClassId() { return ALL_FIXED_BUGS_CLASS_ID; }
};

// The coin three characters toss for a one-in-two choice: a fresh, unshaped toss each time.
BooleanEngine& PlayerCoin();

// Sends VILLAIN_ALERTED, from the sender, without payload or delay, to every other villain
// of the current scene within the radius of it. A null sender is fatal.
void AlertVillainsInRange(const Smart<AllVillians>& sender, float radius);

