/*
 * Runs three kinds of flying robot bug from shared code, with a table row, a parameter block and a
 * set of assets picked by SpitterKind. The blocks must be loaded before a spitter is constructed,
 * since the load also makes its collision sphere. In play the global spawn handler picks a motive,
 * the motive spawn handler an intent and the intent spawn handler an action, while the intent
 * force handler steers. Collisions cut in through the bump handler, and recoilMuted records that
 * contacts are silenced until the recoil is over.
 */
#include "robobugs/AttackSpitter.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/FloatEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/RoboBugMoves.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/ObjectGroups.h"

#include <memory>
#include <vector>

// Zero until LoadAttackSpitterParameters fills them. Tuning reads them in place, so a later load
// also reaches living spitters, except for values their constructor passed on, such as mass.
AttackSpitterParameters atEasyParameters{};
AttackSpitterParameters atIntermediateParameters{};
AttackSpitterParameters atHardParameters{};

namespace {

constexpr const char* DIRECTORY = "atakspit";
constexpr float A = DURATION_FROM_ANIMATION;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// In declaration order; action i plays ACTION_ANIMATIONS[i].
constexpr AnimationRow ANIMATIONS[] = {{"Prone", 3}, {"Bump", 10}, {"Shoot", 12}, {"Fly", 6}};
enum { PRONE_ANIMATION, BUMP_ANIMATION, SHOOT_ANIMATION, FLY_ANIMATION };
// Indexed by action number, in the reverse order of ANIMATIONS: action 0 (Fly) takes row 3, action
// 2 (Bump) takes row 1. A new action needs an entry here and a higher count in ClassAssets.
constexpr int ACTION_ANIMATIONS[] = {FLY_ANIMATION, SHOOT_ANIMATION, BUMP_ANIMATION,
                                     PRONE_ANIMATION};

struct ClassRow {
    const char* name;
    const char* modelName;
    const char* blockName;
    int group;
    float intents[6];
    float drift;
};

// The rows stand in SpitterKind order, because RowOf and AssetsOf index by the enum's value;
// BLOCKS must keep the same order.
constexpr ClassRow CLASSES[3] = {
    {"EasyAttackSpitter", "asp_easy", "at_easy", 25, {2.4f, 1.8f, 1.9f, 2.1f, 1.1f, 1.7f}, 20.0f},
    {"IntermediateAttackSpitter",
     "asp_intermediate",
     "at_intermediate",
     26,
     {2.1f, 1.3f, 1.5f, 1.6f, 0.8f, 1.2f},
     15.0f},
    {"HardAttackSpitter", "asp_hard", "at_hard", 27, {1.4f, 0.8f, 0.9f, 1.1f, 0.3f, 0.7f}, 10.0f},
};

AttackSpitterParameters* const BLOCKS[3] = {&atEasyParameters, &atIntermediateParameters,
                                            &atHardParameters};

// The animations are given the model's address and the actions the animations' addresses, so the
// members are declared in that order and destroyed in reverse. Behind unique_ptr the objects stay
// put while the vectors grow.
struct ClassAssets {
    explicit ClassAssets(const ClassRow& row)
        : model(std::make_unique<FullModel>(row.group, DIRECTORY, row.modelName)) {
        for (const AnimationRow& a : ANIMATIONS)
            animations.push_back(
                std::make_unique<FullAnimation>(row.group, model.get(), a.name, a.steps));
        for (int i = 0; i < 4; ++i)
            actions.push_back(std::make_unique<ActionState>(
                i, animations[static_cast<std::size_t>(ACTION_ANIMATIONS[i])].get(), 1.0f,
                PLAY_FORWARD, 1, A));
        for (int i = 0; i < 6; ++i)
            intents.push_back(std::make_unique<IntentState>(i, row.intents[i]));
        // Motives 0 to 3 get 0, which stands for no time limit; motive 4 gets the row's drift, 20
        // for Easy.
        for (int i = 0; i < 5; ++i)
            motives.push_back(std::make_unique<MotiveState>(i, i == 4 ? row.drift : 0.0f));
    }
    std::unique_ptr<FullModel> model;
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<IntentState>> intents;
    std::vector<std::unique_ptr<MotiveState>> motives;
    std::unique_ptr<SphereProxy> proxy; // once the block is read
};

struct FamilyAssets {
    ClassAssets classes[3] = {ClassAssets(CLASSES[0]), ClassAssets(CLASSES[1]),
                              ClassAssets(CLASSES[2])};
    SpacialSound collide{24, DIRECTORY, "asps_clid01", VolumeSlot{1}};
    SpacialSound bump{24, DIRECTORY, "asps_bmp01", VolumeSlot{2}};
    SpacialSound shoot{24, DIRECTORY, "asps_shoot01", VolumeSlot{4}};
    SpacialSound fly[2] = {SpacialSound(24, DIRECTORY, "asps_fly01", VolumeSlot{5}),
                           SpacialSound(24, DIRECTORY, "asps_fly02", VolumeSlot{6})};
};

FamilyAssets& Assets() {
    static FamilyAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

ClassAssets& AssetsOf(SpitterKind kind) {
    return Assets().classes[static_cast<int>(kind)];
}

const ClassRow& RowOf(SpitterKind kind) {
    return CLASSES[static_cast<int>(kind)];
}

// The classes a recoil mutes while "Bump" plays.
std::vector<ClassID> RecoilList(SpitterKind kind) {
    // The list must match what the constructor declares with flags 0 and telling on, since
    // EndRecoilMute declares it that way again. The projectile groups are left out, so a recoil
    // leaves their declarations as they were.
    std::vector<ClassID> list = {ALL_ROOMS_CLASS_ID, ALL_FURNITURE_CLASS_ID,
                                 ALL_GOOD_BUGS_CLASS_ID};
    // Salt spit makes just this kind recoil; in the other kinds' lists it would be declared as
    // told after their first recoil.
    if (kind == SpitterKind::INTERMEDIATE) list.push_back(SALT_SPIT_CLASS_ID);
    list.push_back(ALL_VILLIANS_CLASS_ID);
    return list;
}

} // namespace

void RegisterAttackSpitterClasses() {
    static const bool registered = [] {
        RegisterGroups();
        EASY_ATTACK_SPITTER_CLASS_ID.Register("EasyAttackSpitter", ITEM);
        INTERMEDIATE_ATTACK_SPITTER_CLASS_ID.Register("IntermediateAttackSpitter", ITEM);
        HARD_ATTACK_SPITTER_CLASS_ID.Register("HardAttackSpitter", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadAttackSpitterParameters() {
    for (int i = 0; i < 3; ++i) {
        // The block is read anew at each call, while the sphere keeps the radius of the first
        // load, so a changed proxyRadius has no effect on a second load.
        LoadControlFile(CLASSES[i].blockName, BLOCKS[i], sizeof *BLOCKS[i]);
        ClassAssets& a = Assets().classes[i];
        if (!a.proxy)
            a.proxy = std::make_unique<SphereProxy>(CLASSES[i].group, BLOCKS[i]->proxyRadius);
    }
}

// --- the family ---

const MotiveState& AttackSpitter::MotiveOf(SpitterKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).motives, index, "no attack spitter motive");
}

const IntentState& AttackSpitter::IntentOf(SpitterKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).intents, index, "no attack spitter intent");
}

