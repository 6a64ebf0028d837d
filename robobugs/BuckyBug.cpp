/*
 * Runs the behaviour that three kinds of flying robot bug share, from reading their data blocks to
 * their end in a burst or a cloud. Registration and LoadBuckyBugParameters come first, since the
 * constructor needs the loaded tuning and sphere. From then on a kind's motive handler calls the
 * shared rules, which choose an intent, and the intent handlers turn that into an action, a sound
 * and a steering force. Rules and handlers meet in two fields, armed and targetPoint: beginning an
 * intent or recoiling changes them, and the next motive spawn reads them to decide whether to
 * detonate and where to fly.
 */
#include "robobugs/BuckyBug.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/PesticideCloud.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/FloatEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateTable.h"
#include "platform/clock/Clock.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/RoboBugMoves.h"
#include "world/groups/AllFood.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cstring>
#include <memory>
#include <vector>

BuckyBugParameters bkEasyParameters{};
IntermediateBuckyBugParameters bkIntermediateParameters{};
BuckyBugParameters bkHardParameters{};

namespace {

constexpr const char* DIRECTORY = "buckybug";
constexpr float A = DURATION_FROM_ANIMATION;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// In declaration order.
constexpr AnimationRow ANIMATIONS[] = {{"Stand", 9},    {"Prone", 6},   {"Fly", 9},
                                       {"Detonate", 5}, {"Bumped", 11}, {"Arm", 6}};
// Indices into ANIMATIONS, so both lists must keep the same order. Action 3 (FLY), for instance,
// finds FLY_ANIMATION, which is 2, and so the row "Fly".
enum { STAND_ANIMATION, PRONE_ANIMATION, FLY_ANIMATION, DETONATE_ANIMATION, BUMPED_ANIMATION,
       ARM_ANIMATION };

// The animation of each action; -1 for the pause.
constexpr int ACTION_ANIMATIONS[] = {ARM_ANIMATION,   BUMPED_ANIMATION, DETONATE_ANIMATION,
                                     FLY_ANIMATION,   PRONE_ANIMATION,  STAND_ANIMATION, -1};
constexpr float RECOIL_PAUSE_ACTION = 0.3f;

struct ClassRow {
    const char* name;      // of the class and, in lower case, of nothing else
    const char* modelName; // and of the block
    int group;
    // Indexed by the intent constants: element 2 belongs to ARM, element 7 to PAUSE.
    float intents[8];
    // Goes to motive 6 alone; the other six motives get 0.
    float dazed;
    std::int32_t shrapnelVisual;
    float wanderRadius; // 0: ten times nearRange
};

// Indexed by the value of BuckyKind, so the rows must stay in the order Easy, Intermediate, Hard.
// LoadBuckyBugParameters lists its tunings in the same order.
constexpr ClassRow CLASSES[3] = {
    {"EasyBuckyBug", "bk_easy", 21, {3.1f, 3.2f, 3.0f, 2.3f, 2.75f, 0.8f, 3.0f, 0.5f}, 10.0f, 2,
     666.0f},
    {"IntermediateBuckyBug", "bk_intermediate", 22,
     {2.1f, 2.2f, 2.0f, 2.3f, 1.75f, 1.0f, 2.0f, 0.5f}, 15.0f, 1, 0.0f},
    {"HardBuckyBug", "bk_hard", 23, {2.1f, 1.2f, 1.3f, 0.8f, 0.75f, 1.5f, 1.0f, 0.5f}, 10.0f, 0,
     666.0f},
};

const ClassRow& RowOf(BuckyKind kind) {
    return CLASSES[static_cast<int>(kind)];
}

// What the bugs of one kind share. The actions are given raw pointers to the animations, and the
// animations one to the model, so the members are declared in the reverse of that dependence:
// destruction runs backwards and frees the users first.
struct ClassAssets {
    explicit ClassAssets(const ClassRow& row)
        : model(std::make_unique<FullModel>(row.group, DIRECTORY, row.modelName)) {
        for (const AnimationRow& a : ANIMATIONS)
            animations.push_back(
                std::make_unique<FullAnimation>(row.group, model.get(), a.name, a.steps));
        // Action i must land at position i, because ActionOf looks it up by index. Action 0 takes
        // animation 5, "Arm". Action 6 has -1 and becomes a timed pause without an animation; the
        // test also keeps -1 from being cast to a huge index.
        for (int i = 0; i < 7; ++i) {
            const int animation = ACTION_ANIMATIONS[i];
            if (animation < 0)
                actions.push_back(std::make_unique<ActionState>(i, RECOIL_PAUSE_ACTION));
            else
                actions.push_back(std::make_unique<ActionState>(
                    i, animations[static_cast<std::size_t>(animation)].get(), 1.0f, PLAY_FORWARD,
                    1, A));
        }
        for (int i = 0; i < 8; ++i)
            intents.push_back(std::make_unique<IntentState>(i, row.intents[i]));
        for (int i = 0; i < 7; ++i)
            motives.push_back(std::make_unique<MotiveState>(i, i == 6 ? row.dazed : 0.0f));
    }
    std::unique_ptr<FullModel> model;
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<IntentState>> intents;
    std::vector<std::unique_ptr<MotiveState>> motives;
    std::unique_ptr<SphereProxy> proxy; // once the block is read
    BuckyBugTuning tuning{};
};

struct FamilyAssets {
    ClassAssets classes[3] = {ClassAssets(CLASSES[0]), ClassAssets(CLASSES[1]),
                              ClassAssets(CLASSES[2])};
    SpacialSound fly{20, DIRECTORY, "bks_fly01", VolumeSlot{37}};
    SpacialSound shot{23, DIRECTORY, "bks_shot01", VolumeSlot{36}};
    SpacialSound arm{20, DIRECTORY, "bks_arm01", VolumeSlot{35}};
};

// Built on the first call, so a static initialiser in another source file can use the assets
// before this file's own initialisers have run.
FamilyAssets& Assets() {
    static FamilyAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

ClassAssets& AssetsOf(BuckyKind kind) {
    return Assets().classes[static_cast<int>(kind)];
}

// The family's form of a block without trapHover.
BuckyBugTuning TuningOf(const BuckyBugParameters& p) {
    BuckyBugTuning t{};
    // The seven floats before trapHover lie alike in both forms and take 28 bytes. The other 60 of
    // the 88 go to offset 32, past the four bytes of trapHover, and end at 92; trapHover keeps the
    // 0 from the braces. A field moved in one struct must move in the other too, or values land in
    // the wrong fields without any error.
    constexpr std::size_t head = 7 * sizeof(float);
    std::memcpy(&t, &p, head);
    std::memcpy(reinterpret_cast<char*>(&t) + head + sizeof(float),
                reinterpret_cast<const char*>(&p) + head, sizeof p - head);
    return t;
}

BuckyBugTuning TuningOf(const IntermediateBuckyBugParameters& p) {
    // Both structs list the same fields in the same order, so one plain copy is enough. The assert
    // compares sizes only and would not notice two fields swapped.
    static_assert(sizeof(BuckyBugTuning) == sizeof(IntermediateBuckyBugParameters));
    BuckyBugTuning t{};
    std::memcpy(&t, &p, sizeof t);
    return t;
}

// The classes a recoil mutes while "Bumped" plays.
std::vector<ClassID> RecoilList(BuckyKind kind) {
    // ActionBeginHandler restores these with flags 0 and true, so the list may hold only classes
    // the constructor declares in just that way. The Easy bug's projectiles, declared
    // COLLIDE_WITHOUT_EXCHANGE, are left out and can still burst it while it recoils.
    std::vector<ClassID> list = {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID,
                                 ALL_GOOD_BUGS_CLASS_ID};
    if (kind == BuckyKind::INTERMEDIATE) list.push_back(SALT_SPIT_CLASS_ID);
    if (kind == BuckyKind::HARD) list.push_back(ALL_TOLVEK_PROJECTILES_CLASS_ID);
    list.push_back(ALL_VILLIANS_CLASS_ID);
    return list;
}

bool IsZero(float v) {
    return v == 0.0f;
}

} // namespace

void RegisterBuckyBugClasses() {
    static const bool registered = [] {
        RegisterGroups();
        RegisterVudadeClass();
        EASY_BUCKY_BUG_CLASS_ID.Register("EasyBuckyBug", ITEM);
        INTERMEDIATE_BUCKY_BUG_CLASS_ID.Register("IntermediateBuckyBug", ITEM);
        HARD_BUCKY_BUG_CLASS_ID.Register("HardBuckyBug", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadBuckyBugParameters() {
    LoadControlFile("bk_easy", &bkEasyParameters, sizeof bkEasyParameters);
    LoadControlFile("bk_intermediate", &bkIntermediateParameters, sizeof bkIntermediateParameters);
    LoadControlFile("bk_hard", &bkHardParameters, sizeof bkHardParameters);
    const BuckyBugTuning tunings[3] = {TuningOf(bkEasyParameters),
                                       TuningOf(bkIntermediateParameters),
                                       TuningOf(bkHardParameters)};
    // A second load replaces the tuning, from which living bugs read their ranges and steering as
    // they go. The sphere stays, because bugs already made were given a reference to it, so a
    // changed proxyRadius has no effect then. Drag, mass, friction and elasticity are handed over
    // in the constructor and not again.
    for (int i = 0; i < 3; ++i) {
        ClassAssets& a = Assets().classes[i];
        a.tuning = tunings[i];
        if (!a.proxy) a.proxy = std::make_unique<SphereProxy>(CLASSES[i].group, a.tuning.proxyRadius);
    }
}

// --- the family ---

const MotiveState& BuckyBug::MotiveOf(BuckyKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).motives, index, "no bucky bug motive");
}

const IntentState& BuckyBug::IntentOf(BuckyKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).intents, index, "no bucky bug intent");
}

