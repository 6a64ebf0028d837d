#pragma once
// The bucky bugs: small flying robot bugs that chase their prey, arm themselves beside it and
// burst into a pesticide cloud. Three classes of one family share everything below the motive:
// the data, the assets, the state tables, how an intent becomes an action, the steering, the
// recoil, the burst and the detonation. What each hunts, and how it takes a collision, is its
// own: the Easy bug sits on food and trails the transport grubs, the Intermediate bug guards a
// mouse trap or hunts Vudade and drops a buzz, the Hard bug hunts the grubs, shrugs off spits
// and drops a zing.
//
// Motives 0 to 5 never end by themselves, motive 6 (dazed after a punch) lasts 10 or 15 s; the
// motive picks an intent each time it has none, the intent an action each time it has none:
//   intents 0 chase, 1 watch, 2 arm, 3 rest, 4 seek the target point at half speed, 5 wander to a
//   random point, 6 roam to the target point, 7 pause after a recoil;
//   actions 0 Arm, 1 Bumped (recoil), 2 Detonate and 4 Prone (never started), 3 Fly, 5 Stand,
//   6 the 0.3-s pause.
// While armed (from the arming intent's begin to the next intent's) a bug never recoils, and
// detonates when its motive finds the arming over with the prey still near.
#include "framework/objects/DoMe.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateArgs.h"
#include "world/groups/CharacterGroups.h"

#include <cstdint>
#include <memory>

class FullModel;
class SpacialSound;

// The "bk_easy" and "bk_hard" blocks (88 bytes), every field a float.
struct BuckyBugParameters {
    float pushSpeed, spinSpeed, huntRange, heroRange, nearRange, armRange, doMeRadius;
    float pushFactor, pushLookahead, spinFactor, spinLookahead, proxyRadius;
    float cartesianDrag, rotationalDrag, mass, friction, elasticity;
    float impulseKill, blastSize, weavePush, closeRange, approachDistance;
};
static_assert(sizeof(BuckyBugParameters) == 88);

// The "bk_intermediate" block (92 bytes): trapHover after doMeRadius.
struct IntermediateBuckyBugParameters {
    float pushSpeed, spinSpeed, huntRange, heroRange, nearRange, armRange, doMeRadius, trapHover;
    float pushFactor, pushLookahead, spinFactor, spinLookahead, proxyRadius;
    float cartesianDrag, rotationalDrag, mass, friction, elasticity;
    float impulseKill, blastSize, weavePush, closeRange, approachDistance;
};
static_assert(sizeof(IntermediateBuckyBugParameters) == 92);

// One class's block in the family's form; trapHover 0 for the Easy and Hard bugs.
struct BuckyBugTuning {
    float pushSpeed, spinSpeed, huntRange, heroRange, nearRange, armRange, doMeRadius, trapHover;
    float pushFactor, pushLookahead, spinFactor, spinLookahead, proxyRadius;
    float cartesianDrag, rotationalDrag, mass, friction, elasticity;
    float impulseKill, blastSize, weavePush, closeRange, approachDistance;
};

extern BuckyBugParameters bkEasyParameters;
extern IntermediateBuckyBugParameters bkIntermediateParameters;
extern BuckyBugParameters bkHardParameters;

// The ITEM classes "EasyBuckyBug", "IntermediateBuckyBug", "HardBuckyBug".
inline constinit ClassID EASY_BUCKY_BUG_CLASS_ID;
inline constinit ClassID INTERMEDIATE_BUCKY_BUG_CLASS_ID;
inline constinit ClassID HARD_BUCKY_BUG_CLASS_ID;

// The start-up steps: the three classes (after the groups, Vudade's identity with them), once;
// the three blocks from the control directory, and each class's sphere on them (the sphere once,
// at the first load; a bug made before that is fatal).
void RegisterBuckyBugClasses();
void LoadBuckyBugParameters();

enum class BuckyKind : std::int32_t { EASY = 0, INTERMEDIATE = 1, HARD = 2 };

class BuckyBug : public AllRoboBugs {
public:
    // Intents.
    static constexpr std::int32_t CHASE = 0, WATCH = 1, ARM = 2, REST = 3, SEEK = 4, WANDER = 5,
                                  ROAM = 6, PAUSE = 7;
    // Actions.
    static constexpr std::int32_t ARMING = 0, BUMPED = 1, DETONATE = 2, FLY = 3, PRONE = 4,
                                  STAND = 5, PAUSING = 6;
    // Motives, one table for the family, whose targets differ by class:
    //   HUNT_HERO   the hero, while no grub (Easy, Hard) or Vudade (Intermediate) is about;
    //   HUNT_PREY   Easy: the hero after a target that was no grub; Intermediate: Vudade, or the
    //               hero once Vudade is free; Hard: the last grub;
    //   HOLD_CLAIM  Easy: sit on its food; Intermediate: hover above its trap;
    //   LOITER      Easy: a random place while no grub is about;
    //   ROVE        Intermediate, Hard: random points;
    //   VISIT_GRUB  Easy: fly to a grub;
    //   DAZED       Intermediate, Hard: drift after a punch; the Easy bug's is AFTER_LAST_GRUB.
    // A class ignores the motives it never starts.
    static constexpr std::int32_t HUNT_HERO = 0, HUNT_PREY = 1, HOLD_CLAIM = 2, LOITER = 3,
                                  ROVE = 4, VISIT_GRUB = 5, DAZED = 6;
    // The radius of the alarm of VILLAIN_ALERTED.
    static constexpr float ALERT_RADIUS = 40.0f;

