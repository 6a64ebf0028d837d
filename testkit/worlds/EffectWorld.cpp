/*
 * Builds the window, an on-demand sound card, the parameter blocks, the frame timing and a scene
 * for effects to run in, and takes them down again in the destructor. Tick runs a simulation step,
 * then has the card render as many samples as the game clock moved on. Sound starts pass through a
 * SoundLog that notes them and forwards them to the real system. A file-level pointer to that log
 * serves Sounds and ClearSounds, so worlds may follow each other but not overlap.
 */
#include "testkit/worlds/EffectWorld.h"

#include "audio/sound/Sound.h"
#include "audio/sound/SoundSystem.h"
#include "characters/Camera.h"
#include "data/collision/SphereProxy.h"
#include "data/files/GameData.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Scene.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "platform/sound/SoundCard.h"
#include "program/Seams.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/FrameModel.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "testkit/standins/EffectStandIns.h"
#include "toolkit/CommandLine.h"
#include "toolkit/ToolWindow.h"
#include "world/lights/Light.h"
#include "world/tick/SimulationTick.h"
#include "world/tick/TickHooks.h"

#include <cmath>
#include <cstdlib>

namespace {

const MotiveState STAND(0, 0.0f);

// Passes every call on to the sound system, keeping the starts.
class SoundLog : public SoundOutput {
public:
    explicit SoundLog(SoundOutput& system) : system(system) {}

    // The handle is the real system's own, which is why the calls below can pass handles on
    // untouched.
    SoundHandle PlayAtTick(PlayableSound& sound, int loop, float power) override {
        played.push_back({&sound, false, loop, power});
        return system.PlayAtTick(sound, loop, power);
    }
    // The two distances are forwarded but not kept; the log marks the start as positional.
    SoundHandle PlayNow(PlayableSound& sound, float leftDistance, float rightDistance, int loop,
                        float power) override {
        played.push_back({&sound, true, loop, power});
        return system.PlayNow(sound, leftDistance, rightDistance, loop, power);
    }
    void StopAtTick(const SoundHandle& handle) override { system.StopAtTick(handle); }
    bool IsPlaying(const SoundHandle& handle) override { return system.IsPlaying(handle); }
    bool IsValid(const SoundHandle& handle) override { return system.IsValid(handle); }
    void Tick() override { system.Tick(); }

    SoundOutput& system;
    // Entries hold the sound's address, not a copy, so naming one needs the sound to be still
    // alive.
    std::vector<EffectWorld::Played> played;
};

// The same object the world owns through its log member, with its real type, which the header does
// not know.
SoundLog* soundLog = nullptr;

} // namespace

void RegisterEffectWorldClasses() {
    static const bool registered = [] {
        RegisterCameraClass();
        RegisterLightClass();
        RegisterRoomClasses();
        RegisterPassingEffectClasses();
        RegisterProjectileAndPickUpClasses();
        BYSTANDER_CLASS_ID.Register("Bystander", ITEM);
        RegisterStandInClasses();
        return true;
    }();
    (void)registered;
}

Bystander::Bystander(std::string name_, const Position& where, float mass)
    : name(std::move(name_)) {
    // One proxy, made with the first bystander, is shared by all of them, so it must not be
    // changed for a single one.
    static SphereProxy body(4, BYSTANDER_RADIUS);
    UseBaseModelAndProxy(TheFrameModel(), body);
    Place(where, Orientation(NORTH));
    SetMass(mass);
    SetDrag(0.0f, 0.0f);
    States()->NewMotive(STAND);
    SetItemClass(BYSTANDER_CLASS_ID, HandlerFlagsOf<Bystander>());
    EndConstruction();
}

