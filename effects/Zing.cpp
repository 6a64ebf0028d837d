#include "effects/Zing.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/AnimatedSprite.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

#include <memory>

ZingParameters zingParameters{};

namespace {

struct ZingAssets {
    RenderImage image{35, "PowerUps", "zing", 32, 32, 8, 10};
    SpacialSound release{35, "PowerUps", "zgs_rlse04", VolumeSlot{91}};
};

ZingAssets& Assets() {
    static ZingAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// What the block sizes and times.
struct TunedAssets {
    explicit TunedAssets(const ZingParameters& p)
        : sprite(35, "ZING", Assets().image, p.decalSize, 10), proxy(35, p.radius),
          floating(0, p.lifetime),
          turn(0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION) {}
    AnimatedSprite sprite;
    SphereProxy proxy;
    IntentState floating;
    ActionState turn;
};

std::unique_ptr<TunedAssets> tuned;

TunedAssets& Tuned() {
    if (!tuned) FatalError("Zing made before its parameter block was loaded");
    return *tuned;
}

} // namespace

void LoadZingParameters() {
    LoadControlFile("zing", &zingParameters, sizeof zingParameters);
    if (!tuned) tuned = std::make_unique<TunedAssets>(zingParameters);
    // The lifetime follows the block each time it is read.
    tuned->floating = IntentState(0, zingParameters.lifetime);
}

RenderImage& Zing::Image() {
    return Assets().image;
}

SpacialSound& Zing::ReleaseSound() {
    return Assets().release;
}

AnimatedSprite& Zing::Sprite() {
    return Tuned().sprite;
}

TextureAnimation& Zing::ZingTurn() {
    return Tuned().sprite.animation;
}

SphereProxy& Zing::Proxy() {
    return Tuned().proxy;
}

const IntentState& Zing::FloatIntent() {
    return Tuned().floating;
}

const ActionState& Zing::TurnAction() {
    return Tuned().turn;
}

Zing::Zing(const Position& where, const Direction& launch) {
    UseBaseModelAndProxy(Sprite().model, Proxy());
    Place(where, Orientation(NORTH));
    SetVelocity(launch * zingParameters.launchSpeed + UP * zingParameters.rise, NULLVECTOR);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    PlaySpacialSound(ReleaseSound(), false, 1.0f);
    States()->NewIntent(FloatIntent());
    SetItemClass(ZING_CLASS_ID, HandlerFlagsOf<Zing>());
    EndConstruction();
}

BUMP_HANDLER(Zing) {
    (void)bump;
    states.DeleteMe();
}

INTENT_SPAWN_HANDLER(Zing) {
    (void)intent;
    (void)parent;
    States()->NewAction(TurnAction());
}

INTENT_FORCE_HANDLER(Zing) {
    (void)intent;
    (void)parent;
    force += UP * zingParameters.rise;
}
