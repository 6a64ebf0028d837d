#pragma once
// The stat spitters: robot turrets that cannot leave their place. Each sits on a StatSpitterBase
// fixed to the room, turns on the spot to face its target (the scene's newest match before the
// hero) as far as its mounting allows, and while the target is near runs a cycle of shots and
// pauses. Three classes of one family share everything but their tuning, what harms them and
// what becomes of their base when they die: an Easy spitter takes its base with it, an
// Intermediate one comes back when the hero spat it dead or a chain alert took it, a Hard one
// after every death but a cheat's.
//
// Motives (never ending by themselves): 0 guard the match, 1 guard against the hero, 2 no
// target. Intents: 0 attack (0.5 s, started again while the target stays near), 1 track (2.1 s),
// 2 idle (2 s), 3 spin after a punch (12 or 10 s). Actions: 0 a shot step (0.1 s), 1 a pause step
// (0.5, 0.4 or 0.3 s), each carrying its step number as a float in its argument's value. A shot
// is five shot steps (visuals 3, 1, 1, 2, 4; the spit leaves at the start of the fifth), a
// pause n + 1 pause steps.
//
// The base shows whether its spitter is there (visual 4) or regrows one: STAT_SPITTER_BASE_REGROW
// starts four stages of 7.1 s (visuals 0 to 3), after which it builds a new spitter of its type in
// the old place.
#include "framework/objects/DoMe.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateArgs.h"
#include "world/groups/CharacterGroups.h"
#include "world/things/Fixture.h"

#include <cstdint>
#include <memory>

class SimpleModel;
class SpacialSound;

// The "ss_easy", "ss_intermediate" and "ss_hard" blocks (60 bytes), every field a float.
struct StatSpitterParameters {
    float turnSpeed, attackRange, doMeRadius, spitRange, spitSpeed, turnFactor, turnLookahead,
        turnApproachAngle, muzzleDistance, proxyRadius, rotationalDrag, mass, friction,
        elasticity, blastSize;
};
static_assert(sizeof(StatSpitterParameters) == 60);

extern StatSpitterParameters ssEasyParameters;
extern StatSpitterParameters ssIntermediateParameters;
extern StatSpitterParameters ssHardParameters;

// The ITEM classes "EasyStatSpitter", "IntermediateStatSpitter", "HardStatSpitter" and
// "StatSpitterBase".
inline constinit ClassID EASY_STAT_SPITTER_CLASS_ID;
inline constinit ClassID INTERMEDIATE_STAT_SPITTER_CLASS_ID;
inline constinit ClassID HARD_STAT_SPITTER_CLASS_ID;
inline constinit ClassID STAT_SPITTER_BASE_CLASS_ID;

// The start-up steps: the four classes (after the groups), once; the three blocks from the
// control directory, and each class's sphere on them (the sphere once, at the first load; a
// spitter made before that is fatal).
void RegisterStatSpitterClasses();
void LoadStatSpitterParameters();

// 0 Easy, 1 Intermediate, 2 Hard: also the type of a base.
enum class TurretKind : std::int32_t { EASY = 0, INTERMEDIATE = 1, HARD = 2 };

// The cosine of 100 degrees: a target farther than that from the mounting axis is not followed.
inline constexpr float MOUNT_LIMIT = -0.17364818f;

class StatSpitterBase;

class StatSpitter : public AllRoboBugs {
public:
    // Motives.
    static constexpr std::int32_t GUARD_MATCH = 0, GUARD_HERO = 1, NO_TARGET = 2;
    // Intents.
    static constexpr std::int32_t ATTACK = 0, TRACK = 1, IDLE = 2, SPIN = 3;
    // Actions.
    static constexpr std::int32_t SHOT_STEP = 0, PAUSE_STEP = 1;
    static constexpr float ALERT_RADIUS = 40.0f;
    // The visual of each shot step.
    static constexpr int SHOT_VISUALS[5] = {3, 1, 1, 2, 4};
    // How the lead of a moving hero is reckoned by the Intermediate and Hard spitters.
    static constexpr float LEAD_SECONDS = 1.0f;
    // The swing back to the mounting axis, as a share of the aiming's speed and factor.
    static constexpr float SWING_BACK = 0.3f;

