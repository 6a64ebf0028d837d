/*
 * Turrets of three kinds that turn in place and shoot, and the bases that can grow them again.
 * Control runs down through states: the global spawn picks a motive with a target, the motive
 * picks an intent by distance, and the intent turns the spitter and spawns actions whose argument
 * counts through pauses and shots. Spitters of a kind share their models, states and tuning block,
 * and LoadStatSpitterParameters must run before the first one is made. Bumps and letters end a
 * spitter; depending on its kind and the cause, its base is deleted or told to regrow, and a
 * regrown base builds a new spitter.
 */
#include "robobugs/StatSpitter.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/NullProxy.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/BigShrapnel.h"
#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/FloatEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateTable.h"
#include "render/models/SimpleModel.h"
#include "robobugs/RoboBugMoves.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

StatSpitterParameters ssEasyParameters{};
StatSpitterParameters ssIntermediateParameters{};
StatSpitterParameters ssHardParameters{};

namespace {

constexpr const char* DIRECTORY = "statspit";

// The constants of a kind that are fixed in code, beside the tuning that comes from its parameter
// block. The step lengths and the shaping are used once, when the shared assets are built.
struct ClassRow {
    const char* name;
    const char* spitterModel;
    const char* baseModel;
    const char* blockName;
    int group;
    float pauseStep;
    float spin;
    float shaping;
    std::int32_t shrapnelVisual;
};

// The rows stand in the order of TurretKind, whose value is the index here, in BLOCKS and in the
// asset array. A base's type number is the same index, so a new order must be made in all of them
// together.
constexpr ClassRow CLASSES[3] = {
    {"EasyStatSpitter", "ssp_easy", "ssb_easy", "ss_easy", 29, 0.5f, 12.0f, 0.75f, 2},
    {"IntermediateStatSpitter", "ssp_intermediate", "ssb_intermediate", "ss_intermediate", 30,
     0.4f, 10.0f, 0.666f, 1},
    {"HardStatSpitter", "ssp_hard", "ssb_hard", "ss_hard", 31, 0.3f, 10.0f, 0.3f, 0},
};

StatSpitterParameters* const BLOCKS[3] = {&ssEasyParameters, &ssIntermediateParameters,
                                          &ssHardParameters};

// These cover the first three intents; the fourth takes its duration from the row's spin, 12 for
// the easy kind and 10 for the other two.
constexpr float INTENT_DURATIONS[3] = {0.5f, 2.1f, 2.0f};
constexpr float SHOT_STEP_SECONDS = 0.1f;
constexpr float REGROW_STAGE_SECONDS = 7.1f;

// What all spitters of one kind share. Each state is built with the same number as its place in
// its vector, because MotiveOf, IntentOf and ActionOf look it up by that index. The one pause
// generator serves every spitter of the kind.
struct ClassAssets {
    explicit ClassAssets(const ClassRow& row)
        : spitter(row.group, DIRECTORY, row.spitterModel), base(row.group, DIRECTORY, row.baseModel),
          pauses(row.shaping, 0) {
        for (int i = 0; i < 3; ++i)
            motives.push_back(std::make_unique<MotiveState>(i, 0.0f));
        for (int i = 0; i < 4; ++i)
            intents.push_back(std::make_unique<IntentState>(i, i < 3 ? INTENT_DURATIONS[i] : row.spin));
        actions.push_back(std::make_unique<ActionState>(0, SHOT_STEP_SECONDS));
        actions.push_back(std::make_unique<ActionState>(1, row.pauseStep));
    }
    SimpleModel spitter;
    SimpleModel base;
    std::vector<std::unique_ptr<MotiveState>> motives;
    std::vector<std::unique_ptr<IntentState>> intents;
    std::vector<std::unique_ptr<ActionState>> actions;
    FloatEngine pauses;
    std::unique_ptr<SphereProxy> proxy; // once the block is read
};

struct FamilyAssets {
    ClassAssets classes[3] = {ClassAssets(CLASSES[0]), ClassAssets(CLASSES[1]),
                              ClassAssets(CLASSES[2])};
    NullProxy baseProxy{28};
    SpacialSound shoot{28, DIRECTORY, "ssps_shoot01", VolumeSlot{77}};
    SpacialSound punched{28, DIRECTORY, "ssps_pnchd01", VolumeSlot{76}};
    MotiveState baseMotives[2] = {MotiveState(0, REGROW_STAGE_SECONDS), MotiveState(1, 0.0f)};
};

// Built on the first call, so start-up code may ask for it in any order; the table it reads is
// constexpr and therefore ready by then.
FamilyAssets& Assets() {
    static FamilyAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

ClassAssets& AssetsOf(TurretKind kind) {
    return Assets().classes[static_cast<int>(kind)];
}

const ClassRow& RowOf(TurretKind kind) {
    return CLASSES[static_cast<int>(kind)];
}

StateArgs Naming(Thing* thing) {
    return StateArgs(Smart<Thing>(thing));
}

// Carries a float through the record's integer field by its bits, and ValueOf turns it back
// without loss. 1.0f travels as 0x3F800000, so the field must not be read as a number when it was
// filled here.
StateArgs Valued(float v) {
    StateArgs args;
    args.value = std::bit_cast<std::int32_t>(v);
    return args;
}

float ValueOf(const StateArgs& args) {
    return std::bit_cast<float>(args.value);
}

// The newest thing of the class in the current scene; null without one. The things stand in the
// order they were built, so the newest is the last found.
Thing* NewestOf(const ClassID& id) {
    if (!Scene::Current()) return nullptr;
    Thing* newest = nullptr;
    for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
        if (t->ItemClass() == id) newest = t;
    return newest;
}

bool IsNearer(const Thing& from, Thing& target, float range) {
    return from.DistanceTo(&target) < range;
}

} // namespace

void RegisterStatSpitterClasses() {
    static const bool registered = [] {
        RegisterGroups();
        EASY_STAT_SPITTER_CLASS_ID.Register("EasyStatSpitter", ITEM);
        INTERMEDIATE_STAT_SPITTER_CLASS_ID.Register("IntermediateStatSpitter", ITEM);
        HARD_STAT_SPITTER_CLASS_ID.Register("HardStatSpitter", ITEM);
        STAT_SPITTER_BASE_CLASS_ID.Register("StatSpitterBase", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadStatSpitterParameters() {
    for (int i = 0; i < 3; ++i) {
        LoadControlFile(CLASSES[i].blockName, BLOCKS[i], sizeof *BLOCKS[i]);
        ClassAssets& a = Assets().classes[i];
        // A later call reads the tuning again but keeps the proxy already made, with the radius of
        // the first load: spitters were built with that proxy, and replacing it would destroy it.
        if (!a.proxy)
            a.proxy = std::make_unique<SphereProxy>(CLASSES[i].group, BLOCKS[i]->proxyRadius);
    }
}

// --- the spitters ---

const MotiveState& StatSpitter::MotiveOf(TurretKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).motives, index, "no stat spitter motive");
}

const IntentState& StatSpitter::IntentOf(TurretKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).intents, index, "no stat spitter intent");
}

