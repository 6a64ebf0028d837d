#pragma once
// What the effects scenarios, their tests and their benchmark run in: the game's window in
// 640x480 at 16 bits on SDL's dummy driver, the sound system on a stereo card that mixes on
// demand, the classes of the camera, the lights, the rooms, the effects, the projectiles and the
// pick-ups with their parameter blocks, the food's texture step in the tick, and a scene with a
// camera and two lights; furnished, the garage with one piece of each of its furniture classes. It
// runs from an install tree's Exe, whose files it reads as the game does (a missing one ends in the
// game's fatal message).
//
// Time: the world opens with the first tick, whose frame time is always 0.1 s; every Tick after
// it is the fixed frame time. After each tick the card makes the samples of the time the game
// clock moved on, so a sound ends at the tick it would end in play: lifetimes that wait for a
// sound see its exact length.
//
// Sounds: every sound a thing starts goes through a log on its way to the sound system, which
// the scenarios print and the tests read. Everything goes again, in the reverse order, when the
// world ends, so worlds can follow each other in one process.
#include "framework/states/MotiveState.h"
#include "world/groups/AllPlayers.h"

#include <memory>
#include <string>
#include <vector>

class Camera;
class PlayableSound;
class Room;
class Scene;
class SoundOutput;
class ToolWindow;
class Window;

// The ITEM class "Bystander": a player for the effects to push and hit, standing where it is put
// (no drag) until something moves it: a sphere of radius BYSTANDER_RADIUS and the given mass,
// drawn as nothing.
inline constinit ClassID BYSTANDER_CLASS_ID;

inline constexpr float BYSTANDER_RADIUS = 2.0f;

class Bystander : public ClassMember<Bystander, AllPlayers> {
public:
    static const ClassID& ClassId() { return BYSTANDER_CLASS_ID; }

    Bystander(std::string name, const Position& where, float mass);

    const std::string name;
};

class EffectWorld {
public:
    // A sound started by a thing: positional or not, with the power it was started with.
    struct Played {
        const PlayableSound* sound;
        bool positional;
        int loop;
        float power;
    };

    // frameMs: 1 to 100. Furnished, the room is the level's (0 the garage). The camera stands 50
    // units south of the origin, 15 up, looking north and a little down.
    EffectWorld(int frameMs, bool furnished, int level = 0);
    ~EffectWorld();
    EffectWorld(const EffectWorld&) = delete;
    EffectWorld& operator=(const EffectWorld&) = delete;

    // One simulation tick, then the samples of its frame time.
    void Tick();
    // Ticks until the game clock has passed the seconds since it stood at `from` (ms).
    void TickUntil(int fromMs, float seconds);

    Camera& GetCamera() { return *camera; }
    Window& GetWindow();
    // Null unless furnished.
    Room* GetRoom() { return room; }
    // The sounds started since the last ClearPlayed, oldest first.
    const std::vector<Played>& Sounds() const;
    void ClearSounds();

    // A sound's file name, or "?" for a sound of another kind.
    static std::string NameOf(const PlayableSound* sound);
    // The game clock in milliseconds.
    static int Now();

private:
    std::unique_ptr<ToolWindow> window;
    std::unique_ptr<SoundOutput> log;
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    Room* room = nullptr;
    bool furnished;
    int level;
    long long samplesMade = 0;
};

// The effect classes and the stand-in player, registered once per process (after
// InitializeClassIDs).
void RegisterEffectWorldClasses();
