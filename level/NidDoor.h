#pragma once
// The door of the nid's ducts, where a level's goals are handed in: matches in the workshop,
// cheese in the kitchen, ear wax brought by the transport grubs in the living room; in the
// hallway the hero takes matches out of it. It counts what it gets, shows each item as a visual
// of its model, has the nid speak a line for each, and tells the newest Director of every
// delivery. When the Director mails it NID_DOOR_OPEN it becomes a passage: the hero flying into its
// zone while it stands open closes it (the leaf through frames 7, 6, 5, 4, closed after 0.8 s)
// and the Director hears of it (DIRECTOR_PASSAGE_ENTERED). On the pipes level every door is a
// passage.
//
// Its motive, chosen once from the rooms (MotiveFor), never changes. Intents: 0 idle, 1 takes
// matches, 2 takes cheese, 3 passage, 4 takes ear wax, 5 gives matches, 6 passage with the
// garage's lines. Actions of 1 s: 0 closed, 1 open, 3 closing. The intent, motive and action a
// letter tests are those of the previous-state records: the door's at the end of the last tick.
//
// Letters: 0 garage goal reached (in intent 0: the intent ends, the voice trigger restarts);
// 1 level goal reached (passage; in Davur's room a line first); 2 a match, 3 a cheese (from the
// hero, or itself for 11 and 12); 4 the hero takes a match; 5 the hero in the zone; 7 a grub in
// the zone (the payload names it); 8 new grubs when none is left and the goal is open; 9 a grub
// died; 11 and 12 the cheats' match and trapped cheese; 13 the cheats' ear wax; others ignored.
// Without a Director where one is told, the game stops (fatal).
//
// Beyond the letters as written: a sixth match handed in while the fifth's line plays (the
// Director has not answered yet) is counted and shown, capped at five, and told to the Director
// at once, without a line or a box; a take with no match held is ignored, so that two takes in
// one tick cannot wrap the count.
#include "audio/sound/MonoSound.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>

// The "niddoor" block.
struct NidDoorParameters {
    std::uint32_t unused;
    float voicePeriod; // the garage lines' period, in seconds
};
static_assert(sizeof(NidDoorParameters) == 8);
extern NidDoorParameters nidDoorParameters;

// The start-up step: reads "niddoor" from the control directory.
void LoadNidDoorParameters();

class NidDoor : public NidDoorMember {
public:
    // Intents.
    static constexpr std::int32_t IDLE = 0;
    static constexpr std::int32_t TAKE_MATCHES = 1;
    static constexpr std::int32_t TAKE_CHEESE = 2;
    static constexpr std::int32_t PASSAGE = 3;
    static constexpr std::int32_t TAKE_EARWAX = 4;
    static constexpr std::int32_t GIVE_MATCHES = 5;
    static constexpr std::int32_t GARAGE_PASSAGE = 6;
    // Actions.
    static constexpr std::int32_t CLOSED = 0;
    static constexpr std::int32_t OPEN = 1;
    static constexpr std::int32_t CLOSING = 3;
    // Visuals.
    static constexpr unsigned MARKER = 0;
    static constexpr unsigned OPEN_LOOK = 2;
    static constexpr unsigned CLOSED_LOOK = 3;
    static constexpr unsigned LEAF = 4;     // 4 to 8, 8 fully open
    static constexpr unsigned EARWAX = 9;   // 9 to 18
    static constexpr unsigned MATCHES = 19; // 19 to 23
    static constexpr unsigned CHEESE = 24;  // 24 to 30
    static constexpr unsigned VISUALS = 31;

    static constexpr std::uint16_t GOAL_MATCHES = 5;
    static constexpr std::uint16_t GOAL_CHEESE = 7;
    static constexpr std::uint16_t GOAL_EARWAX = 10;
    static constexpr int GRUBS = 4;

    NidDoor(const Position& where, const Orientation& facing, bool roomMotive, std::int32_t inRoom,
            std::int32_t toRoom, bool showVisual0);
    ~NidDoor() override;

    // The motive a door of these arguments takes; fatal for a room it cannot stand in.
    static std::int32_t MotiveFor(bool roomMotive, std::int32_t inRoom, std::int32_t toRoom);

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionDrawHandler(Action& action, const Intent& parent) override;

    void ShowMatches(std::uint16_t n);
    void ShowEarwax(std::uint16_t n);

    std::uint16_t Cheese() const { return cheeseReceived; }
    std::uint16_t Matches() const { return matchesHeld; }
    std::uint16_t Earwax() const { return earwaxReceived; }
    std::uint16_t DoorStep() const { return doorStep; }
    const Smart<Thing>& GetZone() const { return zone; }

    // The voice lines by name ("plv_match01", "PLV_GARAGE1", ...); fatal for another name.
    static MonoSound& Line(const char* name);

private:
    void ShowCounter(unsigned first, unsigned count, std::uint16_t n);
    void ShowClosed();
    void MakeGrubs();
    void Say(MonoSound& line);
    std::int32_t PreviousIntent() const;

    std::uint16_t cheeseReceived = 0;
    std::uint16_t matchesHeld = 0;
    std::uint16_t earwaxReceived = 0;
    std::uint16_t doorStep = 8;
    float nextStepTime = 0.0f;
    Smart<Thing> zone;
    RandomTrigger voiceTrigger;
    std::int32_t nextGarageLine = 0;
};