const ActionState& AttackSpitter::ActionOf(SpitterKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).actions, index, "no attack spitter action");
}

FullModel& AttackSpitter::Model(SpitterKind kind) {
    return *AssetsOf(kind).model;
}

SpacialSound& AttackSpitter::CollideSound() {
    return Assets().collide;
}

SpacialSound& AttackSpitter::BumpSound() {
    return Assets().bump;
}

SpacialSound& AttackSpitter::ShootSound() {
    return Assets().shoot;
}

SpacialSound& AttackSpitter::FlySound(int which) {
    return Assets().fly[which == 0 ? 0 : 1];
}

const AttackSpitterParameters& AttackSpitter::Tuning() const {
    return *BLOCKS[static_cast<int>(kind)];
}

const char* AttackSpitter::Name() const {
    return RowOf(kind).name;
}

AttackSpitter::AttackSpitter(SpitterKind kind_, const Position& where, const Orientation& facing,
                             const Vector& velocity)
    : kind(kind_) {
    ClassAssets& assets = AssetsOf(kind);
    // The sphere doubles as the sign that the block has been loaded; without this test the lines
    // below would dereference a null proxy.
    if (!assets.proxy) FatalError("attack spitter made before its parameter block was loaded");
    const AttackSpitterParameters& t = Tuning();
    UseBaseModelAndProxy(*assets.model, *assets.proxy);
    Place(where, facing);
    SetVelocity(velocity, NULLVECTOR);
    SetDrag(t.cartesianDrag, t.rotationalDrag);
    SetMass(t.mass);
    SetFriction(t.friction);
    SetElasticity(t.elasticity);
    switch (kind) {
    case SpitterKind::EASY:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        break;
    case SpitterKind::INTERMEDIATE:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(TOLVEK_SPIT_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        break;
    case SpitterKind::HARD:
        // Spits strike it as any solid body, and it is not told of them.
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, false);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, false);
        break;
    }
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, 0, true);
    if (kind == SpitterKind::INTERMEDIATE) DeclareCollisionClass(SALT_SPIT_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_VILLIANS_CLASS_ID, 0, true);
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), t.doMeRadius), this);
}

