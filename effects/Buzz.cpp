#include "effects/Buzz.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/AnimatedSprite.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

#include <memory>

BuzzParameters buzzParameters{};

namespace {

struct BuzzAssets {
    RenderImage image{34, "PowerUps", "buzz", 64, 64, 8, 1};
    SpacialSound release{34, "PowerUps", "zgs_release02", VolumeSlot{41}};
};

BuzzAssets& Assets() {
    static BuzzAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// What the block sizes and times.
struct TunedAssets {
    explicit TunedAssets(const BuzzParameters& p)
        : sprite(34, "BUZZ", Assets().image, p.buzzDecalSize, 1), proxy(34, p.buzzRadius),
          floating(0, p.buzzLifetime),
          turn(0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION) {}
    AnimatedSprite sprite;
    SphereProxy proxy;
    IntentState floating;
    ActionState turn;
};

std::unique_ptr<TunedAssets> tuned;

TunedAssets& Tuned() {
    if (!tuned) FatalError("Buzz made before its parameter block was loaded");
    return *tuned;
}

} // namespace

void LoadBuzzParameters() {
    LoadControlFile("buzz", &buzzParameters, sizeof buzzParameters);
    if (!tuned) tuned = std::make_unique<TunedAssets>(buzzParameters);
    // The lifetime follows the block each time it is read.
    tuned->floating = IntentState(0, buzzParameters.buzzLifetime);
}

RenderImage& Buzz::Image() {
    return Assets().image;
}

SpacialSound& Buzz::ReleaseSound() {
    return Assets().release;
}

AnimatedSprite& Buzz::Sprite() {
    return Tuned().sprite;
}

SphereProxy& Buzz::Proxy() {
    return Tuned().proxy;
}

const IntentState& Buzz::FloatIntent() {
    return Tuned().floating;
}

const ActionState& Buzz::GlowAction() {
    return Tuned().turn;
}

Buzz::Buzz(const Position& where, const Direction& launch) {
    UseBaseModelAndProxy(Sprite().model, Proxy());
    Place(where, Orientation(NORTH));
    SetVelocity(launch * buzzParameters.buzzLaunchSpeed + UP * buzzParameters.buzzLift, NULLVECTOR);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    PlaySpacialSound(ReleaseSound(), false, 1.0f);
    States()->NewIntent(FloatIntent());
    SetItemClass(BUZZ_CLASS_ID, HandlerFlagsOf<Buzz>());
    EndConstruction();
}

BUMP_HANDLER(Buzz) {
    (void)bump;
    states.DeleteMe();
}

INTENT_SPAWN_HANDLER(Buzz) {
    (void)intent;
    (void)parent;
    States()->NewAction(GlowAction());
}

INTENT_FORCE_HANDLER(Buzz) {
    (void)intent;
    (void)parent;
    force += UP * buzzParameters.buzzLift;
}
