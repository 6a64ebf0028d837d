/*
 * Drives a flying carrier through the framework's layers of states. The global spawn handler picks
 * a motive from the hit points, the load (signal 0) and the door's own signal; the motive handler
 * turns that into an intent, the intent handler into an animation, and the force handler pushes
 * and turns the grub for as long as the intent lasts. Bumps and letters change points or signals
 * first and then end or replace a state, so that the next spawn decides on the new facts. Models,
 * sounds, state tables and random engines are shared by all grubs. LoadTransportGrubParameters has
 * to run before the first grub is built.
 */
#include "robobugs/TransportGrub.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/DyingScream.h"
#include "effects/Mortar.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "platform/clock/Clock.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/BuckyBug.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <memory>
#include <vector>

// Zero until the block is loaded. The constructor takes mass and the dad zone's spot from it once,
// while the force handler reads speeds and spots afresh on each call.
TransportGrubParameters transportGrubParameters{};

namespace {

constexpr const char* DIRECTORY = "trangrub";
constexpr int GROUP = 13;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// By action index: the plain grub, then the loaded one.
constexpr AnimationRow ANIMATIONS[] = {
    {"Fly", 7}, {"Prone", 4}, {"Bumped", 11}, {"FlyCh", 7}, {"ProneCh", 4}, {"BumpedCh", 11},
};
constexpr float A = DURATION_FROM_ANIMATION;
// Runs parallel to ANIMATIONS, so a new row there needs a length here. The prone poses get 4 s,
// just short of the 4.1 s of LIE_PRONE, so the pose is over before its intent.
constexpr float ACTION_DURATIONS[] = {A, 4.0f, A, A, 4.0f, A};

// Member order matters: the actions point at the animations and those at the model, so the model
// is declared first and destroyed last. The vectors hold pointers to separately allocated objects,
// which stay in place when a vector grows.
struct GrubAssets {
    GrubAssets() {
        for (std::size_t i = 0; i < std::size(ANIMATIONS); ++i) {
            animations.push_back(std::make_unique<FullAnimation>(GROUP, &model, ANIMATIONS[i].name,
                                                                 ANIMATIONS[i].steps));
            actions.push_back(std::make_unique<ActionState>(static_cast<std::uint16_t>(i),
                                                            animations.back().get(), 1.0f,
                                                            PLAY_FORWARD, 1, ACTION_DURATIONS[i]));
        }
    }
    FullModel model{GROUP, DIRECTORY, "tr_model"};
    SphereProxy sphere{GROUP, 5.2f};
    SpacialSound die{GROUP, DIRECTORY, "trs_die01", VolumeSlot{86}};
    SpacialSound bump{GROUP, DIRECTORY, "trv_bmp01", VolumeSlot{85}};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
};

// Built on the first call, so other start-up code can ask for the assets without depending on the
// order in which globals are initialised.
GrubAssets& Assets() {
    static GrubAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Entry i must carry the number i: an entry is picked by its constant, and the handlers later
// compare the running state's type with that same constant.
const IntentState INTENTS[] = {
    IntentState(0, 2.0f), IntentState(1, 3.0f),  IntentState(2, 2.0f), IntentState(3, 2.0f),
    IntentState(4, 1.0f), IntentState(5, 10.0f), IntentState(6, 3.0f), IntentState(7, 4.1f),
};

// Motive 2 takes its length from the block.
MotiveState motives[] = {
    MotiveState(0, 4.0f), MotiveState(1, 4.0f), MotiveState(2, 0.0f),
    MotiveState(3, 0.0f), MotiveState(4, 0.0f), MotiveState(5, 4.0f),
};

IntegerEngine& SlowdownDraw() {
    static IntegerEngine draw(0, 5, 0.0f, 0);
    return draw;
}

IntegerEngine& LaunchDraw() {
    static IntegerEngine draw(10, 30, 0.0f, 0);
    return draw;
}

// Compares exact classes, not groups. A projectile of any other class costs no point and is
// treated by the bump handler as an ordinary obstacle.
bool IsHit(const ClassID& c) {
    return c == ROBO_SPIT_CLASS_ID || c == TOLVEK_SPIT_CLASS_ID || c == SALT_SPIT_CLASS_ID ||
           c == MORTAR_CLASS_ID;
}

bool HasDadZone() {
    return TransportGrubDadZoneMember::Instances().CountInScene() > 0;
}

// The i-th physical thing of the scene, i drawn from the game's 15-bit generator.
Thing* RandomThing() {
    const int n = PhysicalThing::Instances().CountInScene();
    if (n == 0) return nullptr;
    int i = static_cast<int>(static_cast<float>(platform::Rand()) /
                             static_cast<float>(platform::RAND_MAXIMUM) * static_cast<float>(n));
    // The largest draw gives a quotient of exactly 1 and so an index one past the end. With 8
    // things, a draw of 16384 of 32767 gives 4, but 32767 gives 8 and is brought back to 7.
    if (i >= n) i = n - 1;
    PhysicalThing* thing = PhysicalThing::Instances().HeadInScene();
    while (i-- > 0)
        thing = PhysicalThing::InstanceList::Next(thing);
    return thing;
}

// Lets callers pass a null thing straight on; the force handler tests the target before it uses
// it.
StateArgs Naming(Thing* thing) {
    return thing ? StateArgs(Smart<Thing>(thing)) : StateArgs();
}

} // namespace

void LoadTransportGrubParameters() {
    LoadControlFile("trangrub", &transportGrubParameters, sizeof transportGrubParameters);
    // The entry is replaced as a whole because its length is only known now, which is why this
    // table, unlike INTENTS, is not const.
    motives[TransportGrub::WANDER] =
        MotiveState(TransportGrub::WANDER, transportGrubParameters.wanderSeconds);
}

const MotiveState& TransportGrub::MotiveDefinition(std::int32_t index) {
    return StateAt(motives, index, "no transport grub motive");
}

const IntentState& TransportGrub::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "no transport grub intent");
}