const ActionState& StatSpitter::ActionOf(TurretKind kind, std::int32_t index) {
    return StateAt(AssetsOf(kind).actions, index, "no stat spitter action");
}

SimpleModel& StatSpitter::Model(TurretKind kind) {
    return AssetsOf(kind).spitter;
}

SpacialSound& StatSpitter::ShootSound() {
    return Assets().shoot;
}

SpacialSound& StatSpitter::PunchedSound() {
    return Assets().punched;
}

// Returns the shared block itself, not a copy. After another load, living spitters use the new
// ranges and turn speeds at once, while mass, friction and the like were handed over in the
// constructor.
const StatSpitterParameters& StatSpitter::Tuning() const {
    return *BLOCKS[static_cast<int>(kind)];
}

const char* StatSpitter::Name() const {
    return RowOf(kind).name;
}

// The kind is set first because the assets, the tuning and the states are all found through it.
// The item class and EndConstruction are left to the constructors of the three final classes.
StatSpitter::StatSpitter(TurretKind kind_, const Position& where, const Orientation& facing)
    : kind(kind_) {
    ClassAssets& assets = AssetsOf(kind);
    // The proxy doubles as the sign that the block has been read, since LoadStatSpitterParameters
    // makes it only after filling the block. Without this check the spitter would take its tuning
    // from zeros.
    if (!assets.proxy) FatalError("stat spitter made before its parameter block was loaded");
    const StatSpitterParameters& t = Tuning();
    UseBaseModelAndProxy(assets.spitter, *assets.proxy);
    Place(where, facing);
    SetRotationalDrag(t.rotationalDrag);
    SetMass(t.mass);
    SetFriction(t.friction);
    SetElasticity(t.elasticity);
    // It only turns.
    SetMotionLocks(3);
    BumpWith(ALL_FURNITURE_CLASS_ID, 0);
    BumpWith(ALL_ROOMS_CLASS_ID, 0);
    // These cases go with those of the bump handler: the easy kind tests for the tolvek projectile
    // group, the intermediate one tells tolvek spit from salt spit, and the hard one treats all
    // bumps alike. Change both together.
    switch (kind) {
    case TurretKind::EASY:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, false);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        break;
    case TurretKind::INTERMEDIATE:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, false);
        DeclareCollisionClass(TOLVEK_SPIT_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
        DeclareCollisionClass(SALT_SPIT_CLASS_ID, 0, true);
        break;
    case TurretKind::HARD:
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
        break;
    }
    DeclareCollisionClass(ALL_HEROES_CLASS_ID, 0, false);
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), t.doMeRadius), this);
    // Taken once from the up it is placed with, so the turning limits stay put while the spitter
    // itself turns. The hero named in the first motive may be null; Aim then ends that motive and
    // the global spawn chooses again.
    mountAxis = facing.up;
    // A new spitter starts by guarding against the hero.
    States()->NewMotive(MotiveOf(kind, GUARD_HERO), Naming(NewestTolvek()));
}