    ~StatSpitter() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;

    TurretKind Kind() const { return kind; }
    const StatSpitterParameters& Tuning() const;
    const char* Name() const;

    static const MotiveState& MotiveOf(TurretKind kind, std::int32_t index);
    static const IntentState& IntentOf(TurretKind kind, std::int32_t index);
    static const ActionState& ActionOf(TurretKind kind, std::int32_t index);
    static SimpleModel& Model(TurretKind kind);
    // "ssps_shoot01" and "ssps_pnchd01".
    static SpacialSound& ShootSound();
    static SpacialSound& PunchedSound();

    // The direction it aims at the thing: straight at it, or (Intermediate, Hard) at where a
    // hero will be in LEAD_SECONDS.
    Direction AimAt(Thing& target) const;
    // The facing it swings back to when it points beyond its limit: along its mounting axis.
    Orientation SwingBack() const;

    // The up direction it was built with: it follows targets only within 100 degrees of it.
    Direction mountAxis;
    std::unique_ptr<DoMe> doMe;

protected:
    StatSpitter(TurretKind kind, const Position& where, const Orientation& facing);

private:
    // The pieces, the flash, the Director's DIRECTOR_ROBO_BUG_DEFEATED, and DeleteMe.
    void DeathBurst();
    // The nearest base, deleted at once or mailed STAT_SPITTER_BASE_REGROW; nothing without one.
    void DeleteBase();
    void RegenerateBase();
    void Alert();
    void Intend(std::int32_t intent, const StateArgs& args = StateArgs());
    // Intent 0 on a target nearer than attackRange, else intent 1.
    void Aim(const Smart<Thing>& target);
    void Step(std::int32_t action, float value);
    [[noreturn]] void Unhandled(const char* what, const char* handler) const;

    TurretKind kind;
};

class EasyStatSpitter : public ClassMember<EasyStatSpitter, StatSpitter> {
public:
    static const ClassID& ClassId() { return EASY_STAT_SPITTER_CLASS_ID; }
    EasyStatSpitter(const Position& where, const Orientation& facing);
    // Its end takes its base with it.
    ~EasyStatSpitter() override;
};

class IntermediateStatSpitter : public ClassMember<IntermediateStatSpitter, StatSpitter> {
public:
    static const ClassID& ClassId() { return INTERMEDIATE_STAT_SPITTER_CLASS_ID; }
    IntermediateStatSpitter(const Position& where, const Orientation& facing);
};

class HardStatSpitter : public ClassMember<HardStatSpitter, StatSpitter> {
public:
    static const ClassID& ClassId() { return HARD_STAT_SPITTER_CLASS_ID; }
    HardStatSpitter(const Position& where, const Orientation& facing);
};

// The spitter of the kind, for the level's builders and the bases.
StatSpitter* NewStatSpitter(TurretKind kind, const Position& where, const Orientation& facing);

class StatSpitterBase : public ClassMember<StatSpitterBase, Fixture> {
public:
    static const ClassID& ClassId() { return STAT_SPITTER_BASE_CLASS_ID; }
    // Motives: a regrowth stage (its value the stage as a float), holding a spitter.
    static constexpr std::int32_t REGROW = 0, HOLD = 1;
    static constexpr int STAGES = 4;
    static constexpr int WHOLE_VISUAL = 4;

    // type 0, 1 or 2 (else fatal): the model it shows and the spitter it regrows.
    StatSpitterBase(const Position& where, const Orientation& facing, std::int32_t type);

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveBeginHandler(Motive& motive) override;

    // The base of the current scene nearest the point; of equal distances the older. Null
    // without one. The tag takes no part.
    static Smart<StatSpitterBase> FindNearest(const ClassID& tag, const Position& point);
    static const MotiveState& MotiveOf(std::int32_t index);
    static SimpleModel& Model(std::int32_t type);

    std::int32_t statSpitterType;
};