EffectWorld::EffectWorld(int frameMs, bool furnished_, int level_)
    : furnished(furnished_), level(level_) {
    RegisterEffectWorldClasses();
    // SDL reads this when its video starts, so it is set before the window is made; the 1 replaces
    // a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    window = std::make_unique<ToolWindow>(ScreenMode(1, 16, 1, 1, 1, 0, true, false, 1, false),
                                          WindowProc);
    // A card that opens no device and mixes only when asked.
    Globals().directSound = std::make_unique<platform::SoundCard>(
        platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, false});
    InitSoundSystem();
    // The log takes hold of the system's output before it is installed in its place.
    log = std::make_unique<SoundLog>(TheSoundOutput());
    soundLog = static_cast<SoundLog*>(log.get());
    InstallSoundOutput(log.get());
    SetDataScreenMode({16, 0, 1});
    {
        // Outside an install tree's Exe this is where the world first fails.
        const tool::FileContext context("tvek-sim", "reading the parameter blocks in",
                                        "..\\Control");
        LoadCameraParameters();
        LoadPassingEffectParameters();
        LoadProjectileAndPickUpParameters();
    }
    FillFoodSeams();
    // The group must be loaded before the room is placed below; the destructor releases it under
    // the same condition.
    if (furnished) {
        RequestGroup(RoomKindOf(level).table.Group());
        SyncGameData();
    }
    UseFixedFrameTime(frameMs);
    StartFrameTiming();
    scene = std::make_unique<Scene>();
    constexpr float PITCH = -0.2f;
    // The sine and cosine of one angle give a direction of length 1, here about (0, -0.199,
    // 0.980).
    camera = new Camera(Position(0.0f, 15.0f, -50.0f),
                        Orientation(Direction(Vector(0.0f, std::sin(PITCH), std::cos(PITCH))), UP));
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    new Light(Position(), Orientation(Direction(-0.8f, -0.5f, -0.3f)));
    if (furnished) room = PlaceRoomWithFurniture(RoomKindOf(level));
    Tick();
}

EffectWorld::~EffectWorld() {
    window->Get()->ReleaseViewport();
    // The things go first, while the sound system and the window they may use still stand.
    scene.reset();
    TheTickHooks().animateFoodTextures = nullptr;
    ClearAllSounds();
    // What the effects loaded on demand goes with what the world requested, before the card.
    if (furnished) ReleaseGroup(RoomKindOf(level).table.Group());
    SyncGameData();
    // Uninstalled before log is freed, so that no call can reach a dead object; the real system,
    // which the log refers to, is shut down after it.
    InstallSoundOutput(nullptr);
    soundLog = nullptr;
    log.reset();
    ShutdownSoundSystem();
    window.reset();
    CapFrameRate();
}

void EffectWorld::Tick() {
    PerformSimulationTick();
    // Counted from the clock's total, so rounding does not add up: at 22050 samples a second, 33
    // ms is 727 samples and 66 ms is 1455, so the second frame gets 728. The product is taken in
    // 64 bits because 32 would overflow after about 97 seconds of play.
    const long long due =
        static_cast<long long>(gameClock.Milliseconds()) * platform::SOUND_RATE / 1000;
    // Skipped when the clock has not moved; a negative difference would turn into a huge size.
    if (due > samplesMade) {
        Globals().directSound->Render(static_cast<std::size_t>(due - samplesMade));
        samplesMade = due;
    }
}

void EffectWorld::TickUntil(int fromMs, float seconds) {
    const int until = fromMs + static_cast<int>(std::lround(seconds * 1000.0f));
    // The clock must go past the end, not just reach it: from 100 with 0.5 s, a clock at exactly
    // 600 still gets one more tick.
    while (Now() <= until)
        Tick();
}

Window& EffectWorld::GetWindow() {
    return *window->Get();
}

// This is the live list, which further ticks add to and ClearSounds empties; copy it to keep it.
const std::vector<EffectWorld::Played>& EffectWorld::Sounds() const {
    return soundLog->played;
}

void EffectWorld::ClearSounds() {
    soundLog->played.clear();
}

std::string EffectWorld::NameOf(const PlayableSound* sound) {
    // The cast gives null for another kind of sound and for a null pointer, so both are named "?".
    const auto* known = dynamic_cast<const Sound*>(sound);
    return known ? known->Name() : "?";
}

int EffectWorld::Now() {
    return gameClock.Milliseconds();
}