StatSpitter::~StatSpitter() = default;

void StatSpitter::Unhandled(const char* what, const char* handler) const {
    Fatal("Unhandled ", what, " in ", handler, "(", Name(), ")");
}

void StatSpitter::Intend(std::int32_t intent, const StateArgs& args) {
    States()->NewIntent(IntentOf(kind, intent), args);
}

void StatSpitter::Step(std::int32_t action, float value) {
    States()->NewAction(ActionOf(kind, action), Valued(value));
}

// Leaves the base alone: callers that want it deleted or regrown see to that first, while the
// spitter still stands where the search starts. DeleteMe comes last because everything before it
// needs the spitter.
void StatSpitter::DeathBurst() {
    const Position at = GetPosition();
    const Orientation& facing = GetOrientation();
    const float blast = Tuning().blastSize;
    for (int i = 0; i < 8; ++i)
        new Shrapnel(at, Direction(0u) * 10.0f, RowOf(kind).shrapnelVisual);
    new BigShrapnel(at, facing, facing.forward * (blast * 4.0f), Direction(0u) * 2.0f, 2);
    new Explosion(at, blast, BLAST_STAT_SPITTER);
    NoticeDefeat(*this);
    States()->DeleteMe();
}

// No link to the base is kept; the nearest one in the scene counts as the spitter's own, at
// whatever distance. A spitter grown by a base stands exactly on it, so that base is found at
// distance 0.
void StatSpitter::DeleteBase() {
    const Smart<StatSpitterBase> base =
        StatSpitterBase::FindNearest(STAT_SPITTER_BASE_CLASS_ID, GetPosition());
    if (base.IsValid()) delete base.Get();
}

void StatSpitter::RegenerateBase() {
    const Smart<StatSpitterBase> base =
        StatSpitterBase::FindNearest(STAT_SPITTER_BASE_CLASS_ID, GetPosition());
    if (base.IsValid()) base->SendMail(this, STAT_SPITTER_BASE_REGROW, StateArgs(), 0.0f);
}

