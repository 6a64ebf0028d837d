#include "effects/Shrapnel.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"

namespace {

struct ShrapnelAssets {
    SimpleModel models[3] = {
        {5, "Primitives", "shrap1"}, {5, "Primitives", "shrap2"}, {5, "Primitives", "shrap3"}};
};

ShrapnelAssets& Assets() {
    static ShrapnelAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const IntentState LIFETIMES[3] = {IntentState(0, 2.6f), IntentState(1, 2.2f), IntentState(2, 2.9f)};

// Shared by every fragment: one draws the model, one the lifetime.
IntegerEngine& ModelDraw() {
    static IntegerEngine draw(0, 2, 0.0f, 0);
    return draw;
}
IntegerEngine& LifetimeDraw() {
    static IntegerEngine draw(0, 2, 0.0f, 0);
    return draw;
}

} // namespace

SimpleModel& Shrapnel::Model(int index) {
    return Assets().models[index];
}

const IntentState& Shrapnel::Lifetime(int index) {
    return LIFETIMES[index];
}

Shrapnel::Shrapnel(const Position& where, const Vector& velocity, std::int32_t visualIndex) {
    UseBaseModel(Model(ModelDraw().Value()));
    SelectVisual(static_cast<unsigned>(visualIndex));
    // Two independent directions, kept as they are: the fragment is skewed at random.
    const Direction forward(0u);
    const Direction up(0u);
    Place(where, Orientation(forward, up));
    const Direction scatter(0u);
    const Direction tumble(0u);
    SetVelocity(velocity + scatter * velocity.SquaredLength(), tumble * 10.0f);
    SetFallAcceleration(20.0f);
    States()->NewIntent(Lifetime(LifetimeDraw().Value()));
    SetItemClass(SHRAPNEL_CLASS_ID, HandlerFlagsOf<Shrapnel>());
    EndConstruction();
}