AttackSpitter::~AttackSpitter() = default;

bool AttackSpitter::HasTargetPoint() const {
    return !(targetPoint.x == 0.0f && targetPoint.y == 0.0f && targetPoint.z == 0.0f);
}

float AttackSpitter::PatrolRadius() const {
    return kind == SpitterKind::INTERMEDIATE ? Tuning().nearRange * PATROL_SPAN : PATROL_RADIUS;
}

void AttackSpitter::Unhandled(const char* what, const char* handler) const {
    Fatal("Unhandled ", what, " in ", handler, "(", Name(), ")");
}

void AttackSpitter::Intend(std::int32_t intent, const StateArgs& args) {
    States()->NewIntent(IntentOf(kind, intent), args);
}

void AttackSpitter::Notice() {
    NoticeDefeat(*this);
}

// The pieces take the spitter's own place and facing, so DeleteMe comes last. The bump handler
// calls Notice before this and returns straight after it.
void AttackSpitter::DeathBurst() {
    const Position at = GetPosition();
    const Orientation& facing = GetOrientation();
    for (int i = 0; i < 8; ++i)
        new Shrapnel(at, Direction(0u) * 10.0f, 2);
    const float blast = Tuning().blastSize;
    new BigShrapnel(at, facing, facing.forward * (blast * 4.0f), Direction(0u) * 3.0f, 2);
    if (kind == SpitterKind::INTERMEDIATE) new Buzz(at, facing.forward);
    new Explosion(at, blast, BLAST_ATTACK_SPITTER);
    if (kind == SpitterKind::HARD) new Zing(at, facing.forward);
    States()->DeleteMe();
}

// Unlike Bounce, this keeps the target point and does not end the intent, so a punch or salt spit
// does not break off an attack.
void AttackSpitter::Recoil(SpacialSound* sound) {
    States()->ZapAction(ActionOf(kind, BUMP));
    if (sound) PlaySpacialSound(*sound, false, 1.0f);
}

// The parameter hides the member impulse that Shoot adds to; here it is the strength of the
// collision. A value equal to collideSoundImpact makes no sound.
void AttackSpitter::Bounce(float impulse) {
    if (impulse > Tuning().collideSoundImpact) PlaySpacialSound(CollideSound(), false, 1.0f);
    CharacterStates& states = *States();
    states.ZapAction(ActionOf(kind, BUMP));
    // With no target point, the next patrol or drift step chooses a new one instead of steering
    // back to the place it was kept from.
    targetPoint = Position();
    states.EndIntent();
}

void AttackSpitter::Fly() {
    PlaySpacialSound(FlySound(flySoundPick.Value()), false, 1.0f);
    States()->NewAction(ActionOf(kind, FLY));
}

void AttackSpitter::Shoot(Thing& target) {
    const AttackSpitterParameters& t = Tuning();
    States()->NewAction(ActionOf(kind, SHOOT));
    const Direction forward = GetOrientation().forward;
    const Position muzzle = AheadBy(t.muzzleDistance);
    // Hard sends the shot straight at the target even if its nose is a little off; the others
    // shoot along their nose. The spitter's own velocity is added, so the shot leaves at 100 or 80
    // relative to it.
    if (kind == SpitterKind::HARD) {
        const Direction aim = DirectionTo(&target);
        new RoboSpit(muzzle, Orientation(aim), Velocity() + aim * AIMED_SHOT_SPEED, t.spitRange, 0);
    } else {
        new RoboSpit(muzzle, Orientation(forward), Velocity() + forward * SHOT_SPEED, t.spitRange,
                     0);
    }
    // This goes to the member impulse: a push backwards and a random one of 30 percent. With
    // recoilImpulse 10 that is 10 back and 3 in some direction, so between 7 and 13 in all.
    impulse += forward.Opposite() * t.recoilImpulse + Direction(0u) * (t.recoilImpulse * 0.3f);
    PlaySpacialSound(ShootSound(), false, 1.0f);
}

