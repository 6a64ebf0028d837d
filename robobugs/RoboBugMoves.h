#pragma once
// What the robot bugs of every family do alike when they are beaten and while they steer: the
// notice of a defeat to the level's Director, the burst that scatters a dying bug, the letters
// that end a flying bug, the grubs they go for, and the weave that makes a flying bug hard to aim
// at.
#include "framework/math/Vector.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateArgs.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/Letters.h"

#include <cstdint>

class Thing;

// The newest Director of the current scene gets DIRECTOR_ROBO_BUG_DEFEATED from the bug, without
// payload or delay; nothing without a Director.
void NoticeDefeat(Thing& bug);

// The pieces of a burst: eight fragments of the shrapnel visual at the bug flying off in random
// directions at 10, a big piece from each of the two points 5.5 ahead and 2.5 to either side of
// the bug (left first) thrown away from the bug by blastSize / 2 per unit, and the flash with
// the blast radius and sound. The bug's own end (loot, DeleteMe) is the caller's.
struct BurstLook {
    std::int32_t shrapnelVisual;
    float blastSize;
    std::int32_t blastSound;
};
void BurstRoboBug(Thing& bug, const BurstLook& look);

// What a punch that a flying bug survives leaves along its facing: a buzz where it is, or a zing
// at zingAt.
void DropPunchLoot(const Thing& bug, bool buzz, const Position& zingAt);

// The letters that end a flying robot bug, an attack spitter or a bucky bug, taken alike by both
// families; the bug's Notice tells the Director of the defeat and its DeathBurst scatters it with
// its loot. The hero's zap, the cheats' kill and a zapper's discharge: the notice and the burst.
// A neighbour's alarm: the alarm passed on to the villains within the family's ALERT_RADIUS, the
// notice and the burst. The Director's end and the menu's cheat: the burst alone. The punch: an
// Easy bug's notice and burst; a bigger bug drops its loot (a buzz where it is, Intermediate, or a
// zing where it was at its last motive tick, Hard), ends all its states and is dazed (the
// family's Daze). False for a letter that is none of these: the family's own.
template <class Bug>
bool TakeDeathLetter(Bug& bug, CharacterStates& states, std::int32_t letter) {
    using Kind = decltype(bug.Kind());
    switch (letter) {
    case VILLAIN_ZAPPED:
    case VILLAIN_CHEAT_KILL:
    case ROBO_BUG_CAUGHT_IN_ZAP:
        bug.Notice();
        bug.DeathBurst();
        return true;
    case VILLAIN_PUNCHED:
        if (bug.Kind() == Kind::EASY) {
            bug.Notice();
            bug.DeathBurst();
            return true;
        }
        DropPunchLoot(bug, bug.Kind() == Kind::INTERMEDIATE, bug.lastMotivePosition);
        states.EndAllStates();
        bug.Daze(states);
        return true;
    case VILLAIN_ALERTED:
        AlertVillainsInRange(Smart<AllVillians>(&bug), Bug::ALERT_RADIUS);
        bug.Notice();
        bug.DeathBurst();
        return true;
    case VILLAIN_GIVE_UP:
    case VILLAIN_MENU_DESTROY:
        bug.DeathBurst();
        return true;
    default:
        return false;
    }
}

// The transport grubs of the current scene: whether there is one, and one drawn at random (in the
// order they were built, with the game's generator) or null without one.
bool AnyGrub();
Thing* RandomGrub();

bool IsHero(const Thing& thing);
// The argument record that names the thing (a motive's or an intent's target).
StateArgs On(Thing* thing);

// The weave phase 0..3 of a bug with that serial at the game clock (ms): it moves on once a
// second, and the serial's low byte gives each bug its own phase.
int WeavePhase(std::int32_t clockMs, std::int32_t serial);
// The push of the phase at the clock now: left, down, right, up, times the magnitude.
Vector WeavePush(const Thing& bug, float magnitude);