const ActionState& BuckyBug::ActionOf(BuckyKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).actions, index, "no bucky bug action");
}

FullModel& BuckyBug::Model(BuckyKind kind) {
    return *AssetsOf(kind).model;
}

SpacialSound& BuckyBug::FlySound() {
    return Assets().fly;
}

SpacialSound& BuckyBug::ArmSound() {
    return Assets().arm;
}

SpacialSound& BuckyBug::ShotSound() {
    return Assets().shot;
}

const BuckyBugTuning& BuckyBug::Tuning() const {
    return AssetsOf(kind).tuning;
}

BuckyBug::BuckyBug(BuckyKind kind_, const Position& where, const Orientation& facing,
                   const Vector& velocity)
    : kind(kind_) {
    ClassAssets& assets = AssetsOf(kind);
    // The loader stores the tuning before it makes the sphere, so a sphere here means the tuning
    // is filled in as well. Without this stop the next lines would dereference null and give the
    // bug a mass of 0.
    if (!assets.proxy) FatalError("bucky bug made before its parameter block was loaded");
    const BuckyBugTuning& t = assets.tuning;
    UseBaseModelAndProxy(*assets.model, *assets.proxy);
    Place(where, facing);
    SetVelocity(velocity, NULLVECTOR);
    SetDrag(t.cartesianDrag, t.rotationalDrag);
    SetMass(t.mass);
    SetFriction(t.friction);
    SetElasticity(t.elasticity);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, 0, true);
    if (kind == BuckyKind::INTERMEDIATE) DeclareCollisionClass(SALT_SPIT_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_VILLIANS_CLASS_ID, 0, true);
    switch (kind) {
    case BuckyKind::EASY:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(DAD_CLASS_ID, 0, true);
        break;
    case BuckyKind::INTERMEDIATE:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(TOLVEK_SPIT_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        break;
    case BuckyKind::HARD:
        // Muted for good, in the way a recoil mutes for a while; the Hard bug's BumpHandler has no
        // branch for these. Tolvek projectiles do reach it, but only make a sound there.
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, false);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
        break;
    }
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), t.doMeRadius), this);
}