void StatSpitter::Alert() {
    AlertVillainsInRange(Smart<AllVillians>(this), ALERT_RADIUS);
}

// Only the two bigger kinds lead their target, and only a tolvek: they aim where it is predicted
// to be after LEAD_SECONDS. A match, or a target that is no MovingThing, is aimed at where it is
// now.
Direction StatSpitter::AimAt(Thing& target) const {
    if (kind != TurretKind::EASY && target.ItemClass() == TOLVEK_CLASS_ID)
        if (auto* moving = dynamic_cast<MovingThing*>(&target))
            return DirectionTo(moving->PredictPosition(LEAD_SECONDS));
    return DirectionTo(&target);
}

Orientation StatSpitter::SwingBack() const {
    // Facing along the axis, with the up the forward direction's own turn towards it carries
    // along: a plain pitch back. An orientation facing along the axis with an up of its own
    // choosing would be half a turn away about some other axis for an upright mount, and the
    // turn would hardly start.
    const Direction forward = GetOrientation().forward;
    // The result is at right angles to the axis. With axis (0, 1, 0) and forward (0.6, -0.8, 0)
    // the dot is -0.8, so up is (0, -0.8, 0) minus forward, that is (-0.6, 0, 0).
    const Vector up = Vector(mountAxis) * Dot(forward, mountAxis) - Vector(forward);
    // With forward on the axis, either way along it, the difference vanishes and cannot be made a
    // direction, so the choice of up is left to Orientation.
    if (up.SquaredLength() < 1e-12f) return Orientation(mountAxis);
    return Orientation(mountAxis, Direction(up));
}

BUMP_HANDLER(StatSpitter) {
    (void)states;
    const Smart<Thing>& other = bump.other;
    switch (kind) {
    case TurretKind::EASY:
        // The thing must still be valid here, because membership of a group is asked of the thing
        // itself. The base needs no call, since the easy spitter's destructor deletes it.
        if (other.IsValid() && other->IsA(ALL_TOLVEK_PROJECTILES_CLASS_ID)) {
            DeathBurst();
            delete other.Get();
        }
        break;
    case TurretKind::INTERMEDIATE:
        // Judged by the class recorded in the bump, so the hit counts even if the spit is already
        // gone; that is why the delete has a check of its own.
        if (bump.otherClass == TOLVEK_SPIT_CLASS_ID) {
            RegenerateBase();
            DeathBurst();
            if (other.IsValid()) delete other.Get();
        } else if (bump.otherClass == SALT_SPIT_CLASS_ID) {
            PlaySpacialSound(SharedSpitShotSound(), false, 1.0f);
        }
        break;
    case TurretKind::HARD: PlaySpacialSound(SharedSpitShotSound(), false, 1.0f); break;
    }
}

// The letter decides the base's fate as well. A zap lets a hard spitter's base regrow but removes
// an intermediate one's; an alarm makes both regrow; the cheats remove both. The easy kind is left
// out each time because its destructor deletes the base: doing it here too would make the second
// search find a neighbour's.
MAIL_HANDLER(StatSpitter) {
    const bool easy = kind == TurretKind::EASY, hard = kind == TurretKind::HARD;
    switch (letter.code) {
    case VILLAIN_ZAPPED:
    case ROBO_BUG_CAUGHT_IN_ZAP:
        if (hard)
            RegenerateBase();
        else if (!easy)
            DeleteBase();
        DeathBurst();
        break;
    case VILLAIN_PUNCHED:
        PlaySpacialSound(PunchedSound(), false, 1.0f);
        // A punch does not end the spitter. It replaces the running intent with the spin, and no
        // target is named because the spin needs none.
        states.ZapIntent(IntentOf(kind, SPIN));
        break;
    case VILLAIN_ALERTED:
        if (!easy) RegenerateBase();
        Alert();
        DeathBurst();
        break;
    case VILLAIN_CHEAT_KILL:
    case VILLAIN_MENU_DESTROY:
        if (!easy) DeleteBase();
        DeathBurst();
        break;
    default: break;
    }
}