// Decides by what was hit, in this order: a deadly projectile destroys the spitter, salt spit
// (Intermediate) and the hero make it recoil but carry on, and other things make it bounce and
// give up its intent.
BUMP_HANDLER(AttackSpitter) {
    (void)states;
    const Smart<Thing>& other = bump.other;
    if (!other.IsValid()) return;
    Thing& o = *other.Get();
    switch (kind) {
    case SpitterKind::EASY:
        if (o.IsA(ALL_TOLVEK_PROJECTILES_CLASS_ID) || o.IsA(ALL_NORMAL_PROJECTILES_CLASS_ID)) {
            Notice();
            DeathBurst();
            return;
        }
        break;
    case SpitterKind::INTERMEDIATE:
        // Tolvek spit is matched by its exact class here, while Easy dies of the whole Tolvek
        // projectile group; the constructor declares the same difference.
        if (o.ItemClass() == TOLVEK_SPIT_CLASS_ID || o.IsA(ALL_NORMAL_PROJECTILES_CLASS_ID)) {
            Notice();
            DeathBurst();
            return;
        }
        if (o.ItemClass() == SALT_SPIT_CLASS_ID) {
            Recoil(&SharedSpitShotSound());
            return;
        }
        break;
    case SpitterKind::HARD:
        break;
    }
    if (IsHero(o)) {
        Recoil(&BumpSound());
        return;
    }
    Bounce(bump.impulse);
}

MAIL_HANDLER(AttackSpitter) {
    TakeDeathLetter(*this, states, letter.code);
}

void AttackSpitter::Daze(CharacterStates& states) {
    // Drift looks for neither hero nor grub, so the spitter starts no attack during the 20, 15 or
    // 10 seconds of this motive.
    states.NewMotive(MotiveOf(kind, DRIFT));
}

// Picks a motive by kind: Easy prefers a grub at any distance and else takes the hero within
// noticeRange, Intermediate takes the hero within that range, and Hard takes the hero at any
// distance. Without prey they patrol.
GLOBAL_SPAWN_HANDLER(AttackSpitter) {
    EndRecoilMute();
    const AttackSpitterParameters& t = Tuning();
    Thing* hero = NewestTolvek();
    switch (kind) {
    case SpitterKind::EASY:
        if (Thing* grub = RandomGrub())
            states.NewMotive(MotiveOf(kind, HUNT), On(grub));
        else if (hero && IsInRange(t.noticeRange, hero))
            states.NewMotive(MotiveOf(kind, HUNT), On(hero));
        else
            states.NewMotive(MotiveOf(kind, PATROL));
        break;
    case SpitterKind::INTERMEDIATE:
        if (hero && IsInRange(t.noticeRange, hero))
            states.NewMotive(MotiveOf(kind, HUNT_IN_RANGE), On(hero));
        else
            states.NewMotive(MotiveOf(kind, GUARD));
        break;
    case SpitterKind::HARD:
        if (hero)
            states.NewMotive(MotiveOf(kind, HUNT), On(hero));
        else
            states.NewMotive(MotiveOf(kind, GUARD));
        break;
    }
}

// A point left over from an earlier motive is dropped, so the first step of a patrol or drift
// chooses a fresh one. The hunts steer by their target and leave the point alone.
MOTIVE_BEGIN_HANDLER(AttackSpitter) {
    switch (motive.type) {
    case PATROL:
    case GUARD:
    case DRIFT:
        targetPoint = Position();
        break;
    case HUNT_IN_RANGE:
    case HUNT:
        break;
    default:
        Fatal("Unhandled motive in MOTIVE_BEGIN_HANDLER( ", Name(), " )");
    }
}

