/*
 * Builds three kinds of food from one collision sphere and one sprite per kind, and picks the
 * picture those sprites show. LoadFoodParameters must run before the first food is made, since the
 * constructors fetch the sphere through Proxy. AnimateTextures works on the shared sprites and not
 * on single foods, so its cost does not grow with their number.
 */
#include "effects/Food.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/AnimatedSprite.h"
#include "framework/core/FatalError.h"
#include "framework/time/FrameTiming.h"
#include "render/images/RenderImage.h"

#include <cmath>
#include <memory>

FoodParameters foodParameters{};

namespace {

struct FoodKindAssets {
    FoodKindAssets(int group, const char* name, int frames)
        : image(group, "PowerUps", name, 32, 32, 8, frames),
          sprite(group, name, image, 2.0f, frames) {}
    // The image must stay declared before the sprite, which is built from it.
    RenderImage image;
    AnimatedSprite sprite;
};

struct FoodAssets {
    // Indexed by Food::Kind, so the entries must keep the enum's order: NUT, CERTS, MNM.
    FoodKindAssets kinds[3] = {{38, "NUT", 6}, {39, "CERTS", 5}, {40, "MNM", 5}};
};

FoodAssets& Assets() {
    static FoodAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

std::unique_ptr<SphereProxy> sphere;

} // namespace

void LoadFoodParameters() {
    LoadControlFile("food", &foodParameters, sizeof foodParameters);
    // A repeated load reads the block again but keeps the existing sphere, so references already
    // handed out by Proxy stay valid.
    if (!sphere) sphere = std::make_unique<SphereProxy>(6, foodParameters.radius);
}

AnimatedSprite& Food::Sprite(Kind kind) {
    return Assets().kinds[kind].sprite;
}

SphereProxy& Food::Proxy() {
    if (!sphere) FatalError("Food made before its parameter block was loaded");
    return *sphere;
}

// Scales the place within the cycle to a step, rounding down. With 6 steps and a cycle of 750 ms,
// a clock of 1450 gives phase 700 and 6 * 700 / 750 = 5. The cycle is the divisor and must not be
// 0.
unsigned Food::StepAt(int clockMs, unsigned n, int cycleMs) {
    const long long phase = clockMs % cycleMs;
    auto step = static_cast<unsigned>(static_cast<long long>(n) * phase / cycleMs);
    // From a clock of 0 or later the quotient is already below n. A negative quotient wraps to a
    // huge unsigned number and ends up as the last step.
    return step >= n ? n - 1 : step;
}

void Food::AnimateTextures() {
    for (Kind kind : {MNM, NUT, CERTS}) {
        TextureAnimation& animation = Sprite(kind).animation;
        if (!animation.IsLoaded()) continue;
        const unsigned n = animation.Steps();
        // Rounds to the nearest millisecond, so a length stored a hair under 0.75 s gives 750 and
        // not 749.
        const int cycleMs = static_cast<int>(std::lround(animation.Length() * 1000.0f));
        animation.AnimateTexture(StepAt(gameClock.Milliseconds(), n, cycleMs));
    }
}

namespace {

void Build(AllFood& food, Food::Kind kind, const ClassID& id, const Position& where,
           const Orientation& facing) {
    food.UseBaseModelAndProxy(Food::Sprite(kind).model, Food::Proxy());
    food.Place(where, facing);
    food.SetIconClass(id);
    food.EndConstruction();
}

} // namespace

Food1::Food1(const Position& where, const Orientation& facing, float approachOffset)
    : AllFood(approachOffset) {
    Build(*this, Food::NUT, FOOD1_CLASS_ID, where, facing);
}

Food2::Food2(const Position& where) : AllFood(0.0f) {
    Build(*this, Food::CERTS, FOOD2_CLASS_ID, where, Orientation(NORTH));
}

Food3::Food3(const Position& where) : AllFood(0.0f) {
    Build(*this, Food::MNM, FOOD3_CLASS_ID, where, Orientation(NORTH));
}
