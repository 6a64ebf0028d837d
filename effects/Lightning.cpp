/*
 * Shows a short-lived spinning rod whose whole behaviour is set in the constructor. It overrides
 * no handlers: the timed intent alone bounds its life.
 */
#include "effects/Lightning.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"

namespace {

struct LightningAssets {
    SimpleModel model{5, "Primitives", "zap"};
};

LightningAssets& Assets() {
    static LightningAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const IntentState FLASH(0, 0.1f);

} // namespace

SimpleModel& Lightning::Model() {
    return Assets().model;
}

const IntentState& Lightning::Lifetime() {
    return FLASH;
}

Lightning::Lightning(const Position& where, const Orientation& facing) {
    UseBaseModel(Model());
    Place(where, facing);
    // The linear velocity is zero and the spin axis is the rod's own forward direction, so it
    // turns without moving or tilting out of the bolt's line.
    SetVelocity(NULLVECTOR, facing.forward * 50.0f);
    States()->NewIntent(FLASH);
    SetItemClass(LIGHTNING_CLASS_ID, HandlerFlagsOf<Lightning>());
    EndConstruction();
}
