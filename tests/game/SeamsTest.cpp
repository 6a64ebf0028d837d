// The call tables between the game's floors: registering the classes fills none of them, and the
// start-up's one fill fills every slot the game needs, leaving empty those that tools, tests and
// the level pilot fill for themselves.
#include "program/Seams.h"

#include "audio/movies/MovieManager.h"
#include "characters/Camera.h"
#include "characters/Mom.h"
#include "framework/objects/InitializeClassIDs.h"
#include "hooks/TestHooks.h"
#include "level/Director.h"
#include "level/MomCupboard.h"
#include "level/SceneBuilders.h"
#include "shell/ShellGlobals.h"
#include "shell/screens/Communicator.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"
#include "world/tick/TickHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the call tables into a flat list of named rows, each pairing what a slot holds now with
// what the start-up should leave in it. The test builds that list twice, before and after
// FillSeams, and compares the rows. The tables are reached through global functions, so the first
// pass holds only while nothing earlier in the same process has filled a slot.
struct Slot {
    // The table and the slot in it, printed when an expectation fails.
    const char* name;
    // Read once when the row is built; it does not follow later changes to the table.
    bool filled;
    // Filled at the game's start.
    bool game;
};

// Each call reads the tables afresh. A slot without a row here goes unchecked, so a new slot needs
// one, with its expected state last. Most rows test for a null pointer or convert the link to
// bool; cupboardClass holds an ID, so it counts as filled only when it equals
// MOM_CUPBOARD_CLASS_ID.
std::vector<Slot> Slots() {
    const TickHooks& tick = TheTickHooks();
    const DirectorCalls& director = TheDirectorCalls();
    const ShellLinks& links = Links();
    const TestHookCalls& hooks = TheTestHookCalls();
    const MomCalls& mom = TheMomCalls();
    return {
        {"tick pollButtons", tick.pollButtons != nullptr, true},
        {"tick animateFoodTextures", tick.animateFoodTextures != nullptr, true},
        {"tick observe", tick.observe != nullptr, false},
        {"hero sight newest", TheHeroSight().newest != nullptr, true},
        {"hero sight flightMode", TheHeroSight().flightMode != nullptr, true},
        {"hero counters", TheHeroCounters() != nullptr, true},
        {"house newMom", TheHouseCalls().newMom != nullptr, true},
        {"level newMatch", TheLevelCalls().newMatch != nullptr, true},
        {"level newTransportGrubDadZone", TheLevelCalls().newTransportGrubDadZone != nullptr, true},
        {"mom newMouseTrap", mom.newMouseTrap != nullptr, true},
        {"mom newSprayCan", mom.newSprayCan != nullptr, true},
        {"mom newestMomCupboard", mom.newestMomCupboard != nullptr, true},
        {"mom cupboardClass", mom.cupboardClass == MOM_CUPBOARD_CLASS_ID, true},
        {"director showCounters", director.showCounters != nullptr, true},
        {"director giveAudioHint", director.giveAudioHint != nullptr, true},
        {"director letterRead", director.letterRead != nullptr, false},
        {"director waveStarted", director.waveStarted != nullptr, false},
        {"director levelCompleted", director.levelCompleted != nullptr, false},
        {"links stopMovie", static_cast<bool>(links.stopMovie), true},
        {"links exitGame", static_cast<bool>(links.exitGame), true},
        {"links levelEnd", static_cast<bool>(links.levelEnd), true},
        {"links restartCurrentLevel", static_cast<bool>(links.restartCurrentLevel), false},
        {"links gameNameBuffer", static_cast<bool>(links.gameNameBuffer), false},
        {"links playTestSound", static_cast<bool>(links.playTestSound), false},
        {"test hooks playLevelScript", hooks.playLevelScript != nullptr, true},
        {"test hooks loseLevelScript", hooks.loseLevelScript != nullptr, true},
        {"test hooks levelScriptCues", hooks.levelScriptCues != nullptr, true},
    };
}

TEST(SeamsTest, OnlyTheStartUpFillFillsTheSlotsTheGameNeeds) {
    InitializeClassIDs();
    RegisterSceneClasses();
    // The game flag plays no part yet: even a slot the start-up fills must still be empty here.
    for (const Slot& slot : Slots())
        EXPECT_FALSE(slot.filled) << slot.name << " filled by registering the classes";
    FillSeams();
    // A second call to Slots is needed to see what FillSeams changed. Equality checks both ways:
    // "tick pollButtons" (true) fails if left empty, "tick observe" (false) fails if filled.
    for (const Slot& slot : Slots())
        EXPECT_EQ(slot.filled, slot.game) << slot.name;
}

} // namespace