BuckyBug::~BuckyBug() = default;

// One coordinate other than zero is enough: (0, 3, 0) is a target, (0, 0, 0) is not. A bug
// therefore cannot aim for the exact origin.
bool BuckyBug::HasTargetPoint() const {
    return !(IsZero(targetPoint.x) && IsZero(targetPoint.y) && IsZero(targetPoint.z));
}

void BuckyBug::Notice() {
    NoticeDefeat(*this);
}

// Sends no notice of defeat itself; the handlers that want one counted call Notice first. DeleteMe
// comes last because the burst, the buzz and the zing still need the bug's position and facing.
void BuckyBug::DeathBurst() {
    const ClassRow& row = RowOf(kind);
    BurstRoboBug(*this, {row.shrapnelVisual, Tuning().blastSize, BLAST_BUCKY_BUG});
    const Direction forward = GetOrientation().forward;
    if (kind == BuckyKind::INTERMEDIATE) new Buzz(GetPosition(), forward);
    if (kind == BuckyKind::HARD) new Zing(GetPosition(), forward);
    States()->DeleteMe();
}

void BuckyBug::Daze(CharacterStates& states) {
    // Motive spawn handlers ask ArmedRule before anything else, so a bug left armed would detonate
    // or go back to its chase instead of drifting.
    armed = false;
    states.NewMotive(MotiveOf(kind, DAZED));
}

