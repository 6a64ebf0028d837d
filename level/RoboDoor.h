#pragma once
// A door in a room's wall out of which robot bugs come. It keeps, for each of six kinds, a quota
// of live robot bugs in the whole scene: at each decision it counts the scene's live bugs of
// every kind, chooses a kind that is short by its policy, and releases one through the door with
// a sound. Two doors with the same plan share the scene's count: together they fill the quota.
//
// The layout gives each door its first quotas; the Director replaces them wave by wave
// (SetPlan). Its letters (RoboDoorLetter) change its policy, one quota (the value truncated) or its
// interval (from now); others are ignored.
//
// States: motive 0 forever; intent 1 idles (action 3, the shutter held shut) while nothing is
// chosen, intent 0 releases (action 0 opens, the bug comes out, action 2 holds it open, action 1
// closes). Decisions are taken when the intent has no action, so at most once per action.
//
// A kind without a maker in TheRoboBugKinds is never short. A release that finds no kind chosen
// (the decision of the same run cleared it) releases nothing.
#include "framework/random/IntegerEngine.h"
#include "level/RoboDoorPlan.h"
#include "world/groups/LevelClasses.h"

#include <array>
#include <cstdint>

class ActionState;
class FullModel;
class IntentState;
class MotiveState;
class SpacialSound;

// What a door releases, in choice order: the number of live bugs of the kind in the current
// scene and the maker (position, orientation, initial velocity). An empty maker leaves the kind
// out; an empty count counts none.
struct RoboBugKind {
    std::int32_t (*live)() = nullptr;
    Thing* (*make)(const Position& where, const Orientation& facing, const Vector& velocity) = nullptr;
};
// Filled with the six robot bugs' classes by RegisterRoboDoorClass; tests may stand in for one.
std::array<RoboBugKind, 6>& TheRoboBugKinds();

class RoboDoor : public ClassMember<RoboDoor, RoboDoorMember> {
public:
    static const ClassID& ClassId() { return ROBO_DOOR_CLASS_ID; }

    // Choice order of the kinds.
    static constexpr int EASY_BUCKY_BUG = 0;
    static constexpr int INTERMEDIATE_BUCKY_BUG = 1;
    static constexpr int EASY_ATTACK_SPITTER = 2;
    static constexpr int HARD_BUCKY_BUG = 3;
    static constexpr int INTERMEDIATE_ATTACK_SPITTER = 4;
    static constexpr int HARD_ATTACK_SPITTER = 5;
    static constexpr int NONE = -1;
    // The quota field of each kind in choice order (the third and fourth are exchanged).
    static constexpr int QUOTA_OF_KIND[6] = {0, 1, 3, 2, 4, 5};

    // States.
    static constexpr std::int32_t RELEASE = 0;
    static constexpr std::int32_t IDLE = 1;
    static constexpr std::int32_t OPEN = 0, CLOSE = 1, HOLD_OPEN = 2, HOLD_SHUT = 3;

    static constexpr float RELEASE_SPEED = 100.0f;

    // Quotas in field order: EasyBuckyBug, IntermediateBuckyBug, HardBuckyBug, EasyAttackSpitter,
    // IntermediateAttackSpitter, HardAttackSpitter (kept as 16-bit values).
    RoboDoor(const Position& where, const Orientation& facing, std::int32_t easyBucky,
             std::int32_t intermediateBucky, std::int32_t hardBucky, std::int32_t easySpitter,
             std::int32_t intermediateSpitter, std::int32_t hardSpitter, float interval,
             float delay, std::int32_t policy);

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    // The plan's quotas (hardest spitter first), its interval, and the next decision after its
    // delay from now. The policy and the kind chosen stay.
    void SetPlan(const RoboDoorPlan& plan);

    // The kind to release by the policy and the deficits (in choice order): 0 the largest deficit
    // (a tie drawn evenly among the tied kinds with the engine), 1 the last short kind, 2 the first;
    // NONE when none is short. Another policy keeps `current`.
    static std::int32_t Choose(std::int32_t policy, const std::array<std::int32_t, 6>& deficits,
                               std::int32_t current, IntegerEngine& draw);
    // The deficits of the scene now, in choice order.
    std::array<std::int32_t, 6> Deficits() const;

    std::array<std::int16_t, 6> quota{};
    float interval;
    float nextDecision;
    std::int32_t policy;
    std::int32_t chosenKind = NONE;

    static const MotiveState& MotiveDefinition();
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    static FullModel& Model();
    static SpacialSound& ReleaseSound();

private:
    void Decide(float now);
    void Release();
};

// The start-up step: the level's classes (the door among them), the robot bugs' it releases, and
// TheRoboBugKinds.
void RegisterRoboDoorClass();