// Chooses anew whenever a motive has ended: a match comes before the hero at any distance, and the
// hero before idling.
GLOBAL_SPAWN_HANDLER(StatSpitter) {
    if (Thing* match = NewestOf(MATCH_CLASS_ID))
        states.NewMotive(MotiveOf(kind, GUARD_MATCH), Naming(match));
    else if (Thing* hero = NewestTolvek())
        states.NewMotive(MotiveOf(kind, GUARD_HERO), Naming(hero));
    else
        states.NewMotive(MotiveOf(kind, NO_TARGET));
}

// Ending the motive when the target is gone hands the choice back to the global spawn. Distance is
// judged at each motive spawn, so a target that crosses attackRange changes the intent at the next
// spawn, not in the middle of one. Exactly at the range it is only tracked.
void StatSpitter::Aim(const Smart<Thing>& target) {
    if (!target.IsValid()) {
        States()->EndMotive();
        return;
    }
    Intend(IsNearer(*this, *target.Get(), Tuning().attackRange) ? ATTACK : TRACK,
           StateArgs(target));
}

MOTIVE_SPAWN_HANDLER(StatSpitter) {
    const Smart<Thing> target = motive.args.thing;
    switch (motive.type) {
    case GUARD_MATCH: Aim(target); break;
    case GUARD_HERO: {
        Thing* match = NewestOf(MATCH_CLASS_ID);
        // A match out of range does not draw the spitter away from the hero, but one in range ends
        // this motive.
        if (match && IsNearer(*this, *match, Tuning().attackRange))
            States()->EndMotive(); // the next global spawn turns to the match
        else
            Aim(target);
        break;
    }
    case NO_TARGET:
        if (NewestTolvek())
            States()->EndMotive();
        else
            Intend(IDLE);
        break;
    default: Unhandled("Motive", "MOTIVE_SPAWN_HANDLER");
    }
}

INTENT_SPAWN_HANDLER(StatSpitter) {
    (void)parent;
    switch (intent.type) {
    // The previous action's argument is the only counter. After a shot, a draw of 0.5 gives
    // ceil(2.5) = 3, so pause steps run with 3, 2, 1 and 0, then shot steps with 0 to 4. The hard
    // kind, at 0.3 a step, thus waits 1.2 seconds. With no action before it, the same draw gives a
    // pause value of ceil(1.0) = 1.
    case ATTACK: {
        const Action& previous = States()->PreviousAction();
        const float v = ValueOf(previous.args);
        FloatEngine& pauses = AssetsOf(kind).pauses;
        if (previous.IsSet() && previous.type == SHOT_STEP) {
            const float w = v + 1.0f;
            // The counter moves by whole ones from 0, which a float holds exactly, so testing for
            // equality works.
            if (w == 5.0f) {
                Step(PAUSE_STEP, std::ceil(5.0f * pauses.Value()));
                SelectVisual(0);
            } else {
                Step(SHOT_STEP, w);
            }
        } else if (previous.IsSet() && previous.type == PAUSE_STEP) {
            if (v > 0.0f)
                Step(PAUSE_STEP, v - 1.0f);
            else
                Step(SHOT_STEP, 0.0f);
        } else {
            // The first shot of an attack: a short pause before it.
            Step(PAUSE_STEP, std::ceil(2.0f * pauses.Value()));
            SelectVisual(0);
        }
        break;
    }
    case TRACK:
    case IDLE:
    case SPIN: SelectVisual(0); break;
    default: Unhandled("intent", "INTENT_SPAWN_HANDLER");
    }
}