    ~BuckyBug() override;

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;

    BuckyKind Kind() const { return kind; }
    const BuckyBugTuning& Tuning() const;

    // The class's state tables (fatal for an index outside them).
    static const MotiveState& MotiveOf(BuckyKind kind, std::int32_t index);
    static const IntentState& IntentOf(BuckyKind kind, std::int32_t index);
    static const ActionState& ActionOf(BuckyKind kind, std::int32_t index);
    static FullModel& Model(BuckyKind kind);
    // "bks_fly01", "bks_arm01", "bks_shot01".
    static SpacialSound& FlySound();
    static SpacialSound& ArmSound();
    static SpacialSound& ShotSound();

    // The origin means no target point (either sign of zero).
    bool HasTargetPoint() const;

    bool armed = false;
    Position targetPoint;
    Position lastMotivePosition;
    std::unique_ptr<DoMe> doMe;

protected:
    BuckyBug(BuckyKind kind, const Position& where, const Orientation& facing,
             const Vector& velocity);

    template <class Bug>
    friend bool TakeDeathLetter(Bug& bug, CharacterStates& states, std::int32_t letter);
    // The notice of the defeat to the Director.
    void Notice();
    // The burst with the class's shrapnel and loot, and DeleteMe.
    void DeathBurst();
    // After a punch it survives: disarmed and DAZED.
    void Daze(CharacterStates& states);
    // The pesticide cloud, the notice (not the Easy bug's) and DeleteMe.
    void Detonate();
    // The recoil of a collision: the Bumped action, no target point, the intent ended. Never
    // while armed.
    void Recoil();
    // The rules the motive spawn handlers share. Each returns true when it decided the tick.
    // Armed: detonate or chase the arming's prey again.
    bool ArmedRule();
    // After a recoil, the pause with the motive's own arguments.
    bool RecoilPause(const Motive& motive);
    // On the thing: arm, wander (the way blocked), chase, or (huntTest, beyond huntRange) watch.
    void ChaseRule(const Smart<Thing>& target, bool huntTest);
    // Holding the place in targetPoint: the hero first, then X near, Y away (Z near without a
    // hero). place: X watch the hero, Y seek, Z rest; else X wander, Y roam, Z wander.
    void ApproachRule(bool place);
    // Intent 5 when the target point is unset or near, else intent 6.
    void DriftRule();
    void Intend(std::int32_t intent, const StateArgs& args = StateArgs());
    [[noreturn]] void Unhandled(const char* handler, const char* what) const;

private:
    BuckyKind kind;
};

class EasyBuckyBug : public ClassMember<EasyBuckyBug, BuckyBug> {
public:
    static const ClassID& ClassId() { return EASY_BUCKY_BUG_CLASS_ID; }
    // Roam after the last grub, on it: the family's DAZED, since a punch bursts the Easy bug.
    static constexpr std::int32_t AFTER_LAST_GRUB = DAZED;

    EasyBuckyBug(const Position& where, const Orientation& facing, const Vector& velocity);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;
    void MotiveSpawnHandler(Motive& motive) override;

private:
    // The food's place: its approachOffset ahead of it; false for an offset of 0.
    bool FoodPlace(Thing& food);
};

class IntermediateBuckyBug : public ClassMember<IntermediateBuckyBug, BuckyBug> {
public:
    static const ClassID& ClassId() { return INTERMEDIATE_BUCKY_BUG_CLASS_ID; }
    IntermediateBuckyBug(const Position& where, const Orientation& facing, const Vector& velocity);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;
    void MotiveSpawnHandler(Motive& motive) override;

private:
    // HUNT_PREY on Vudade, or on the hero once he is free; false without a Vudade.
    bool HuntVudade();
};

class HardBuckyBug : public ClassMember<HardBuckyBug, BuckyBug> {
public:
    static const ClassID& ClassId() { return HARD_BUCKY_BUG_CLASS_ID; }
    HardBuckyBug(const Position& where, const Orientation& facing, const Vector& velocity);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;
    void MotiveTickHandler(Motive& motive) override;
    void MotiveSpawnHandler(Motive& motive) override;

private:
    void ChooseMotive();
};

// The bug of the class, for the level's doors and builders.
BuckyBug* NewBuckyBug(BuckyKind kind, const Position& where, const Orientation& facing,
                      const Vector& velocity);
