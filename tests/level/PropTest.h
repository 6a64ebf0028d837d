#pragma once
// The fixture of the goal props' tests: the hero's world on the build's install tree (a scratch
// Exe, the game's window on SDL's dummy driver, a Director that keeps its letters), the props'
// parameter blocks, and the hero hovering at (0, 100, 0) unless a case wants none.
#include "tests/characters/HeroFixture.h"

#include "framework/states/BumpInfo.h"
#include "level/LevelClasses.h"

#include <string>

inline const std::string FATAL = "Fatal error in Tolvek Bugs: ";

struct PropTest : HeroFixture {
    // Frames of 10 ms; the living room's, where the hero flies at once, unless told.
    void Open(bool withHero = true, int level = 3, bool room = false) {
        world.reset();
        HeroWorldOptions o;
        o.level = level;
        o.frameMs = 10;
        o.room = room;
        frameMs = o.frameMs;
        world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, o);
        LoadGoalPropParameters();
        director = NewDirectorStandIn();
        hero = withHero ? &world->AddHero(Position(0.0f, 100.0f, 0.0f), Orientation()) : nullptr;
    }
    void TearDown() override { world.reset(); }

    // The notice handed to the thing's bump handler, as its state pass would.
    static void Bump(Thing& thing, const BumpInfo& bump) {
        CharacterStates& states = *thing.States();
        states.SetHandlerContext(BUMP_HANDLER_FLAG);
        thing.BumpHandler(states, bump);
        states.SetHandlerContext(0);
    }
    static BumpInfo Notice(Thing* other, const Direction& normal = DOWN) {
        BumpInfo bump;
        bump.other = Smart<Thing>(other);
        if (other) bump.otherClass = other->ItemClass();
        bump.normal = normal;
        return bump;
    }
    // A letter sent now is due now, and handed over in the first tick whose clock is past that.
    void Deliver() { Ticks(2); }
    // Seconds on the game clock.
    static float Now() { return gameClock.Seconds(); }
    // Ticks until the game clock has moved on by the seconds.
    void TicksFor(float seconds) {
        const float until = Now() + seconds;
        while (Now() < until - 0.0005f)
            world->Tick();
    }
};

// The newest of a class's list in the current scene, as the class; null for none.
template <class T>
T* Newest() {
    auto* member = T::Instances().TailIn(CurrentSceneIndex());
    return member ? T::Of(member) : nullptr;
}
template <class T>
int CountOf() {
    return T::Instances().CountInScene();
}
