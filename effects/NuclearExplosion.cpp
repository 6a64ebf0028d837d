#include "effects/NuclearExplosion.h"

#include "effects/AnimatedSprite.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

namespace {

// Its texture bears the explosion's name, but is a texture of its own.
struct NuclearAssets {
    RenderImage image{16, "Primitives", "nuclear", 64, 64, 8, 8};
    AnimatedSprite sprite{16, "EXPLODE", image, 20.0f, 8};
    ActionState flash{0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION};
};

NuclearAssets& Assets() {
    static NuclearAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

} // namespace

AnimatedSprite& NuclearExplosion::Sprite() {
    return Assets().sprite;
}

const ActionState& NuclearExplosion::FlashAction() {
    return Assets().flash;
}

NuclearExplosion::NuclearExplosion(const Position& where) {
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    States()->NewAction(FlashAction());
    SetItemClass(NUCLEAR_EXPLOSION_CLASS_ID, HandlerFlagsOf<NuclearExplosion>());
    EndConstruction();
}
