#pragma once
// The attack spitters: flying robot bugs that hunt their prey, hold a point in front of it while
// they turn to face it, and spit at it whenever they are aimed and no furniture stands between.
// Three classes of one family share the data, the assets, the state tables and almost all of the
// behaviour; what differs is a row of the family's table (prey, patrol radius, shot, weave,
// collisions, the punch's effect, the loot).
//
// Motives 0 to 3 never end by themselves, motive 4 (drifting after a punch) lasts 20, 15 or 10 s:
//   0 hunt while the target stays within noticeRange (Intermediate), 1 hunt (Easy, Hard),
//   2 patrol (Easy) and 3 patrol (Intermediate, Hard): random points, the hero attacked when
//   close, 4 drift: random points, heedless.
// Intents: 0 attack (face the target, hold a point ahead of it, shoot), 1 approach, 4 choose a
// new target point, 5 fly to it; 2 and 3 are in the tables and never started.
// Actions: 0 Fly, 1 Shoot (a shot at most once a second), 2 Bump (the recoil of a collision,
// during which the recoil list's contacts go untold), 3 Prone (never started).
#include "framework/objects/DoMe.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateArgs.h"
#include "world/groups/CharacterGroups.h"

#include <cstdint>
#include <memory>

class FullModel;
class SpacialSound;

// The "at_easy", "at_intermediate" and "at_hard" blocks (104 bytes), every field a float.
struct AttackSpitterParameters {
    float pushSpeed, approachSpeed, spinSpeed, pushFactor, spinFactor, pushLookahead, spinLookahead;
    float noticeRange, attackRange, nearRange, aimAngle, spitRange, standOff, muzzleDistance,
        recoilImpulse;
    float unused; // not read
    float proxyRadius, cartesianDrag, rotationalDrag, mass, friction, elasticity, doMeRadius;
    float blastSize, collideSoundImpact, weavePush;
};
static_assert(sizeof(AttackSpitterParameters) == 104);

extern AttackSpitterParameters atEasyParameters;
extern AttackSpitterParameters atIntermediateParameters;
extern AttackSpitterParameters atHardParameters;

// The ITEM classes "EasyAttackSpitter", "IntermediateAttackSpitter", "HardAttackSpitter".
inline constinit ClassID EASY_ATTACK_SPITTER_CLASS_ID;
inline constinit ClassID INTERMEDIATE_ATTACK_SPITTER_CLASS_ID;
inline constinit ClassID HARD_ATTACK_SPITTER_CLASS_ID;

// The start-up steps: the three classes (after the groups), once; the three blocks from the
// control directory, and each class's sphere on them (the sphere once, at the first load; a
// spitter made before that is fatal).
void RegisterAttackSpitterClasses();
void LoadAttackSpitterParameters();

enum class SpitterKind : std::int32_t { EASY = 0, INTERMEDIATE = 1, HARD = 2 };

class AttackSpitter : public AllRoboBugs {
public:
    // Motives.
    static constexpr std::int32_t HUNT_IN_RANGE = 0, HUNT = 1, PATROL = 2, GUARD = 3, DRIFT = 4;
    // Intents.
    static constexpr std::int32_t ATTACK = 0, APPROACH = 1, CHOOSE_POINT = 4, FLY_TO_POINT = 5;
    // Actions.
    static constexpr std::int32_t FLY = 0, SHOOT = 1, BUMP = 2, PRONE = 3;
    // The radius of the alarm of VILLAIN_ALERTED.
    static constexpr float ALERT_RADIUS = 40.0f;
    // The speed of a shot along the forward direction (Easy, Intermediate) or at the target
    // (Hard).
    static constexpr float SHOT_SPEED = 80.0f, AIMED_SHOT_SPEED = 100.0f;
    // How far a patrol point may lie (Easy, Hard); the Intermediate spitter's is nearRange times
    // PATROL_SPAN.
    static constexpr float PATROL_RADIUS = 666.0f, PATROL_SPAN = 20.0f;

    ~AttackSpitter() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;

    SpitterKind Kind() const { return kind; }
    const AttackSpitterParameters& Tuning() const;
    // The class's name, as the fatal texts give it.
    const char* Name() const;

    // The class's state tables (fatal for an index outside them).
    static const MotiveState& MotiveOf(SpitterKind kind, std::int32_t index);
    static const IntentState& IntentOf(SpitterKind kind, std::int32_t index);
    static const ActionState& ActionOf(SpitterKind kind, std::int32_t index);
    static FullModel& Model(SpitterKind kind);
    // "asps_clid01", "asps_bmp01", "asps_shoot01", "asps_fly01" and "asps_fly02" (0 and 1).
    static SpacialSound& CollideSound();
    static SpacialSound& BumpSound();
    static SpacialSound& ShootSound();
    static SpacialSound& FlySound(int which);

    // The origin means no target point (either sign of zero).
    bool HasTargetPoint() const;
    // The reach of the patrol's random points.
    float PatrolRadius() const;

    Position targetPoint;
    // The Hard spitter's place at its last motive tick, where the zing of a punch appears.
    Position lastMotivePosition;
    IntegerEngine flySoundPick{0, 1, 0.0f, 0};
    std::unique_ptr<DoMe> doMe;

protected:
    AttackSpitter(SpitterKind kind, const Position& where, const Orientation& facing,
                  const Vector& velocity);

private:
    template <class Bug>
    friend bool TakeDeathLetter(Bug& bug, CharacterStates& states, std::int32_t letter);
    // DIRECTOR_ROBO_BUG_DEFEATED.
    void Notice();
    // The pieces, the flash and the loot, and DeleteMe.
    void DeathBurst();
    // After a punch it survives: the drift.
    void Daze(CharacterStates& states);
    // The Bump action with its sound (none for null).
    void Recoil(SpacialSound* sound);
    // A recoil from what it flew into: the collision's sound when the impact was firm, the Bump
    // action, no target point, the intent ended.
    void Bounce(float impulse);
    void Fly();
    void Shoot(Thing& target);
    // The recoil list told again once "Bump" is over, whether or not an action follows it.
    void EndRecoilMute();
    void Intend(std::int32_t intent, const StateArgs& args = StateArgs());
    void Patrol();
    void Drift();
    [[noreturn]] void Unhandled(const char* what, const char* handler) const;

    SpitterKind kind;
    // The recoil list is declared untold.
    bool recoilMuted = false;
};

class EasyAttackSpitter : public ClassMember<EasyAttackSpitter, AttackSpitter> {
public:
    static const ClassID& ClassId() { return EASY_ATTACK_SPITTER_CLASS_ID; }
    EasyAttackSpitter(const Position& where, const Orientation& facing, const Vector& velocity);
};

class IntermediateAttackSpitter : public ClassMember<IntermediateAttackSpitter, AttackSpitter> {
public:
    static const ClassID& ClassId() { return INTERMEDIATE_ATTACK_SPITTER_CLASS_ID; }
    IntermediateAttackSpitter(const Position& where, const Orientation& facing,
                              const Vector& velocity);
};

class HardAttackSpitter : public ClassMember<HardAttackSpitter, AttackSpitter> {
public:
    static const ClassID& ClassId() { return HARD_ATTACK_SPITTER_CLASS_ID; }
    HardAttackSpitter(const Position& where, const Orientation& facing, const Vector& velocity);

    void MotiveTickHandler(Motive& motive) override;
};

// The spitter of the class, for the level's doors and builders.
AttackSpitter* NewAttackSpitter(SpitterKind kind, const Position& where, const Orientation& facing,
                                const Vector& velocity);