INTENT_FORCE_HANDLER(StatSpitter) {
    (void)parent;
    const StatSpitterParameters& t = Tuning();
    switch (intent.type) {
    case ATTACK:
    case TRACK: {
        const Smart<Thing>& target = intent.args.thing;
        if (!target.IsValid()) return;
        const Direction toTarget = DirectionTo(target.Get());
        // The dot is the cosine of the angle to the mount axis, so a value above MOUNT_LIMIT puts
        // the target inside the cone the spitter may point into. The target's present place is
        // tested, even where AimAt then leads it. With the target outside and the spitter itself
        // inside, neither branch runs and it gets no turn.
        if (Dot(mountAxis, toTarget) > MOUNT_LIMIT) {
            SpinToOrientation(Orientation(AimAt(*target.Get())), t.turnSpeed, t.turnFactor,
                              t.turnLookahead, t.turnApproachAngle);
        } else if (Dot(mountAxis, GetOrientation().forward) < MOUNT_LIMIT) {
            // Pointing beyond its limit itself: it swings back towards its axis.
            SpinToOrientation(SwingBack(), SWING_BACK * t.turnSpeed, SWING_BACK * t.turnFactor,
                              t.turnLookahead, t.turnApproachAngle);
        }
        break;
    }
    case IDLE: break;
    case SPIN: {
        const Orientation& o = GetOrientation();
        // The goal is a quarter turn to the right of the present facing and is worked out again at
        // each call, so it keeps moving ahead and the spitter turns until the intent ends.
        SpinToOrientation(Orientation(o.Right(), o.up), 15.0f, 7.0f, 0.0f);
        break;
    }
    default: Unhandled("intent", "INTENT_FORCE_HANDLER");
    }
}

ACTION_BEGIN_HANDLER(StatSpitter) {
    (void)parent;
    if (action.type != SHOT_STEP) return;
    const float v = ValueOf(action.args);
    // The clamp keeps the index within the five shot visuals, whatever value the action carries.
    const int step = std::clamp(static_cast<int>(v), 0, 4);
    SelectVisual(static_cast<unsigned>(SHOT_VISUALS[step]));
    // Only the last of the five steps fires, 0.4 seconds after the first began. The bits must
    // match exactly: 4.2 would show the last visual but not shoot.
    if (std::bit_cast<std::int32_t>(v) != std::bit_cast<std::int32_t>(4.0f)) return;
    const StatSpitterParameters& t = Tuning();
    const Direction forward = GetOrientation().forward;
    // The spit flies along the present facing, not towards the target, so a spitter that is still
    // turning shoots where it points. It starts muzzleDistance ahead of the centre.
    new RoboSpit(AheadBy(t.muzzleDistance), Orientation(forward), forward * t.spitSpeed,
                 t.spitRange, 0);
    PlaySpacialSound(ShootSound(), false, 1.0f);
}

// --- the classes ---

EasyStatSpitter::EasyStatSpitter(const Position& where, const Orientation& facing)
    : ClassMember(TurretKind::EASY, where, facing) {
    // The handler flags are worked out from the final class, which the shared constructor does not
    // know, and EndConstruction follows once they are set.
    SetItemClass(EASY_STAT_SPITTER_CLASS_ID, HandlerFlagsOf<EasyStatSpitter>());
    EndConstruction();
}

// However an easy spitter is deleted, its base goes with it. The other two kinds have no such step
// and settle the base in their handlers.
EasyStatSpitter::~EasyStatSpitter() {
    const Smart<StatSpitterBase> base =
        StatSpitterBase::FindNearest(STAT_SPITTER_BASE_CLASS_ID, GetPosition());
    if (base.IsValid()) delete base.Get();
}

IntermediateStatSpitter::IntermediateStatSpitter(const Position& where,
                                                 const Orientation& facing)
    : ClassMember(TurretKind::INTERMEDIATE, where, facing) {
    SetItemClass(INTERMEDIATE_STAT_SPITTER_CLASS_ID, HandlerFlagsOf<IntermediateStatSpitter>());
    EndConstruction();
}

HardStatSpitter::HardStatSpitter(const Position& where, const Orientation& facing)
    : ClassMember(TurretKind::HARD, where, facing) {
    SetItemClass(HARD_STAT_SPITTER_CLASS_ID, HandlerFlagsOf<HardStatSpitter>());
    EndConstruction();
}