const ActionState& TransportGrub::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no transport grub action");
}

TransportGrub::TransportGrub(const Position& where, const Orientation& facing) {
    GrubAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.sphere);
    Place(where, facing);
    States()->LowerSignal(0);
    States()->LowerSignal(1);
    DeclareCollisionClass(TRANSPORT_GRUB_DAD_ZONE_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    DeclareCollisionClass(NID_DOOR_ZONE_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    DeclareCollisionClass(NID_DOOR_CLASS_ID, 0, true);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(EASY_BUCKY_BUG_CLASS_ID, 0, true);
    DeclareCollisionClass(HARD_BUCKY_BUG_CLASS_ID, 0, true);
    DeclareCollisionClass(TRANSPORT_GRUB_CLASS_ID, 0, true);
    SetMass(transportGrubParameters.mass);
    // The first grub in a scene without a dad zone has the level make one; later grubs find it and
    // leave it alone. If the level supplies no such call, nothing is made here.
    if (!HasDadZone() && TheLevelCalls().newTransportGrubDadZone)
        TheLevelCalls().newTransportGrubDadZone(transportGrubParameters.dadZoneSpot);
    // Leaves along its facing at the drawn speed, without spin.
    SetVelocity(facing.forward * static_cast<float>(LaunchDraw().Value()), NULLVECTOR);
    SetItemClass(TRANSPORT_GRUB_CLASS_ID, HandlerFlagsOf<TransportGrub>());
    EndConstruction();
}

// The global spawn handler reads this as the motive that has just ended, the bump handler as the
// one the grub is in.
std::int32_t TransportGrub::PreviousMotive() const {
    return States()->PreviousMotive().type;
}

// The point goes before the motive ends, so the spawn that follows already sees an empty pool and
// starts the fall. A hit during the fall leaves the points at 0 but still ends that motive, which
// brings the death on early.
void TransportGrub::TakeHit() {
    PlaySpacialSound(Assets().die, false, 1.0f);
    if (hitPoints.points > 0) --hitPoints.points;
    States()->EndMotive();
}

MAIL_HANDLER(TransportGrub) {
    switch (letter.code) {
    case GOOD_BUG_GASSED:
    case TRANSPORT_GRUB_HIT:
        TakeHit();
        break;
    case TRANSPORT_GRUB_CHEAT_KILL:
        PlaySpacialSound(Assets().die, false, 1.0f);
        hitPoints.Empty();
        states.EndMotive();
        break;
    default:
        break;
    }
}

GLOBAL_SPAWN_HANDLER(TransportGrub) {
    if (hitPoints.points <= 0) {
        // A death passes here twice: the first time any other motive has ended and the fall
        // begins, the second time the fall itself has ended and the letters and debris go out.
        if (PreviousMotive() != FALL) {
            SetFallAcceleration(FALL_ACCELERATION);
            states.NewMotive(motives[FALL]);
            return;
        }
        Thing* door = NewestNidDoor();
        if (!door) FatalError("niddoor not found in transport grub global spawn handler");
        door->SendMail(this, NID_DOOR_GRUB_DIED, StateArgs(), 0.0f);
        Thing* director = NewestDirector();
        if (!director) FatalError("director not found in transport grub global spawn handler");
        director->SendMail(this, DIRECTOR_GRUB_DIED, StateArgs(), 0.0f);
        for (int i = 0; i < SHRAPNEL; ++i) {
            const Direction way(0u);
            new Shrapnel(position, way * 4.0f, 0);
        }
        new DyingScream(position, 2);
        return;
    }
    // Tested before the door is looked up, so an empty grub can live in a scene without a door,
    // whereas a loaded one cannot.
    if (!Loaded()) {
        states.NewMotive(motives[HOVER]);
        return;
    }
    Thing* door = NewestNidDoor();
    if (!door) FatalError("niddoor invalid in livingroom");
    // The door is asked only when a motive is chosen. A waiting grub may therefore notice a raised
    // signal up to 4 s late, the length of WAIT.
    states.NewMotive(motives[door->TestSignal(0) ? MAKE_FOR_DOOR : WAIT]);
}

MOTIVE_SPAWN_HANDLER(TransportGrub) {
    CharacterStates& states = *States();
    switch (motive.type) {
    case HOVER:
        // Drawn anew for each hovering intent: a draw of 3 makes the grub hover at flySpeed - 3
        // until the next one.
        hoverSlowdown = static_cast<float>(SlowdownDraw().Value());
        states.NewIntent(INTENTS[HOVERING]);
        break;
    case WAIT:
        states.NewIntent(INTENTS[WAIT_NEAR_SPOT]);
        break;
    case WANDER:
        states.NewIntent(INTENTS[FLY_AT_THING], Naming(RandomThing()));
        break;
    case MAKE_FOR_DOOR:
        states.NewIntent(INTENTS[FLY_AT_DOOR], Naming(NewestNidDoor()));
        break;
    case QUEUE: {
        Thing* door = NewestNidDoor();
        if (!door) break;
        // Decided again at each new intent. BEFORE_DOOR lasts 1 s, so a grub still more than 2
        // from the point 40 ahead of the door keeps approaching it second by second, and only then
        // starts the 10 s push.
        const bool before = IsInRange(2.0f, door->AheadBy(40.0f));
        states.NewIntent(INTENTS[before ? PUSH_INTO_DOOR : BEFORE_DOOR], Naming(door));
        break;
    }
    case FALL:
        states.NewIntent(INTENTS[LIE_PRONE]);
        break;
    default:
        break;
    }
}

INTENT_SPAWN_HANDLER(TransportGrub) {
    (void)parent;
    // The prone pose is shown once: a second one would keep the 4.1-s intent, and the fall with
    // it, alive for another 4 s after the first has ended.
    if (intent.type == LIE_PRONE && intent.actions > 0) return;
    const std::int32_t shown = intent.type == LIE_PRONE ? PRONE_ACTION : FLY_ACTION;
    // Adding LOADED selects the same pose with the load: flying 0 becomes 3, prone 1 becomes 4.
    // The load is looked up at each spawn, so a change shows with the next action.
    States()->NewAction(ActionDefinition(shown + (Loaded() ? LOADED : 0)));
}

INTENT_FORCE_HANDLER(TransportGrub) {
    (void)parent;
    const TransportGrubParameters& p = transportGrubParameters;
    auto turnTo = [&](const Position& at, float speed, float angle) {
        SpinToOrientation(Orientation(DirectionTo(at)), speed, p.turnFactor, p.turnLookahead,
                          angle);
    };
    auto pushTo = [&](const Position& at, float speed, float approach) {
        PushToPosition(at, speed, p.flyFactor, p.flyLookahead, approach);
    };
    // This intent and WAIT_NEAR_SPOT steer by fixed spots from the block and carry no thing, so
    // they must be handled before the target test below.
    if (intent.type == HOVERING) {
        pushTo(p.hoverSpot, p.flySpeed - hoverSlowdown, 1.0f);
        turnTo(p.hoverSpot, p.turnSpeed, 0.2f);
        return;
    }
    if (intent.type == WAIT_NEAR_SPOT) {
        // Within 20 of the spot the push stops and only the turning goes on, so waiting grubs need
        // not crowd onto one point.
        if (!IsInRange(20.0f, p.waitSpot)) pushTo(p.waitSpot, p.flySpeed, 10.0f);
        turnTo(p.waitSpot, p.turnSpeed, 0.25f);
        return;
    }
    if (intent.type == LIE_PRONE) return;
    const Smart<Thing>& target = intent.args.thing;
    // Tested on every call, since the thing may vanish while the intent runs; the grub then gets
    // neither push nor turn from here.
    if (!target.IsValid()) return;
    Thing& t = *target.Get();
    switch (intent.type) {
    case FLY_AT_THING:
        pushTo(t.GetPosition(), p.wanderSpeed, 10.0f);
        turnTo(t.GetPosition(), p.turnSpeed, 0.25f);
        break;
    case FLY_AT_DOOR:
        pushTo(t.GetPosition(), p.flySpeed, 10.0f);
        turnTo(t.GetPosition(), p.turnSpeed, 0.25f);
        break;
    case BEFORE_DOOR:
        pushTo(t.AheadBy(40.0f), 0.5f * p.flySpeed, 1.0f);
        turnTo(t.GetPosition(), 1.0f, 0.2f);
        break;
    case PUSH_INTO_DOOR:
        pushTo(t.GetPosition(), 2.0f * p.flySpeed, 1.0f);
        turnTo(t.GetPosition(), 1.0f, 0.2f);
        break;
    case GIVE_WAY:
        // Aims 80 ahead of the door, twice as far out as the queueing point at 40, while still
        // facing the door, which clears the way for the grub that claimed it.
        pushTo(t.AheadBy(80.0f), 2.0f * p.flySpeed, 1.0f);
        turnTo(t.GetPosition(), 1.0f, 0.2f);
        break;
    default:
        Fatal("Unhandled intent in INTENT_FORCE_HANDLER(TransportGrub)");
    }
}

BUMP_HANDLER(TransportGrub) {
    const ClassID& c = bump.otherClass;
    const bool loaded = Loaded();
    const std::int32_t previous = PreviousMotive();
    if (IsHit(c)) {
        TakeHit();
    } else if (c == TRANSPORT_GRUB_DAD_ZONE_CLASS_ID && !loaded) {
        // The signal must be up before the motive ends, or the global spawn handler would send the
        // grub back to hovering.
        states.RaiseSignal(0, StateArgs());
        if (Thing* director = NewestDirector())
            director->SendMail(this, DIRECTOR_GRUB_LOADED, StateArgs(), 0.0f);
        if (Thing* door = NewestNidDoor())
            door->SendMail(this, NID_DOOR_GRUB_LOADED, StateArgs(), 0.0f);
        states.EndMotive();
    } else if (c != TOLVEK_CLASS_ID && c != TRANSPORT_GRUB_CLASS_ID &&
               c != NID_DOOR_ZONE_CLASS_ID && c != NID_DOOR_CLASS_ID) {
        // Takes in rooms and other obstacles, and also the dad zone when the grub is already
        // loaded. A falling grub ignores them, so its fall is not replaced by a wander.
        if (previous != FALL) states.ZapMotive(motives[WANDER]);
    } else if (c == NID_DOOR_CLASS_ID && loaded && previous != QUEUE) {
        // Only the first touch starts the queue. Once queueing, a touch of the door drops to the
        // last branch and merely shows the bumped pose, so the push into the door goes on.
        force += orientation.forward.Opposite() * KNOCK_BACK;
        states.ZapMotive(motives[QUEUE]);
    } else if (c == TRANSPORT_GRUB_CLASS_ID && loaded && previous == QUEUE) {
        if (bump.other.IsValid()) {
            // Both grubs of a meeting may run this in turn. Grub A finds B's signal 1 lowered and
            // raises its own; B then finds A's raised, gives way and lowers its own, so one claim
            // is left.
            if (!bump.other.Get()->TestSignal(1)) {
                states.RaiseSignal(1, StateArgs());
            } else {
                states.ZapIntent(INTENTS[GIVE_WAY], Naming(NewestNidDoor()));
                states.LowerSignal(1);
            }
        }
    } else {
        // Left for this branch are the hero, the door zone, and touches of the door or another
        // grub that the branches above did not take. The motive stays as it is; only the action is
        // replaced.
        states.ZapAction(ActionDefinition(BUMPED_ACTION + (loaded ? LOADED : 0)));
    }
    // Stands outside the chain because the hero's touch has also gone through the last branch.
    // Ending the wander lets the global spawn handler choose again by load and door.
    if (c == TOLVEK_CLASS_ID) {
        if (previous == WANDER) states.EndMotive();
        PlaySpacialSound(Assets().bump, false, 1.0f);
    }
}