void AttackSpitter::Patrol() {
    // Ending the patrol hands the choice back to the global spawn handler, where a grub comes
    // first and starts a hunt.
    if (kind == SpitterKind::EASY && AnyGrub()) {
        States()->EndMotive();
        return;
    }
    if (!HasTargetPoint()) {
        Intend(CHOOSE_POINT);
        return;
    }
    // A hero within attackRange comes before the point, reached or not. Otherwise, with nearRange
    // 5, a point 3 away counts as reached and is replaced, and one 50 away is flown to.
    const bool near = IsInRange(Tuning().nearRange, targetPoint);
    Thing* hero = NewestTolvek();
    if (hero && IsInRange(Tuning().attackRange, hero))
        Intend(ATTACK, On(hero));
    else
        Intend(near ? CHOOSE_POINT : FLY_TO_POINT);
}

void AttackSpitter::Drift() {
    if (!HasTargetPoint() || IsInRange(Tuning().nearRange, targetPoint))
        Intend(CHOOSE_POINT);
    else
        Intend(FLY_TO_POINT);
}

MOTIVE_SPAWN_HANDLER(AttackSpitter) {
    EndRecoilMute();
    const AttackSpitterParameters& t = Tuning();
    const Smart<Thing> target = motive.args.thing;
    switch (motive.type) {
    case HUNT_IN_RANGE:
    case HUNT:
        // The ranges are tried from near to far. With attackRange 30 and noticeRange 100, a target
        // at 20 is attacked and one at 60 approached; at 120 HUNT still approaches, while
        // HUNT_IN_RANGE ends.
        if (!target.IsValid()) {
            States()->EndMotive();
        } else if (IsInRange(t.attackRange, target.Get())) {
            Intend(ATTACK, StateArgs(target));
        } else if (motive.type == HUNT || IsInRange(t.noticeRange, target.Get())) {
            Intend(APPROACH, StateArgs(target));
        } else {
            States()->EndMotive();
        }
        break;
    case PATROL:
    case GUARD:
        Patrol();
        break;
    case DRIFT:
        Drift();
        break;
    default:
        Unhandled("Motive", "MOTIVE_SPAWN_HANDLER");
    }
}

MOTIVE_TICK_HANDLER(HardAttackSpitter) {
    (void)motive;
    lastMotivePosition = GetPosition();
}

INTENT_BEGIN_HANDLER(AttackSpitter) {
    (void)parent;
    if (intent.type != CHOOSE_POINT) return;
    // A random direction times a share of the radius: a share of 0.5 puts an Easy spitter's point
    // 333 away. It is set at the beginning because the force handler steers to it during this same
    // intent.
    const Direction way(0u);
    FloatEngine reach(1.0f, 0);
    targetPoint = GetPosition() + way * (reach.Value() * PatrolRadius());
}

