/*
 * Offers the cheese to the hero who touches a trap, or snaps at him. A trap changes mode by
 * building its successor in the same place and deleting itself, with signal 0 carried over as the
 * constructor's cheese argument. A bump on an open trap leads to an offer or to Snap; the snapping
 * successor pushes the hero as its action begins, and when its intent ends the motive and intent
 * handlers turn it into a closed trap.
 */
#include "level/MouseTrap.h"

#include "audio/sound/MonoSound.h"
#include "characters/Tolvek.h"
#include "data/collision/FixedProxy.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "render/images/TextureSet.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "render/models/NullAnimation.h"
#include "render/models/SimpleModel.h"
#include "robobugs/BuckyBug.h"
#include "rooms/SharedAssets.h"
#include "world/groups/Letters.h"

// Zero until LoadMouseTrapParameters has run; with takeSpeed 0 no speed is below it, so an open
// trap would snap at every hero.
MouseTrapParameters mouseTrapParameters{};

namespace {

constexpr int GROUP = 15;
constexpr const char* DIRECTORY = "Props";

// Members are built in declaration order: the set before the models that take its address, the
// models before their animations, the animations before the actions that point at them.
struct TrapAssets {
    TextureSet set{GROUP, &SharedTexture("CHEESE")};
    SimpleModel model{GROUP, DIRECTORY, "moustrap", &set};
    FullModel snapModel{GROUP, DIRECTORY, "moustrap", &set};
    FixedProxy open{GROUP, DIRECTORY, "Moustrap_proxy_open"};
    FixedProxy closed{GROUP, DIRECTORY, "Moustrap_proxy_close"};
    NullAnimation still{GROUP, &model, 1.0f};
    FullAnimation close{GROUP, &snapModel, "TrapClose", 15};
    MonoSound click{GROUP, DIRECTORY, "Mousclose", VolumeSlot{61}};
    // Indexed by the action constants, so the order must follow them. The two still actions differ
    // only in type, by which BumpHandler tells an open trap from a closed one.
    const ActionState actions[3] = {
        ActionState(0, &still, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(1, &still, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(2, &close, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION),
    };
};

TrapAssets& Assets() {
    static TrapAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);
// The snap's intent lasts as long as its action: an intent is not ended under a running action.
const IntentState INTENTS[2] = {IntentState(0, 0.0f), IntentState(1, 0.01f)};

} // namespace

void LoadMouseTrapParameters() {
    LoadControlFile("mousetrap", &mouseTrapParameters, sizeof mouseTrapParameters);
}

SimpleModel& MouseTrap::Model() {
    return Assets().model;
}

FullModel& MouseTrap::SnapModel() {
    return Assets().snapModel;
}

MonoSound& MouseTrap::Click() {
    return Assets().click;
}

const ActionState& MouseTrap::ActionDefinition(std::int32_t index) {
    return Assets().actions[index];
}

MouseTrap::MouseTrap(const Position& where, const Orientation& facing, std::int32_t mode,
                     bool cheese) {
    TrapAssets& assets = Assets();
    States()->NewMotive(MOTIVE);
    switch (mode) {
    case OPEN:
        UseBaseModelAndProxy(assets.model, assets.open);
        States()->NewIntent(INTENTS[0]);
        States()->NewAction(assets.actions[OPEN_ACTION]);
        SetVisual(OPEN_JAW, true);
        SetVisual(CLOSED_JAW, false);
        SetVisual(CHEESE, cheese);
        break;
    case CLOSED:
        UseBaseModelAndProxy(assets.model, assets.closed);
        States()->NewIntent(INTENTS[0]);
        States()->NewAction(assets.actions[CLOSED_ACTION]);
        SetVisual(OPEN_JAW, false);
        SetVisual(CLOSED_JAW, true);
        SetVisual(CHEESE, cheese);
        break;
    case SNAPPING:
        // The snap keeps the open proxy until the closed trap takes over. It sets no visuals here,
        // as ActionDrawHandler picks the full model's subframes.
        UseBaseModelAndProxy(assets.snapModel, assets.open);
        States()->NewIntent(INTENTS[1]);
        States()->NewAction(assets.actions[SNAP_ACTION]);
        PlaySound(assets.click, false, 1.0f);
        break;
    default:
        FatalError("Bad initial mode passed to MouseTrap constructor");
    }
    // HasCheese reads this signal, not the visual, so the next trap inherits the cheese from here.
    if (cheese) States()->RaiseSignal(0, StateArgs());
    Place(where, facing);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    SetItemClass(MOUSE_TRAP_CLASS_ID, HandlerFlagsOf<MouseTrap>());
    EndConstruction();
}

bool MouseTrap::HasCheese() const {
    return TestSignal(0);
}

// Reached when the constructor's intent has ended. For a snapping trap that is after the jaw's
// animation, and intent 0 then leads to the closed trap.
MOTIVE_SPAWN_HANDLER(MouseTrap) {
    (void)motive;
    States()->NewIntent(INTENTS[0]);
}

INTENT_SPAWN_HANDLER(MouseTrap) {
    (void)parent;
    // Intent 0 is legal here only after the snap and intent 1 only before it, so one trap cannot
    // snap twice.
    const std::int32_t last = States()->PreviousAction().type;
    switch (intent.type) {
    case 0:
        // The snap is over: a closed trap with the same cheese.
        if (last != SNAP_ACTION) FatalError("MouseTrap in illegal state");
        new MouseTrap(GetPosition(), GetOrientation(), CLOSED, HasCheese());
        States()->DeleteMe();
        break;
    case 1:
        if (last == SNAP_ACTION) FatalError("MouseTrap in illegal state");
        States()->NewAction(Assets().actions[SNAP_ACTION]);
        break;
    default:
        FatalError("MouseTrap in illegal state");
    }
}

ACTION_BEGIN_HANDLER(MouseTrap) {
    (void)parent;
    if (action.type != SNAP_ACTION) return;
    // The push is given once, as the snap begins, and points from the trap to the hero; with no
    // hero in the current scene the trap closes without it.
    Thing* hero = Tolvek::Instances().TailIn(CurrentSceneIndex());
    if (!hero) return;
    if (MovingThing* mover = hero->AsMovingThing())
        mover->impulse += DirectionTo(hero) * mouseTrapParameters.snapPush;
}

ACTION_DRAW_HANDLER(MouseTrap) {
    (void)parent;
    if (action.type != SNAP_ACTION) return;
    SelectSubvisual(JAW_SUBFRAME, 0);
    // Read again at each draw, so a cheese taken during the snap disappears.
    SetSubframeVisibility(CHEESE_SUBFRAME, HasCheese());
}

void MouseTrap::OfferCheese(Thing& hero) {
    // An offer leaves the signal raised: the cheese goes when the hero's answer reaches
    // MailHandler, so further touches repeat the offer.
    if (HasCheese()) hero.SendMail(this, HERO_OFFERED_CHEESE, StateArgs(), 0.0f);
}

void MouseTrap::Snap() {
    new MouseTrap(GetPosition(), GetOrientation(), SNAPPING, HasCheese());
    States()->DeleteMe();
}

BUMP_HANDLER(MouseTrap) {
    // A trap that has snapped is gone, whatever else its queue holds.
    if (states.DeleteRequested()) return;
    if (bump.otherClass != TOLVEK_CLASS_ID || !bump.other.IsValid()) return;
    Thing& hero = *bump.other.Get();
    const MovingThing* mover = hero.AsMovingThing();
    // A hero that is no MovingThing counts as fast.
    const bool slow = mover && mover->Velocity().Length() < mouseTrapParameters.takeSpeed;
    // Measured from the trap's backward axis: with behindAngle 0.5, a hero 0.3 off that axis is
    // behind, one at exactly 0.5 is not.
    const bool behind = AngleBetween(DirectionTo(&hero), GetOrientation().forward.Opposite()) <
                        mouseTrapParameters.behindAngle;
    switch (States()->PreviousAction().type) {
    case OPEN_ACTION:
        if (slow && behind) {
            OfferCheese(hero);
        } else {
            if (behind) hero.SendMail(this, HERO_TRAP_SNAPPED, StateArgs(), 0.0f);
            Snap();
        }
        break;
    case CLOSED_ACTION:
        OfferCheese(hero);
        break;
    default:
        // Snapping, or not yet settled into a state.
        break;
    }
}

MAIL_HANDLER(MouseTrap) {
    if (letter.code != MOUSE_TRAP_CHEESE_TAKEN) FatalError("Mousetrap received undefined mail");
    // Two takes of one cheese can reach a trap (the hero's answer to two offers from one tick,
    // or the hero and the cheat): the second finds it gone and is ignored.
    if (!HasCheese()) return;
    states.LowerSignal(0);
    if (guard.IsValid()) {
        // Only an intermediate bucky bug is ever sent to a trap; anything else is fatal here.
        const Smart<IntermediateBuckyBug> bug(guard);
        bug.ThingPart()->SendMail(this, BUCKY_BUG_CHOOSE_AGAIN, StateArgs(), 0.0f);
    }
    // A snapping trap needs no change here, because its draw handler follows the signal.
    if (states.PreviousAction().type != SNAP_ACTION) SetVisual(CHEESE, false);
}
