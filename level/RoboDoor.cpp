/*
 * Keeps up the number of live robot bugs by releasing one at a time through an animated shutter.
 * The motive picks the idle or the release intent from the kind last chosen, and each run of the
 * intent handler first lets a due decision be taken, then starts the next action, judged by the
 * action before it. The chosen kind is the one thing passed from decision to release. The table of
 * kinds must be filled by the registration step first, because a kind without a maker never counts
 * as short.
 */
#include "level/RoboDoor.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/FixedProxy.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/ActionState.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/IntentState.h"
#include "framework/states/MailInfo.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "level/LevelClasses.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/FullModel.h"
#include "render/models/TextureAnimation.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr int GROUP = 2;
constexpr const char* DIRECTORY = "Props";

// Each member takes the address of one declared above it, and members are built in declaration
// order, so keep the order.
struct DoorAssets {
    RenderImage image{GROUP, DIRECTORY, "ROBODOOR", 16, 16, 8, 4};
    Texture texture{GROUP, "ROBODOOR", &image, 1.0f, false, 0};
    TextureSet set{GROUP, &texture};
    FullModel model{GROUP, DIRECTORY, "ROBODOOR", &set};
    // The shutter: shut, a crack, half open, open.
    TextureAnimation shutter{GROUP, &model, &texture, &image, 4};
    FixedProxy proxy{GROUP, DIRECTORY, "ROBODOOR_PROXY"};
    SpacialSound release{GROUP, DIRECTORY, "robodoor_rel01", VolumeSlot{64}};
    // The place in the array is the action's number, since the lookups index it by OPEN, CLOSE,
    // HOLD_OPEN and HOLD_SHUT. The two movements last as long as their animation, the holds a
    // fixed 2 s and 1 s.
    ActionState actions[4] = {
        ActionState(RoboDoor::OPEN, &shutter, 3.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION),
        ActionState(RoboDoor::CLOSE, &shutter, 3.0f, PLAY_BACKWARD, 1, DURATION_FROM_ANIMATION),
        ActionState(RoboDoor::HOLD_OPEN, &shutter, 1.0f, HOLD_LAST, 1, 2.0f),
        ActionState(RoboDoor::HOLD_SHUT, &shutter, 1.0f, HOLD_FIRST, 1, 1.0f),
    };
};

// Built on the first call, so code running before this file's own start-up still gets finished
// assets.
DoorAssets& Assets() {
    static DoorAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState STAND(0, 0.0f);
const IntentState INTENTS[2] = {IntentState(RoboDoor::RELEASE, 0.01f),
                                IntentState(RoboDoor::IDLE, 2.0f)};

// One engine serves all the doors. Choose sets its range before each draw, so the range given here
// is only a starting value.
IntegerEngine& TieDraw() {
    static IntegerEngine draw(0, 1, 0.0f, 0);
    return draw;
}

// Towards zero, held to the int range (a value that is not a number reads as 0).
std::int32_t Truncated(float v) {
    // Must come first: a NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(v)) return 0;
    // As a float this limit rounds up to 2147483648, so the test catches exactly the values that
    // do not fit; the next float below, 2147483520, still converts.
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The lambdas capture nothing, which lets them become the plain function pointers RoboBugKind
// holds.
template <class Bug>
RoboBugKind KindOf() {
    RoboBugKind kind;
    kind.live = [] { return static_cast<std::int32_t>(Bug::Instances().CountInScene()); };
    kind.make = [](const Position& where, const Orientation& facing,
                   const Vector& velocity) -> Thing* { return new Bug(where, facing, velocity); };
    return kind;
}

} // namespace

std::array<RoboBugKind, 6>& TheRoboBugKinds() {
    static std::array<RoboBugKind, 6> kinds;
    return kinds;
}

// RegisterSceneClasses has already called these three registrations when it comes here, so they
// must bear being called twice. The entries go in choice order, where the easy spitter (2) stands
// before the hard bucky bug (3).
void RegisterRoboDoorClass() {
    RegisterLevelClasses();
    RegisterBuckyBugClasses();
    RegisterAttackSpitterClasses();
    auto& kinds = TheRoboBugKinds();
    kinds[RoboDoor::EASY_BUCKY_BUG] = KindOf<EasyBuckyBug>();
    kinds[RoboDoor::INTERMEDIATE_BUCKY_BUG] = KindOf<IntermediateBuckyBug>();
    kinds[RoboDoor::EASY_ATTACK_SPITTER] = KindOf<EasyAttackSpitter>();
    kinds[RoboDoor::HARD_BUCKY_BUG] = KindOf<HardBuckyBug>();
    kinds[RoboDoor::INTERMEDIATE_ATTACK_SPITTER] = KindOf<IntermediateAttackSpitter>();
    kinds[RoboDoor::HARD_ATTACK_SPITTER] = KindOf<HardAttackSpitter>();
}

const MotiveState& RoboDoor::MotiveDefinition() {
    return STAND;
}

const IntentState& RoboDoor::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "RoboDoor in illegal state", StateFault::TEXT_ALONE);
}