void BuckyBug::Detonate() {
    new PesticideCloud(GetPosition(), 0);
    if (kind != BuckyKind::EASY) Notice();
    States()->DeleteMe();
}

// Prepares what the next motive spawn looks for. The zapped action leaves BUMPED as the previous
// action, which RecoilPause tests; the cleared target makes motives that hold a place work it out
// again; ending the intent brings the motive's spawn handler round. An armed bug skips all three,
// so a knock cannot break off an arming.
void BuckyBug::Recoil() {
    if (armed) return;
    CharacterStates& states = *States();
    states.ZapAction(ActionOf(kind, BUMPED));
    targetPoint = Position();
    states.EndIntent();
}

void BuckyBug::Intend(std::int32_t intent, const StateArgs& args) {
    States()->NewIntent(IntentOf(kind, intent), args);
}

void BuckyBug::Unhandled(const char* handler, const char* what) const {
    Fatal("Unhandled ", what, " in ", handler, "(", RowOf(kind).name, ")");
}

// Called first in each class's motive spawn handler; true means the tick is decided and the
// handler must return. The Easy bug detonates wherever its prey is by now. The others measure
// first: with an Intermediate nearRange of 8, prey at 6 is blown up and prey at 9 chased again,
// while the Hard bug measures against armRange.
bool BuckyBug::ArmedRule() {
    if (!armed) return false;
    if (kind == BuckyKind::EASY) {
        Detonate();
        return true;
    }
    // The arming is over by now, so its prey comes from the previous intent and not from the
    // motive, whose target can be another thing: bumping into the hero arms a bug in the middle of
    // any hunt.
    const Smart<Thing>& prey = States()->PreviousIntent().args.thing;
    if (!prey.IsValid()) {
        // Nothing is left to blow up beside: without disarming, every motive it took next would
        // end the same way at its first spawn, for ever.
        armed = false;
        States()->EndMotive();
        return true;
    }
    const float reach = kind == BuckyKind::INTERMEDIATE ? Tuning().nearRange : Tuning().armRange;
    if (IsInRange(reach, prey.Get()))
        Detonate();
    else
        Intend(CHASE, StateArgs(prey));
    return true;
}

// Pauses once for each recoil. The pause starts an action of its own, so at the following motive
// spawn the previous action is no longer BUMPED and the rule returns false.
bool BuckyBug::RecoilPause(const Motive& motive) {
    if (States()->PreviousAction().type != BUMPED) return false;
    Intend(PAUSE, motive.args);
    return true;
}

// With armRange 3 and huntRange 30, a target at 40 is watched if huntTest is set and chased if
// not; at 20 it is chased either way; at 2 the bug arms, or wanders when furniture blocks the
// line. A lost target ends the motive, so that the global spawn can choose another.
void BuckyBug::ChaseRule(const Smart<Thing>& target, bool huntTest) {
    if (!target.IsValid()) {
        States()->EndMotive();
        return;
    }
    const BuckyBugTuning& t = Tuning();
    if (IsInRange(t.armRange, target.Get())) {
        if (IsLineClearOfFurniture(target))
            Intend(ARM, StateArgs(target));
        else
            Intend(WANDER);
        return;
    }
    if (huntTest && !IsInRange(t.huntRange, target.Get()))
        Intend(WATCH, StateArgs(target));
    else
        Intend(CHASE, StateArgs(target));
}

