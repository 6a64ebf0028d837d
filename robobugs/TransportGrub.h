#pragma once
// The nid's carrier in the living room: a flying grub that takes up a load of ear wax at the
// scene's TransportGrubDadZone and carries it to the newest NidDoor. The door releases the
// grubs and takes their loads; the grub only flies, waits and queues.
//
// An empty grub hovers around hoverSpot (motive 0); touching the dad zone loads it (signal 0,
// DIRECTOR_GRUB_LOADED and NID_DOOR_GRUB_LOADED). A loaded grub waits near waitSpot (motive 1)
// while the door's signal 0 is lowered, then makes for the door (3); touching the door knocks it
// back 30 and it queues (4): half speed to the point 40 before the door, then in at twice its
// speed. Two loaded grubs that meet while queueing: the first to hear of it claims the door
// (signal 1), the other gives way for 3 s. Anything else it bumps into sends it wandering at a
// random thing (2) unless it is falling; the hero's touch cuts a wander short.
//
// A spit, a robot spit, Dad's mortar or the gas (GOOD_BUG_GASSED, TRANSPORT_GRUB_HIT) take its one
// hit point; the cheat (TRANSPORT_GRUB_CHEAT_KILL) empties it. With no point left it falls (motive
// 5, fall acceleration 15), lies prone 4 s and dies: NID_DOOR_GRUB_DIED, DIRECTOR_GRUB_DIED, six
// shrapnel and a dying
// scream. Without a door or a Director at that moment the game stops (fatal).
//
// Random draws: the hover slowdown (0..5) and the launch speed (10..30) from the framework's
// engines; the random thing of a wander from the game's 0..32767 generator.
#include "framework/objects/Pool.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>

// The "trangrub" parameter block: every field a float, positions three floats.
struct TransportGrubParameters {
    float unused;
    float flySpeed;      // intents 0, 2, 3; half in 4, twice in 5 and 6
    float wanderSpeed;   // intent 1
    float flyFactor;     // of every push
    float flyLookahead;  // of every push
    float turnSpeed;     // intents 0 to 3
    float turnFactor;    // of every turn
    float turnLookahead; // of every turn
    Position dadZoneSpot;
    float mass;
    float wanderSeconds; // the length of a wander
    Position hoverSpot;
    Position waitSpot;
};
static_assert(sizeof(TransportGrubParameters) == 76);

extern TransportGrubParameters transportGrubParameters;

// The start-up step: the block from the control directory, which times the wander.
void LoadTransportGrubParameters();

class TransportGrub : public ClassMember<TransportGrub, TransportGrubMember> {
public:
    static const ClassID& ClassId() { return TRANSPORT_GRUB_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t HOVER = 0;
    static constexpr std::int32_t WAIT = 1;
    static constexpr std::int32_t WANDER = 2;
    static constexpr std::int32_t MAKE_FOR_DOOR = 3;
    static constexpr std::int32_t QUEUE = 4;
    static constexpr std::int32_t FALL = 5;
    // Intents.
    static constexpr std::int32_t HOVERING = 0;
    static constexpr std::int32_t FLY_AT_THING = 1;
    static constexpr std::int32_t WAIT_NEAR_SPOT = 2;
    static constexpr std::int32_t FLY_AT_DOOR = 3;
    static constexpr std::int32_t BEFORE_DOOR = 4;
    static constexpr std::int32_t PUSH_INTO_DOOR = 5;
    static constexpr std::int32_t GIVE_WAY = 6;
    static constexpr std::int32_t LIE_PRONE = 7;
    // Actions; 3 to 5 are 0 to 2 with the load shown.
    static constexpr std::int32_t FLY_ACTION = 0;
    static constexpr std::int32_t PRONE_ACTION = 1;
    static constexpr std::int32_t BUMPED_ACTION = 2;
    static constexpr std::int32_t LOADED = 3;

    static constexpr float FALL_ACCELERATION = 15.0f;
    static constexpr float KNOCK_BACK = 30.0f;
    static constexpr int SHRAPNEL = 6;

    TransportGrub(const Position& where, const Orientation& facing);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    bool Loaded() const { return TestSignal(0); }
    bool ClaimsDoor() const { return TestSignal(1); }

    Pool hitPoints{1, 1};
    float hoverSlowdown = 0.0f;

    static const MotiveState& MotiveDefinition(std::int32_t index);
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);

private:
    void TakeHit();
    std::int32_t PreviousMotive() const;
};