const ActionState& RoboDoor::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "RoboDoor in illegal state", StateFault::TEXT_ALONE);
}

FullModel& RoboDoor::Model() {
    return Assets().model;
}

SpacialSound& RoboDoor::ReleaseSound() {
    return Assets().release;
}

RoboDoor::RoboDoor(const Position& where, const Orientation& facing, std::int32_t easyBucky,
                   std::int32_t intermediateBucky, std::int32_t hardBucky,
                   std::int32_t easySpitter, std::int32_t intermediateSpitter,
                   std::int32_t hardSpitter, float interval, float delay, std::int32_t policy)
    : interval(interval), nextDecision(gameClock.Seconds() + delay), policy(policy) {
    DoorAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.proxy);
    Place(where, facing);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, false);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, false);
    const std::int32_t quotas[6] = {easyBucky,   intermediateBucky,   hardBucky,
                                    easySpitter, intermediateSpitter, hardSpitter};
    // Quotas are cut to 16 bits, so they must stay at or below 32767.
    for (int i = 0; i < 6; ++i)
        quota[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(quotas[i]);
    // No kind is chosen yet, so the first intent is IDLE, and the first release waits for a
    // decision after the delay.
    States()->NewMotive(STAND);
    SetItemClass(ROBO_DOOR_CLASS_ID, HandlerFlagsOf<RoboDoor>());
    EndConstruction();
}

void RoboDoor::SetPlan(const RoboDoorPlan& plan) {
    // The plan lists the quotas in the reverse of the field order.
    for (std::size_t i = 0; i < 6; ++i)
        quota[i] = static_cast<std::int16_t>(plan.quotas[5 - i]);
    interval = plan.interval;
    // Replaces the pending decision time, even one already due. A release in progress goes on.
    nextDecision = gameClock.Seconds() + plan.delay;
}

MAIL_HANDLER(RoboDoor) {
    (void)states;
    // The payload carries the float's bits in an integer slot. The result means something only for
    // the quota and interval letters.
    const float value = std::bit_cast<float>(letter.payload.value);
    switch (letter.code) {
    case ROBO_DOOR_LARGEST_DEFICIT:
    case ROBO_DOOR_LAST_SHORT:
    case ROBO_DOOR_FIRST_SHORT:
        // The code itself becomes the policy, so these three codes have to equal the case numbers
        // in Choose.
        policy = letter.code;
        return;
    case ROBO_DOOR_EASY_BUCKY_BUG_QUOTA:
    case ROBO_DOOR_INTERMEDIATE_BUCKY_BUG_QUOTA:
    case ROBO_DOOR_HARD_BUCKY_BUG_QUOTA:
    case ROBO_DOOR_EASY_ATTACK_SPITTER_QUOTA:
    case ROBO_DOOR_INTERMEDIATE_ATTACK_SPITTER_QUOTA:
    case ROBO_DOOR_HARD_ATTACK_SPITTER_QUOTA:
        // Relies on the six quota codes being consecutive and in field order: the first gives
        // index 0, the last index 5.
        quota[static_cast<std::size_t>(letter.code - ROBO_DOOR_EASY_BUCKY_BUG_QUOTA)] =
            static_cast<std::int16_t>(Truncated(value));
        return;
    case ROBO_DOOR_INTERVAL:
        interval = value;
        nextDecision = gameClock.Seconds() + value;
        return;
    default:
        return;
    }
}

MOTIVE_SPAWN_HANDLER(RoboDoor) {
    (void)motive;
    // A kind chosen while idling waits in chosenKind until this runs, since the idle intent never
    // opens the shutter.
    States()->NewIntent(INTENTS[chosenKind == NONE ? IDLE : RELEASE]);
}

