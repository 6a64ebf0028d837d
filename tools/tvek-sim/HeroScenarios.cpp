// The hero flown by a scripted player, headless, from the install tree's Exe: hero-course flies a
// minute through the garage in every flight mode, hero-intro plays a level's intro, hero-blink
// loses the last spare life and shows the blinking that follows.
#include "tools/tvek-sim/HeroScenarios.h"

#include "characters/Camera.h"
#include "characters/Tolvek.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "rooms/Room.h"
#include "shell/input/UserInput.h"
#include "testkit/worlds/HeroWorld.h"
#include "world/groups/LevelClasses.h"

#include <filesystem>
#include <iomanip>
#include <ostream>
#include <string>

namespace {

// The install tree around the current directory, its Exe.
std::filesystem::path Tree() {
    return std::filesystem::current_path().parent_path();
}

const char* ModeName(std::int32_t mode) {
    static const char* const names[] = {"none", "strafe", "elevator", "plane", "hover"};
    return mode >= 0 && mode <= 4 ? names[mode] : "?";
}

void PrintHero(std::ostream& out, Tolvek& hero, Camera& camera) {
    const Position& p = hero.GetPosition();
    const Direction& f = hero.GetOrientation().forward;
    const CharacterStates& states = *hero.States();
    out << "  intent " << states.GetIntent().type << " action " << states.GetAction().type
        << " mode " << ModeName(hero.FlightMode()) << " at (" << p.x << ", " << p.y << ", " << p.z
        << ") facing (" << f.x << ", " << f.y << ", " << f.z << ") bank " << hero.BankAngle()
        << " camera " << camera.Distance();
    if (camera.IsBlending()) {
        const Direction& u = camera.GetOrientation().up;
        out << " blending from " << ModeName(camera.BlendFromMode()) << ", camera up (" << u.x
            << ", " << u.y << ", " << u.z << ")";
    }
    out << '\n';
}

} // namespace

DirectorStandIn* NewListeningDirector(std::ostream* out) {
    DirectorStandIn* director = NewDirectorStandIn();
    if (out) {
        director->tell = [out](const StandInLetter& letter) {
            *out << "  the Director gets letter " << letter.code << '\n';
        };
    }
    return director;
}

void RunHeroCourseScenario(const SimOptions& options, std::ostream& out) {
    // A minute: hover, strafe to the stick's corners, a plane loop at full bank, the elevator's
    // bands, flaps (taps of button 1), then a loop pushed straight down and under, and a strafe
    // begun upside down at its bottom (button 0 pressed with 1 held): from the plane's view to
    // the strafe's the camera turns over by half a turn.
    constexpr float LOOP_BOTTOM = 55.0f;
    std::vector<InputStep> track = {
        {0.0f, 0, 0, 0, 0},     {2.0f, 0.5f, 0, 0, 0},  {3.0f, 0, -0.5f, 0, 0},
        {4.0f, 0, 0, 0, 1},     {5.0f, 1, 1, 0, 1},     {7.0f, -1, 1, 0, 1},
        {9.0f, -1, -1, 0, 1},   {11.0f, 1, -1, 0, 1},   {13.0f, 0, 0, 0, 0},
        {15.0f, 0, 0, 0, 2},    {16.0f, -1, 0, 0, 2},   {19.0f, -1, -1, 0, 2},
        {24.0f, 0, 0, 0, 2},    {26.0f, 0, 0, 0, 0},    {28.0f, 0, 0, 0, 4},
        {30.0f, 0, 1, 0, 4},    {33.0f, 0, 0.1f, 0, 4}, {36.0f, 0, -1, 0, 4},
        {39.0f, 0, 0, 0, 0},    {45.0f, 0, 0, 0, 2},    {45.1f, 0, 0, 0, 0},
        {47.0f, 0, 0, 0, 2},    {47.1f, 0, 0, 0, 0},    {49.0f, 0.6f, 0, 0, 2},
        {49.1f, 0.6f, 0, 0, 0}, {51.0f, 0, 0, 0, 2},    {51.1f, 0, 0, 0, 0},
        {53.0f, 0, 1, 0, 2},    {LOOP_BOTTOM, 0, 0, 0, 3}, {LOOP_BOTTOM + 0.5f, 0, 0, 0, 1},
        {57.0f, 0, 0, 0, 0},
    };
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 0;
    o.room = true;
    HeroWorld world(Tree(), o, std::move(track));
    NewListeningDirector(nullptr);
    Tolvek& hero = world.AddHero(Position(0.0f, 120.0f, 0.0f), Orientation());
    // Beyond the room's walls its collision shape is solid.
    AllRooms* room = AllRooms::Of(AllRooms::Instances().HeadInScene());
    out << std::fixed << std::setprecision(3);
    out << "the hero flies a scripted minute in the " << (room ? "room" : "scene")
        << "; each tick: intent, action, flight mode, placement, bank and the camera\n";
    int outside = 0;
    const int frames = options.frameMs > 0 ? 60000 / options.frameMs : 1;
    for (int frame = 1; frame <= frames; ++frame) {
        world.Tick();
        const InputStep in = world.Track().Now();
        out << "frame " << frame << " clock " << gameClock.Milliseconds() << " ms stick (" << in.x
            << ", " << in.y << ") buttons " << in.buttons << '\n';
        PrintHero(out, hero, world.TheCamera());
        if (room && room->IsSphereViolation(hero.GetPosition(), 0.001f)) {
            ++outside;
            out << "  OUTSIDE THE ROOM\n";
        }
    }
    out << "ticks that ended with the hero outside the room: " << outside << '\n';
}

