#pragma once
// Nid, the good bug that flies with the hero through the pipes and gives advice. It hovers at a
// random offset in the hero's own frame (a new one each time its hover intent ends, after 3.33,
// 2.5 or 1.83 s), facing the hero or looking where the hero looks. Near an advice spot other
// than the one it last advised it says that spot's line with its advice gesture (intent 3, until
// the line ends) and, for spots 1 to 6, a follow-up line 3 s later, put off in steps of 2.5 s
// while it speaks. Now and then it says a waiting line; a hard bump by the hero makes it
// complain. It cannot be hurt and steers only while there is a hero.
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterGroups.h"

#include <cstdint>

class MonoSound;

// The ITEM class "Nid".
inline constinit ClassID NID_CLASS_ID;

inline constexpr int NID_ADVICE_SPOTS = 8;

// The "nid" parameter block: every field a float, the spots three floats each.
struct NidParameters {
    float flySpeed;
    float flyFactor;
    float flyLookahead;
    float turnSpeed;
    float turnFactor;
    float turnLookahead;
    float hitImpulse;  // a harder bump by the hero makes it complain
    float adviceRange; // within it of a spot: that spot's advice
    Position adviceSpots[NID_ADVICE_SPOTS];
};
static_assert(sizeof(NidParameters) == 128);

extern NidParameters nidParameters;

// The start-up steps: the class "Nid" (after the groups), once; the block from the control
// directory.
void RegisterNidClass();
void LoadNidParameters();

class Nid : public ClassMember<Nid, AllGoodBugs> {
public:
    static const ClassID& ClassId() { return NID_CLASS_ID; }

    static constexpr std::int32_t HOVER = 0;
    // Intents 0 to 2 hover, 3 gives advice.
    static constexpr std::int32_t ADVICE = 3;
    // Actions.
    static constexpr std::int32_t FLY = 0, BUMPED = 1, PRONE = 2, GIVE_ADVICE = 3;
    static constexpr float FOLLOW_UP_DELAY = 3.0f;
    static constexpr float FOLLOW_UP_RETRY = 2.5f;

    Nid(const Position& where, const Orientation& facing);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveTickHandler(Motive& motive) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // "plv_garage01" and the rest, by name (fatal for one it does not have).
    static MonoSound& Voice(const char* name);
    // Whether the spot's advice has a follow-up line.
    static bool HasFollowUp(std::int32_t spot);
    // A hover offset as the motive draws it, from draws of u in [0, 1].
    static Position HoverOffset(float (*draw)());

    Position hoverOffset;
    IntegerEngine slugVoice{0, 6, 0.0f, 0};
    IntegerEngine waitVoice{0, 8, 0.0f, 0};
    RandomTrigger waitTrigger{60.0f, 1, 0.0f};
    std::int32_t lastAdvice = -1;
};