INTENT_SPAWN_HANDLER(AttackSpitter) {
    (void)parent;
    // A recoil may end with no action to follow it (an attack on a prey that died meanwhile).
    EndRecoilMute();
    switch (intent.type) {
    case ATTACK: {
        const Smart<Thing>& target = intent.args.thing;
        if (!target.IsValid()) return; // the intent runs out
        if (!IsLineClearOfFurniture(target)) {
            Fly();
            return;
        }
        // While the angle is too wide it flies, and the force handler keeps turning it towards the
        // target until a later spawn finds it within aimAngle.
        if (AngleBetween(GetOrientation().forward, DirectionTo(target.Get())) < Tuning().aimAngle)
            Shoot(*target.Get());
        else
            Fly();
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        Fly();
        break;
    default:
        Unhandled("Intent", "INTENT_SPAWN_HANDLER");
    }
}

INTENT_FORCE_HANDLER(AttackSpitter) {
    (void)parent;
    const AttackSpitterParameters& t = Tuning();
    const Orientation& o = GetOrientation();
    Direction weave = o.Right();
    // The phase depends on the clock and the serial number, so spitters need not weave in step.
    // Phases 0, 1, 2 and the rest push Easy right, up, left and down.
    switch (WeavePhase(gameClock.Milliseconds(), Serial())) {
    case 0:
        weave = o.Right();
        break;
    case 1:
        weave = kind == SpitterKind::HARD ? o.forward : o.up;
        break;
    case 2:
        weave = kind == SpitterKind::INTERMEDIATE ? o.forward : o.Left();
        break;
    default:
        weave = o.up.Opposite();
        break;
    }
    // Added before the target tests, so a spitter that has lost its target still weaves until the
    // intent ends.
    force += weave * t.weavePush;
    const auto turnTo = [&](const Position& aim) {
        SpinToOrientation(Orientation(DirectionTo(aim)), t.spinSpeed, t.spinFactor,
                          t.spinLookahead);
    };
    const Smart<Thing>& target = intent.args.thing;
    switch (intent.type) {
    case ATTACK:
        if (!target.IsValid()) return;
        PushToPosition(target->AheadBy(t.standOff), t.pushSpeed, t.pushFactor, t.pushLookahead);
        turnTo(target->GetPosition());
        break;
    case APPROACH:
        if (!target.IsValid()) return;
        PushToPosition(target->GetPosition(), t.approachSpeed, t.pushFactor, t.pushLookahead);
        turnTo(target->GetPosition());
        break;
    case 2:
    case 3:
        break;
    // targetPoint was set when CHOOSE_POINT began, so that intent already flies there, and
    // FLY_TO_POINT carries on to the same place.
    case CHOOSE_POINT:
    case FLY_TO_POINT:
        PushToPosition(targetPoint, t.pushSpeed, t.pushFactor, t.pushLookahead);
        turnTo(targetPoint);
        break;
    default:
        Unhandled("intent", "INTENT_FORCE_HANDLER");
    }
}

void AttackSpitter::EndRecoilMute() {
    const Action& running = States()->GetAction();
    // The type counts just when an action is set. While Bump runs the mute stays; otherwise it is
    // lifted, and a second call finds the flag down and does nothing.
    if (!recoilMuted || (running.IsSet() && running.type == BUMP)) return;
    recoilMuted = false;
    for (const ClassID& c : RecoilList(kind))
        DeclareCollisionClass(c, 0, true);
}

ACTION_BEGIN_HANDLER(AttackSpitter) {
    (void)parent;
    // While "Bump" plays the spitter hears nothing of what it recoiled from. A recoil that
    // follows a recoil stays muted.
    if (action.type == BUMP) {
        // Untold contacts do not reach the bump handler, so staying in touch with the hero or a
        // wall does not start Bump over and over.
        for (const ClassID& c : RecoilList(kind))
            DeclareCollisionClass(c, 0, false);
        recoilMuted = true;
    } else {
        EndRecoilMute();
    }
}

// --- the classes ---

EasyAttackSpitter::EasyAttackSpitter(const Position& where, const Orientation& facing,
                                     const Vector& velocity)
    : ClassMember(SpitterKind::EASY, where, facing, velocity) {
    // Set here and not in the base, because the handler flags are taken from the finished type:
    // Hard adds a motive tick handler. EndConstruction comes last, when model, place and
    // collisions are set.
    SetItemClass(EASY_ATTACK_SPITTER_CLASS_ID, HandlerFlagsOf<EasyAttackSpitter>());
    EndConstruction();
}

IntermediateAttackSpitter::IntermediateAttackSpitter(const Position& where,
                                                     const Orientation& facing,
                                                     const Vector& velocity)
    : ClassMember(SpitterKind::INTERMEDIATE, where, facing, velocity) {
    SetItemClass(INTERMEDIATE_ATTACK_SPITTER_CLASS_ID, HandlerFlagsOf<IntermediateAttackSpitter>());
    EndConstruction();
}

HardAttackSpitter::HardAttackSpitter(const Position& where, const Orientation& facing,
                                     const Vector& velocity)
    : ClassMember(SpitterKind::HARD, where, facing, velocity) {
    SetItemClass(HARD_ATTACK_SPITTER_CLASS_ID, HandlerFlagsOf<HardAttackSpitter>());
    EndConstruction();
}

AttackSpitter* NewAttackSpitter(SpitterKind kind, const Position& where, const Orientation& facing,
                                const Vector& velocity) {
    switch (kind) {
    case SpitterKind::EASY:
        return new EasyAttackSpitter(where, facing, velocity);
    case SpitterKind::INTERMEDIATE:
        return new IntermediateAttackSpitter(where, facing, velocity);
    case SpitterKind::HARD:
        return new HardAttackSpitter(where, facing, velocity);
    }
    // Reached just for a value outside the enum's three names.
    return nullptr;
}
