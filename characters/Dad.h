#pragma once
// Dad, asleep in his armchair in the living room; a Fixture that never moves. Asleep (motive 0)
// he alternates snoring (intent 0, with a sleep noise) and scratching (intent 1). Hit by the
// hero, its spit, a robot spit or an easy bucky bug while asleep, not already startled and with
// no bug shield in the scene, he is startled (intent 2): Awake with a freak voice, HitSwtch1,
// then HitSwtch2 with the bug shield raised at his place, the shield button made pressable
// (SHIELD_BUTTON_ARM) and every easy bucky bug stirred (BUCKY_BUG_CHOOSE_AGAIN); with the shield up
// he snores until the intent's 5 s are over. The Director wakes him for good (DAD_WAKE_UP: motive
// 1, awake): Awake once, then mortars whenever mortarTrigger fires (HitSwtch1, the mortar with its
// flak sound, HitSwtch2), else AwakeTalk or Stand; DAD_BACK_TO_SLEEP puts him back to sleep.
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>

class MonoSound;

// The "dad" parameter block: the mortar's launch point in his own frame, and three periods.
struct DadParameters {
    float mortarRight;
    float mortarUp;
    float mortarForward;
    float mortarPeriod;
    float snorePeriod;
    float talkPeriod;
};
static_assert(sizeof(DadParameters) == 24);

extern DadParameters dadParameters;

// The start-up step: the block from the control directory (the class is registered by
// RegisterHouseCharacterClasses).
void LoadDadParameters();

class Dad : public ClassMember<Dad, DadMember> {
public:
    static const ClassID& ClassId() { return DAD_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t ASLEEP = 0, AWAKE = 1;
    // Intents.
    static constexpr std::int32_t SNORE = 0, SCRATCH = 1, STARTLED = 2, MORTAR = 3, TALK = 4,
                                  WAKE_UP = 5;
    // Actions; 2 to 5 are the scratches.
    static constexpr std::int32_t HIT_SWITCH1 = 0, HIT_SWITCH2 = 1, ROLL_HEAD = 2,
                                  SCRATCH_ARMPIT = 3, SCRATCH_EAR = 4, SCRATCH_TUMMY = 5,
                                  SNORE_ACTION = 6, AWAKE_ACTION = 7, STAND = 8, AWAKE_TALK = 9;

    Dad(const Position& where, const Orientation& facing);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    static const MotiveState& MotiveDefinition(std::int32_t index);
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // "dav_slep01" and the rest, by name (fatal for one he does not have).
    static MonoSound& Voice(const char* name);
    // The mortar's launch point.
    Position MortarLaunchPoint() const;
    // The newest "ShieldButton" of the current scene, or null: a prop of the level above him,
    // known by its class's name.
    static Thing* NewestShieldButton();

    IntegerEngine scratchChoice{0, 3, 0.0f, 0};
    IntegerEngine sleepSound{0, 2, 0.0f, 0};
    IntegerEngine freakVoice{0, 7, 0.0f, 0};
    IntegerEngine talkVoice{0, 3, 0.0f, 0};
    RandomTrigger snoreTrigger;
    RandomTrigger talkTrigger;
    RandomTrigger mortarTrigger;

private:
    void Startled(std::int32_t lastAction);
    void LaunchMortar(std::int32_t lastAction);
};
