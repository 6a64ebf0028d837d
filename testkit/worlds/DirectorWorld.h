#pragma once
// What the Director's and the robot doors' scenarios, tests and benchmark run in: the effects'
// world (EffectWorld) with the level's classes, a game record and a GameControl standing in the
// level's play, the Director made first, and the classes it talks to as stand-ins that keep
// their letters: a nid's door (NidDoorStandIn), and Agents of any class (Voziriza, Vezivo, a
// Match, a robot spit...). The robot doors are the game's own.
//
// What the Director does outside the scene is recorded: each redraw of the counters and each
// audio hint (with the game clock), and the level's end (the outcome GameControl was given; a
// win reads the Director through the game's own report, the hero's part stood in).
#include "level/Director.h"
#include "level/RoboDoor.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/StandIn.h"
#include "testkit/worlds/EffectWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameControl;

// The classes of the Director's world (weapons' world, grubs, bucky bugs, the Director, the
// robot doors), once per process, after InitializeClassIDs; the blocks from the current tree.
void RegisterDirectorWorldClasses();

// An Agent of the class given that keeps its letters.
using AgentStandIn = StandIn<Agent>;
AgentStandIn* NewAgentStandIn(const ClassID& id, std::int32_t intent = -1);

class DirectorWorld {
public:
    struct Options {
        int level = 0;
        int frameMs = 33;
        bool furnished = false;
        // Made after the Director, in this order.
        bool nidDoor = true;
        int roboDoors = 0;
    };
    // What the Director did outside the scene, with the game clock in ms.
    struct Event {
        std::string what; // "counters", "hint", "outcome"
        int value;
        int atMs;
    };

    explicit DirectorWorld(const Options& options);
    ~DirectorWorld();
    DirectorWorld(const DirectorWorld&) = delete;
    DirectorWorld& operator=(const DirectorWorld&) = delete;

    EffectWorld& World() { return *world; }
    Director& GetDirector() { return *director; }
    NidDoorStandIn* Door() { return door; }
    std::vector<RoboDoor*>& RoboDoors() { return roboDoors; }
    GameControl& Control() { return *control; }

    // A letter to the Director now (due the next tick), with its value as a float and the
    // payload's class, from the sender (null: from nobody).
    void Mail(std::int32_t letter, float value = 0.0f, const ClassID& payloadClass = ClassID(),
              Thing* sender = nullptr);
    void Tick();
    void TickFor(float seconds);

    // -1 while the level runs, 0 won, 1 lost, 2 lost to Voziriza, 3 lost to Vudade.
    int Outcome() const;
    const std::vector<Event>& Events() const { return events; }
    void ClearEvents() { events.clear(); }

private:
    std::unique_ptr<EffectWorld> world;
    std::unique_ptr<GameControl> control;
    Director* director = nullptr;
    NidDoorStandIn* door = nullptr;
    std::vector<RoboDoor*> roboDoors;
    std::vector<Event> events;
    int level;
};