// The hero's distance is tested before the place. Take armRange 3, heroRange 20, nearRange 5 and
// place true: a hero at 2 makes the bug arm, one at 12 makes it chase. With the hero at 30, a bug
// 4 from its place watches, and one 9 from it seeks the place.
void BuckyBug::ApproachRule(bool place) {
    const BuckyBugTuning& t = Tuning();
    // Callers make sure that targetPoint is set beforehand; a cleared one would be measured as if
    // the origin were the place to hold.
    const bool near = IsInRange(t.nearRange, targetPoint);
    Thing* hero = NewestTolvek();
    if (!hero) {
        Intend(near ? (place ? REST : WANDER) : (place ? SEEK : ROAM));
        return;
    }
    const Smart<Thing> h(hero);
    if (IsInRange(t.armRange, hero)) {
        if (IsLineClearOfFurniture(h))
            Intend(ARM, StateArgs(h));
        else
            Intend(WANDER);
    } else if (IsInRange(t.heroRange, hero)) {
        Intend(CHASE, StateArgs(h));
    } else if (near) {
        if (place)
            Intend(WATCH, StateArgs(h));
        else
            Intend(WANDER);
    } else {
        Intend(place ? SEEK : ROAM);
    }
}

// WANDER draws a fresh random point as it begins, and ROAM keeps the one already set. The bug so
// flies to one point over as many intents as it takes, then draws the next.
void BuckyBug::DriftRule() {
    if (!HasTargetPoint() || IsInRange(Tuning().nearRange, targetPoint))
        Intend(WANDER);
    else
        Intend(ROAM);
}

MAIL_HANDLER(BuckyBug) {
    // True means the letter has been dealt with, and nothing below may act on the bug any more.
    if (TakeDeathLetter(*this, states, letter.code)) return;
    switch (letter.code) {
    case BUCKY_BUG_DETONATE:
        if (kind == BuckyKind::HARD) {
            Notice();
            DeathBurst();
        } else {
            // The Easy bug's cloud counts no defeat; Detonate leaves the notice out for it.
            Detonate();
        }
        break;
    case BUCKY_BUG_CHOOSE_AGAIN:
        // With the motive ended, GlobalSpawnHandler chooses anew, which also takes an Easy bug off
        // its food and an Intermediate bug off its trap. The test of IsSet avoids ending a motive
        // when none is running.
        if (kind != BuckyKind::HARD && states.GetMotive().IsSet()) states.EndMotive();
        break;
    default:
        break;
    }
}

INTENT_BEGIN_HANDLER(BuckyBug) {
    (void)parent;
    // Must return before the last line, which disarms: beginning any other intent clears armed.
    // The chase that ArmedRule orders drops the arming in this way.
    if (intent.type == ARM) {
        PlaySpacialSound(ArmSound(), false, 1.0f);
        armed = true;
        return;
    }
    if (intent.type == WANDER) {
        // Easy and Hard rows give 666; the Intermediate row gives 0, so a nearRange of 4 would
        // make 40. The point is drawn as the intent begins and not at each spawn, so the actions
        // of one wander all head for the same place.
        const float radius = RowOf(kind).wanderRadius > 0.0f ? RowOf(kind).wanderRadius
                                                             : Tuning().nearRange * 10.0f;
        FloatEngine reach(0.9f, 0);
        const Direction way(0u);
        targetPoint = GetPosition() + way * (reach.Value() * radius);
    }
    armed = false;
}