std::array<std::int32_t, 6> RoboDoor::Deficits() const {
    std::array<std::int32_t, 6> deficits{};
    const auto& kinds = TheRoboBugKinds();
    for (std::size_t k = 0; k < 6; ++k) {
        // Kinds run in choice order, quotas in field order: kind 2, the easy spitter, reads quota
        // 3.
        const std::int32_t q = quota[static_cast<std::size_t>(QUOTA_OF_KIND[k])];
        if (q == 0 || !kinds[k].make) continue;
        const std::int32_t live = kinds[k].live ? kinds[k].live() : 0;
        // A surplus counts as 0, never as negative: quota 3 with 1 live gives 2, with 5 live gives
        // 0.
        if (live < q) deficits[k] = q - live;
    }
    return deficits;
}

// With deficits {2, 0, 2, 1, 0, 0}, policy 1 returns kind 3 and policy 2 kind 0. Policy 0 finds
// two kinds tied at 2 and draws 0 or 1.
std::int32_t RoboDoor::Choose(std::int32_t policy, const std::array<std::int32_t, 6>& deficits,
                              std::int32_t current, IntegerEngine& draw) {
    switch (policy) {
    case 0: {
        std::int32_t most = 0;
        for (std::int32_t d : deficits)
            most = std::max(most, d);
        if (most == 0) return NONE;
        std::int32_t tied = 0;
        for (std::int32_t d : deficits)
            if (d == most) ++tied;
        std::int32_t r = 0;
        if (tied > 1) {
            draw.ResetRange(0, tied - 1, 0.0f, 0);
            r = draw.Value();
        }
        // Only tied kinds count r down, because the deficit is tested first. In the example above,
        // r = 1 passes over kind 0 and returns kind 2.
        for (std::int32_t k = 0; k < 6; ++k)
            if (deficits[static_cast<std::size_t>(k)] == most && r-- == 0) return k;
        return NONE;
    }
    case 1:
        for (std::int32_t k = 5; k >= 0; --k)
            if (deficits[static_cast<std::size_t>(k)] > 0) return k;
        return NONE;
    case 2:
        for (std::int32_t k = 0; k < 6; ++k)
            if (deficits[static_cast<std::size_t>(k)] > 0) return k;
        return NONE;
    default:
        return current;
    }
}

void RoboDoor::Decide(float now) {
    if (now < nextDecision) return;
    // Counted from now, not from the time it was due, so missed decisions do not pile up: due at
    // 10.0, taken at 10.4 with interval 5, the next is at 15.4.
    nextDecision = now + interval;
    // May also clear an earlier choice, when no kind is short any more.
    chosenKind = Choose(policy, Deficits(), chosenKind, TieDraw());
}

void RoboDoor::Release() {
    // A decision of this same run may have cleared the kind: nothing comes out then.
    if (chosenKind != NONE) {
        if (chosenKind < 0 || chosenKind > 5)
            FatalError("bad robobug type to generate in robodoor INTENT_SPAWN_HANDLER");
        const RoboBugKind& kind = TheRoboBugKinds()[static_cast<std::size_t>(chosenKind)];
        const Orientation& facing = GetOrientation();
        if (kind.make) {
            // The bug starts at the door's own position, moving along its facing at RELEASE_SPEED.
            kind.make(GetPosition(), facing, facing.forward * RELEASE_SPEED);
            PlaySpacialSound(ReleaseSound(), false, 1.0f);
        }
    }
    // Uses up the choice, so that one decision lets out at most one bug.
    chosenKind = NONE;
    States()->NewAction(Assets().actions[HOLD_OPEN]);
}

INTENT_SPAWN_HANDLER(RoboDoor) {
    (void)parent;
    // Comes before the switch, so Release acts on the newest choice.
    Decide(gameClock.Seconds());
    switch (intent.type) {
    case IDLE:
        States()->NewAction(Assets().actions[HOLD_SHUT]);
        return;
    case RELEASE:
        // The previous action is the only record of progress: HOLD_SHUT leads to OPEN, OPEN to the
        // release and HOLD_OPEN, HOLD_OPEN to CLOSE.
        switch (States()->PreviousAction().type) {
        case HOLD_SHUT:
            States()->NewAction(Assets().actions[OPEN]);
            return;
        case OPEN:
            Release();
            return;
        case HOLD_OPEN:
            States()->NewAction(Assets().actions[CLOSE]);
            return;
        // Starting no action here is what ends the release sequence.
        case CLOSE:
            return;
        default:
            FatalError("RoboDoor in illegal state");
        }
    default:
        FatalError("RoboDoor in illegal state");
    }
}