void RunHeroIntroScenario(const SimOptions& options, std::ostream& out) {
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = options.level;
    // The player holds every button and the stick through the intro.
    HeroWorld world(Tree(), o, {{0.0f, 1, 1, 0, 7}});
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    out << std::fixed << std::setprecision(3);
    out << "level " << options.level << ": the hero starts in intent "
        << hero.States()->GetIntent().type << "; the player holds every button\n";
    std::int32_t lastIntent = -2, lastAction = -2;
    const int frames = options.frameMs > 0 ? 6000 / options.frameMs : 1;
    for (int frame = 1; frame <= frames; ++frame) {
        world.Tick();
        const CharacterStates& states = *hero.States();
        const std::int32_t intent = states.GetIntent().type, action = states.GetAction().type;
        out << "frame " << frame << " clock " << gameClock.Milliseconds() << " ms";
        if (intent != lastIntent) out << " intent " << intent;
        if (action != lastAction) out << " action " << action;
        out << (hero.IsSoundPlaying() ? " talking" : "") << " mode " << ModeName(hero.FlightMode());
        const Position& c = world.TheCamera().GetPosition();
        out << " camera at (" << c.x << ", " << c.y << ", " << c.z << ")\n";
        lastIntent = intent;
        lastAction = action;
        if (intent == Tolvek::INTRO && action == Tolvek::TURN_FROM_CAMERA) {
            // The intro forgets the player's input at its end: let the buttons go now.
            world.Track().Hold(0, 0, 0, 0);
        }
    }
}

void RunHeroBlinkScenario(const SimOptions& options, std::ostream& out) {
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    o.handicap = Handicap::HARD;
    HeroWorld world(Tree(), o);
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    out << std::fixed << std::setprecision(3);
    out << "a hero with " << hero.GetLives() << " spare life loses it after 1 s\n";
    const int frames = options.frameMs > 0 ? 7000 / options.frameMs : 1;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame > 1 && gameClock.Milliseconds() >= 1000 && hero.GetLives() > 0) {
            // As a letter would: from a global handler.
            hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
            hero.LoseLife(ClassID());
            hero.States()->SetHandlerContext(0);
            out << "  the hero loses a life: " << hero.GetLives() << " left\n";
        }
        world.Tick();
        out << "frame " << frame << " clock " << gameClock.Milliseconds() << " ms rate "
            << frameRate << " intent " << hero.States()->GetIntent().type
            << (hero.BaseModel().IsVisible() ? " shown" : " hidden") << '\n';
    }
}
