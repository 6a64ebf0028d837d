/*
 * Shows the brief flash of a shield where it was touched. The constructor gives it a model but no
 * proxy, sets it at the given place and facing, and lets one timed intent end it.
 */
#include "effects/StaticShield.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"

namespace {

struct StaticShieldAssets {
    RenderImage image{13, "Primitives", "shield", 64, 64, 8, 1};
    Texture texture{13, "SHIELD", &image, 10.0f, 1, 2};
    TextureSet set{13, &texture};
    SimpleModel model{13, "Primitives", "shield", &set};
};

StaticShieldAssets& Assets() {
    static StaticShieldAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// The intent's duration is the whole life of the flash; nothing else here ends it.
const IntentState FLASH(0, 0.2f);

} // namespace

SimpleModel& StaticShield::Model() {
    return Assets().model;
}

const IntentState& StaticShield::Lifetime() {
    return FLASH;
}

StaticShield::StaticShield(const Position& where, const Orientation& facing) {
    UseBaseModel(Model());
    Place(where, facing);
    // There is no velocity, just a spin about forward: 5 radians per second for 0.2 s turns the
    // disc by 1 radian, about 57 degrees.
    SetVelocity(NULLVECTOR, facing.forward * 5.0f);
    States()->NewIntent(FLASH);
    SetItemClass(STATIC_SHIELD_CLASS_ID, HandlerFlagsOf<StaticShield>());
    EndConstruction();
}
