#pragma once
// The stand-ins the hero's weapons meet in scenarios and tests in place of the characters:
// a villain, a fixed prop and a fixed bug of classes of their own, and things carrying the
// classes of Voziriza, Mom, a mouse trap and the nid's door. Each is drawn as nothing and keeps
// every letter it gets; the ones the hero can act on stand in a doable ball around them.
#include "framework/objects/DoMe.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ITEM classes "TargetVillain", "TargetProp" and "TargetBug".
inline constinit ClassID TARGET_VILLAIN_CLASS_ID;
inline constinit ClassID TARGET_PROP_CLASS_ID;
inline constinit ClassID TARGET_BUG_CLASS_ID;

// The hero's classes, those it recognises and the stand-ins' own, once per process (after
// InitializeClassIDs).
void RegisterHeroStandInClasses();

// A letter a stand-in got: its code, its sender's class and its payload's value.
struct HeroLetter {
    std::int32_t code;
    ClassID senderClass;
    std::int32_t value;
};

// Over one of the game's groups or lists, carrying the class given. A ball of radius 2 (none for
// an agent), standing where it is put with mass 1 and no drag; reach above 0 makes it doable from
// within that distance. Its intent, as others read it a tick later, is the one given (none for
// -1).
template <class Base>
class HeroTarget : public Base {
public:
    HeroTarget(const ClassID& id, const Position& where, float reach, std::int32_t intent = -1);
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        letters.push_back({letter.code, letter.senderClass, letter.payload.value});
    }

    std::vector<HeroLetter> letters;
    std::unique_ptr<DoMe> doMe;
};

using TargetVillain = HeroTarget<AllVillians>;
using TargetProp = HeroTarget<AllFixedProps>;
using TargetBug = HeroTarget<AllFixedBugs>;
// Voziriza (a good bug) and Mom (a villain) as the hero's kiss tells them: by their classes.
using KissTarget = HeroTarget<AllPlayers>;
// A mouse trap that offers its cheese by letter.
using TrapStandIn = HeroTarget<Agent>;
// The nid's door: the newest of its list, in the intent given.
using DoorForHero = HeroTarget<NidDoorMember>;
