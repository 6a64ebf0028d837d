/*
 * Runs a two-state button tied to the newest bug shield of the current scene. The parameter block
 * must be loaded first, since it gives the radius of the collision sphere all the buttons share.
 * The constructor sets one intent, whose spawn picks the first action; later letters replace that
 * action. The work is done when an action begins: it makes or drops the doable ball, mails the
 * shield and swaps the looks.
 */
#include "level/ShieldButton.h"

#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/BugShield.h"
#include "framework/core/FatalError.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/NullAnimation.h"
#include "render/models/SimpleModel.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"

ShieldButtonParameters shieldButtonParameters{};

namespace {

constexpr int GROUP = 13;
constexpr const char* DIRECTORY = "Props";

// The members are built in this order and each takes the address of an earlier one: image,
// texture, set, model, animation, actions. Moving one up would hand out an object not yet built.
struct ButtonAssets {
    RenderImage signImage{GROUP, DIRECTORY, "BT_SIGN", 64, 64, 8, 1};
    Texture sign{GROUP, "BT_SIGN", &signImage, 1.0f, 0, 2};
    TextureSet set{GROUP, &SharedTexture("LR_VGRD2"), &sign};
    SimpleModel model{GROUP, DIRECTORY, "BTTN", &set};
    NullAnimation still{GROUP, &model, 1.0f};
    const ActionState actions[2] = {
        ActionState(0, &still, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(1, &still, 1.0f, PLAY_FORWARD, 1, 0.0f),
    };
};

ButtonAssets& Assets() {
    static ButtonAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

std::unique_ptr<SphereProxy> sphere;

const IntentState INTENT(0, 0.0f);

Thing* NewestShield() {
    return BugShield::Instances().TailIn(CurrentSceneIndex());
}

} // namespace

void LoadShieldButtonParameters() {
    LoadControlFile("shieldButton", &shieldButtonParameters, sizeof shieldButtonParameters);
    // A second load rereads the block but keeps the first sphere, so a changed sphereRadius has no
    // effect on collisions.
    if (!sphere) sphere = std::make_unique<SphereProxy>(GROUP, shieldButtonParameters.sphereRadius);
}

SimpleModel& ShieldButton::Model() {
    return Assets().model;
}

SphereProxy& ShieldButton::Proxy() {
    if (!sphere) FatalError("ShieldButton made before its parameter block was loaded");
    return *sphere;
}

ShieldButton::ShieldButton(const Position& where, const Orientation& facing) {
    UseBaseModelAndProxy(Assets().model, Proxy());
    Place(where, facing);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, false);
    // No motive: the intent carries it.
    States()->NewIntent(INTENT);
    SetItemClass(SHIELD_BUTTON_CLASS_ID, HandlerFlagsOf<ShieldButton>());
    EndConstruction();
}

ShieldButton::~ShieldButton() = default;

INTENT_SPAWN_HANDLER(ShieldButton) {
    (void)intent;
    (void)parent;
    // The choice rests on the scene alone: with a shield up the button arms, without one it starts
    // pressed.
    States()->NewAction(Assets().actions[NewestShield() ? ARMED : PRESSED]);
}

MAIL_HANDLER(ShieldButton) {
    switch (letter.code) {
    case FIXED_PROP_PUNCHED:
        states.ZapAction(Assets().actions[PRESSED]);
        break;
    case SHIELD_BUTTON_ARM:
        states.ZapAction(Assets().actions[ARMED]);
        break;
    default:
        break;
    }
}

ACTION_BEGIN_HANDLER(ShieldButton) {
    (void)parent;
    switch (action.type) {
    case ARMED:
        // Arming an armed button keeps the ball it has.
        if (!doable)
            doable = std::make_unique<DoMe>(
                SphereVolume(Position(), shieldButtonParameters.doMeRadius), this);
        SetVisual(ARMED_LOOK, true);
        SetVisual(PRESSED_LOOK, false);
        break;
    case PRESSED:
        doable.reset();
        // A button that spawns pressed because no shield is up also comes through here; it finds
        // none and sends nothing.
        if (Thing* shield = NewestShield())
            shield->SendMail(this, BUG_SHIELD_POWER_DOWN, StateArgs(), 0.0f);
        SetVisual(ARMED_LOOK, false);
        SetVisual(PRESSED_LOOK, true);
        break;
    default:
        FatalError("ShiledButton in illegal state");
    }
}
