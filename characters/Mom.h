#pragma once
// The mother of the house, in the kitchen. The Director makes her when the sixth cheese is
// delivered. She walks to her cupboard and waits; when the hero comes near she greets him, sets
// a baited mouse trap, opens the cupboard and takes out her spray can (signal 0). Then she backs
// up to her post and guards it, spraying about the trap now and then or at the hero when he
// comes near it; when he carries cheese she chases him towards the nid's door or the middle of
// the kitchen and sprays at him. A touch or a hit makes her hysterical for 15 s (a second one
// does not prolong it); a kiss (MOM_KISSED) or the cheat (MOM_CHEAT_DISTRACT) distracts her; a
// touch while distracted cuts it to half a second of hysteria. She cannot be killed.
//
// The level's props are above her: the level flow fills TheMomCalls() with the calls that make
// her trap and can and find her cupboard.
#include "framework/objects/Smart.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <memory>

class DoMe;
class MonoSound;

// The "mom" parameter block: all floats, positions three floats.
struct MomParameters {
    float mass;
    float walkSpeed;
    float walkFactor;
    float walkLookahead;
    float turnSpeed;
    float turnFactor;
    float turnLookahead;
    float unused;
    float hysteriaDistance; // hysterical: the hero this near (on the ground) keeps her so
    float unused2[3];
    float attackRange; // she sprays at the hero this near; an unaimed spray's length
    float attackAngle; // she sprays within this angle of her forward direction, else turns
    float nozzleRight;
    float nozzleUp;
    float nozzleForward;
    Position cupboardSpot;
    Position postSpot;
    Position doorSpot;
    Position kitchenSpot;
    float distractedSeconds;
    float doMeOffsetZ;
    float doMeOffsetY;
    float doMeOffsetX;
    float doMeRadius;
    Position sprayCanSpot;
    Position mouseTrapSpot;
    float greetRange;
    float trapAlarmRange;
    float doorAlarmRange;
    float hysteriaShove;
};
static_assert(sizeof(MomParameters) == 176);

extern MomParameters momParameters;

// The start-up step: the block from the control directory, which times her distraction.
void LoadMomParameters();

// What the level flow makes and finds for her. An empty slot makes or finds nothing.
struct MomCalls {
    // A MouseTrap: position, orientation, initial mode, cheese flag.
    Thing* (*newMouseTrap)(const Position& where, const Orientation& facing, std::int32_t mode,
                           std::int32_t cheese) = nullptr;
    // The SprayCan prop.
    Thing* (*newSprayCan)(const Position& where, const Orientation& facing) = nullptr;
    // The current scene's newest MomCupboard, or null.
    Thing* (*newestMomCupboard)() = nullptr;
    // The MomCupboard's class, with which her walks and turns to the cupboard are tagged.
    ClassID cupboardClass;
};
MomCalls& TheMomCalls();

class Mom : public ClassMember<Mom, AllHumans> {
public:
    static const ClassID& ClassId() { return MOM_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t AT_HOME = 0;
    static constexpr std::int32_t CHASE_HERO = 1;
    // Intents.
    static constexpr std::int32_t CUPBOARD = 0;
    static constexpr std::int32_t BACK_TO_POST = 1;
    static constexpr std::int32_t GUARD = 2;
    static constexpr std::int32_t HYSTERICAL = 3;
    static constexpr std::int32_t CHASE = 4;
    static constexpr std::int32_t HIT_DISTRACTED = 5;
    static constexpr std::int32_t DISTRACTED = 6;
    // Actions.
    static constexpr std::int32_t CUPBOARD_OPEN = 0;
    static constexpr std::int32_t CUPBOARD_TAKE = 1;
    static constexpr std::int32_t WALK_NO = 2;
    static constexpr std::int32_t WALK = 3;
    static constexpr std::int32_t WALK_BACK = 4;
    static constexpr std::int32_t FIX_HAIR_NO = 5;
    static constexpr std::int32_t FIX_HAIR = 6;
    static constexpr std::int32_t GREET = 7;
    static constexpr std::int32_t ROTATE_NO = 8;
    static constexpr std::int32_t ROTATE = 9;
    static constexpr std::int32_t STAND_NO = 10;
    static constexpr std::int32_t STAND = 11;
    static constexpr std::int32_t ATTACK = 12;
    static constexpr std::int32_t SPRAY = 13;
    static constexpr std::int32_t SHOUT = 14;
    static constexpr std::int32_t HYSTERIA = 15;
    static constexpr std::int32_t ANGER = 16;

    // The hero's intent while he carries cheese.
    static constexpr std::int32_t HERO_CARRIES_CHEESE = 3;

    Mom(const Position& where, const Orientation& facing);
    ~Mom() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionForceHandler(Action& action, const Intent& parent) override;

    bool HasSprayCan() const { return TestSignal(0); }
    bool IsDoable() const { return doMe != nullptr; }
    const Smart<Thing>& MouseTrapHeld() const { return mouseTrap; }
    const Smart<Thing>& SprayCanHeld() const { return sprayCan; }

    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // Her sounds by file name ("Mov_intro01" and the rest); fatal for another name.
    static MonoSound& Voice(const char* name);

private:
    void TurnOrAttack();
    void AngryVoice(const ClassID& cause);
    void Walk(const Position& target, bool backwards);
    std::int32_t LastAction() const;
    std::int32_t HeroIntent() const;

    RandomTrigger attackTrigger;
    IntegerEngine hysteriaVoice;
    IntegerEngine primpVoice;
    IntegerEngine angerVoice;
    std::unique_ptr<DoMe> doMe;
    Smart<Thing> sprayCan;
    Smart<Thing> mouseTrap;
};

// The newest Mom of the current scene; null when it has none.
Mom* NewestMom();