INTENT_SPAWN_HANDLER(BuckyBug) {
    (void)parent;
    std::int32_t action = 0;
    bool flying = false;
    switch (intent.type) {
    case CHASE:
    case SEEK:
    case WANDER:
    case ROAM: action = FLY; flying = true; break;
    case WATCH:
    case REST: action = STAND; break;
    case ARM: action = ARMING; break;
    case PAUSE: action = PAUSING; break;
    default: Unhandled("INTENT_SPAWN_HANDLER", "intent");
    }
    CharacterStates& states = *States();
    // Comes before the sound tests, whose early returns then skip the fly sound alone. An Easy bug
    // starts that sound with each flying action, while an Intermediate bug leaves one that is
    // already playing alone.
    states.NewAction(ActionOf(kind, action));
    if (!flying) return;
    switch (kind) {
    case BuckyKind::EASY: break;
    case BuckyKind::INTERMEDIATE:
        if (IsSoundPlaying()) return;
        break;
    case BuckyKind::HARD:
        if (intent.type == CHASE && states.PreviousAction().type == BUMPED) return;
        break;
    }
    PlaySpacialSound(FlySound(), false, 1.0f);
}

INTENT_FORCE_HANDLER(BuckyBug) {
    (void)parent;
    const BuckyBugTuning& t = Tuning();
    const Smart<Thing>& target = intent.args.thing;
    const auto turnTo = [&](const Position& aim) {
        SpinToOrientation(Orientation(DirectionTo(aim)), t.spinSpeed, t.spinFactor,
                          t.spinLookahead);
    };
    const auto weave = [&] { force += WeavePush(*this, t.weavePush); };
    switch (intent.type) {
    case CHASE:
        // The target can vanish in the middle of an intent. The bug then gets no steering until
        // the next motive spawn finds the target gone.
        if (!target.IsValid()) return;
        PushToPosition(*target.Get(), t.pushSpeed, t.pushFactor, t.pushLookahead,
                       t.approachDistance);
        turnTo(target->GetPosition());
        // Inside closeRange the sideways push stops, so the bug makes its last approach without
        // weaving.
        if (!IsInRange(t.closeRange, target.Get())) weave();
        break;
    case WATCH:
        if (!target.IsValid()) return;
        turnTo(target->GetPosition());
        weave();
        break;
    case ARM:
        if (!target.IsValid()) return;
        // Slower and closer in than a chase: a pushSpeed of 10 and an approachDistance of 4 become
        // 5 and 2. The bug is neither turned nor made to weave while it arms.
        PushToPosition(*target.Get(), t.pushSpeed * 0.5f, t.pushFactor, t.pushLookahead,
                       t.approachDistance * 0.5f);
        break;
    case REST:
    case PAUSE: break;
    case SEEK:
        // Differs from ROAM in its halved speed alone.
        PushToPosition(targetPoint, t.pushSpeed * 0.5f, t.pushFactor, t.pushLookahead);
        turnTo(targetPoint);
        weave();
        break;
    case WANDER:
    case ROAM:
        PushToPosition(targetPoint, t.pushSpeed, t.pushFactor, t.pushLookahead);
        turnTo(targetPoint);
        weave();
        break;
    default: Unhandled("INTENT_FORCE_HANDLER", "intent");
    }
}

ACTION_BEGIN_HANDLER(BuckyBug) {
    (void)parent;
    // While "Bumped" plays the bug hears nothing of what it recoiled from. A recoil that follows
    // a recoil stays muted.
    const std::vector<ClassID> list = RecoilList(kind);
    if (action.type == BUMPED) {
        for (const ClassID& c : list)
            DeclareCollisionClass(c, 0, false);
    } else if (States()->PreviousAction().type == BUMPED) {
        for (const ClassID& c : list)
            DeclareCollisionClass(c, 0, true);
    }
}

BuckyBug* NewBuckyBug(BuckyKind kind, const Position& where, const Orientation& facing,
                      const Vector& velocity) {
    switch (kind) {
    case BuckyKind::EASY: return new EasyBuckyBug(where, facing, velocity);
    case BuckyKind::INTERMEDIATE: return new IntermediateBuckyBug(where, facing, velocity);
    case BuckyKind::HARD: return new HardBuckyBug(where, facing, velocity);
    }
    // Reached only by a number cast to BuckyKind that is none of the three.
    return nullptr;
}