StatSpitter* NewStatSpitter(TurretKind kind, const Position& where, const Orientation& facing) {
    switch (kind) {
    case TurretKind::EASY: return new EasyStatSpitter(where, facing);
    case TurretKind::INTERMEDIATE: return new IntermediateStatSpitter(where, facing);
    case TurretKind::HARD: return new HardStatSpitter(where, facing);
    }
    return nullptr;
}

// --- the base ---

SimpleModel& StatSpitterBase::Model(std::int32_t type) {
    return Assets().classes[type].base;
}

const MotiveState& StatSpitterBase::MotiveOf(std::int32_t index) {
    return StateAt(Assets().baseMotives, index, "no stat spitter base motive");
}

StatSpitterBase::StatSpitterBase(const Position& where, const Orientation& facing,
                                 std::int32_t type)
    : statSpitterType(type) {
    // Checked before Model, which uses the type as an index into three entries.
    if (type < 0 || type > 2)
        FatalError("Unknown statSpitterType handed to the StatSpitterBase during construction");
    UseBaseModelAndProxy(Model(type), Assets().baseProxy);
    Place(where, facing);
    States()->NewMotive(MotiveOf(HOLD));
    SetItemClass(STAT_SPITTER_BASE_CLASS_ID, HandlerFlagsOf<StatSpitterBase>());
    EndConstruction();
}

MOTIVE_BEGIN_HANDLER(StatSpitterBase) {
    // The stage number in the motive's argument serves directly as the visual's index, held within
    // 0 to STAGES - 1.
    if (motive.type == REGROW)
        SelectVisual(static_cast<unsigned>(std::clamp(static_cast<int>(ValueOf(motive.args)), 0,
                                                      STAGES - 1)));
    else
        SelectVisual(WHOLE_VISUAL);
}

MAIL_HANDLER(StatSpitterBase) {
    // Growth starts at stage 0, and a letter that comes during growth sets it back to stage 0.
    if (letter.code == STAT_SPITTER_BASE_REGROW) states.ZapMotive(MotiveOf(REGROW), Valued(0.0f));
}

GLOBAL_SPAWN_HANDLER(StatSpitterBase) {
    // Each stage that ends starts the next: after stage 0, k is 1, and so on until k reaches
    // STAGES. Growth therefore lasts STAGES times REGROW_STAGE_SECONDS before the base is whole
    // and the spitter appears.
    const int k = static_cast<int>(ValueOf(states.PreviousMotive().args)) + 1;
    if (k < STAGES) {
        states.NewMotive(MotiveOf(REGROW), Valued(static_cast<float>(k)));
        return;
    }
    states.NewMotive(MotiveOf(HOLD));
    switch (statSpitterType) {
    case 0:
    case 1:
    case 2:
        // The new spitter takes the base's own place and facing, so its later search for the
        // nearest base finds this one. The type converts directly because it was checked at
        // construction and matches the order of the kinds.
        NewStatSpitter(static_cast<TurretKind>(statSpitterType), GetPosition(), GetOrientation());
        break;
    default: FatalError("Unknown spitter type to be regenerated");
    }
}

Smart<StatSpitterBase> StatSpitterBase::FindNearest(const ClassID& tag, const Position& point) {
    (void)tag;
    StatSpitterBase* nearest = nullptr;
    float best = 0.0f;
    if (!Scene::Current()) return Smart<StatSpitterBase>();
    for (auto* m = Instances().HeadInScene(); m; m = InstanceList::Next(m)) {
        StatSpitterBase* base = Of(m);
        const float d = (base->GetPosition() - point).SquaredLength();
        // The first base is taken whatever its distance, as best means nothing until then. Squared
        // distances give the same order without a root, and of two equally near bases the earlier
        // in the list stays.
        if (!nearest || d < best) {
            nearest = base;
            best = d;
        }
    }
    return nearest ? Smart<StatSpitterBase>(nearest) : Smart<StatSpitterBase>();
}
