/*
 * Places a still model with a null collision proxy and a single motive, sharing one set of assets
 * among all the cans.
 */
#include "level/SprayCan.h"

#include "data/collision/NullProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"

namespace {

constexpr int GROUP = 15;

struct CanAssets {
    SimpleModel model{GROUP, "Props", "MO_CAN"};
    NullProxy proxy{GROUP};
};

CanAssets& Assets() {
    static CanAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);

} // namespace

SimpleModel& SprayCan::Model() {
    return Assets().model;
}

SprayCan::SprayCan(const Position& where, const Orientation& facing) {
    UseBaseModelAndProxy(Assets().model, Assets().proxy);
    Place(where, facing);
    States()->NewMotive(MOTIVE);
    // The handler flags are 0 because the class overrides no handler; one added later needs
    // HandlerFlagsOf here, as the other props have.
    SetItemClass(SPRAY_CAN_CLASS_ID, 0);
    EndConstruction();
}
