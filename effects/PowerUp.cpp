/*
 * Implements both power-ups as one template over their parameter blocks. A constant row per block
 * names its assets, Assets builds those that don't depend on the block, and Tuned holds those that
 * do. LoadParameters must run for a block before its first power-up is made, because the
 * constructor takes its model, sphere and intent from Tuned. After that the float intent drives
 * the object: it starts the animation and adds the lift until it runs out or a bump deletes the
 * object.
 */
#include "effects/PowerUp.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/AnimatedSprite.h"
#include "effects/Buzz.h"
#include "effects/Zing.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

#include <bit>
#include <memory>
#include <type_traits>

namespace {

// What tells one power-up from another besides its block.
template <class Block>
struct PowerUpLook {
    const ClassID* id;
    Block* block;
    const char* name;      // the class's, in the fatal text
    const char* blockName; // the parameter block's file
    int group;             // the data group of its assets
    const char* picture;   // in "PowerUps", square
    int pictureSize;       // its width and height
    int pictures;          // how many, shown one after the other
    const char* texture;   // the sprite's texture
    const char* release;   // the release sound, in "PowerUps"
    int releaseVolume;     // its slot in the table of volumes
};

constexpr PowerUpLook<ZingParameters> ZING = {
    &ZING_CLASS_ID, &zingParameters, "Zing", "zing", 35, "zing", 32, 10, "ZING", "zgs_rlse04", 91};
constexpr PowerUpLook<BuzzParameters> BUZZ = {
    &BUZZ_CLASS_ID, &buzzParameters, "Buzz", "buzz", 34, "buzz", 64, 1,
    "BUZZ",         "zgs_release02", 41};

// Any block but Zing's falls to the Buzz row. The return type carries the block, so a third block
// type fails to compile here until it has its own branch.
template <class Block>
constexpr const PowerUpLook<Block>& Look() {
    // The bit_cast in Tuning needs equal sizes. The order of the fields matters as much, because
    // they are matched by place and not by name.
    static_assert(sizeof(Block) == sizeof(PowerUpTuning));
    if constexpr (std::is_same_v<Block, ZingParameters>)
        return ZING;
    else
        return BUZZ;
}

template <class Block>
PowerUpTuning Tuning() {
    // Copies the live block at every call, so launch speed and lift follow a reload at once, even
    // for power-ups already in flight.
    return std::bit_cast<PowerUpTuning>(*Look<Block>().block);
}

template <class Block>
struct PowerUpAssets {
    static constexpr const PowerUpLook<Block>& LOOK = Look<Block>();
    RenderImage image{LOOK.group,       "PowerUps", LOOK.picture, LOOK.pictureSize,
                      LOOK.pictureSize, 8,          LOOK.pictures};
    SpacialSound release{LOOK.group, "PowerUps", LOOK.release, VolumeSlot{LOOK.releaseVolume}};
};

template <class Block>
PowerUpAssets<Block>& Assets() {
    static PowerUpAssets<Block> assets;
    return assets;
}

// What the block sizes and times.
template <class Block>
struct TunedAssets {
    static constexpr const PowerUpLook<Block>& LOOK = Look<Block>();
    // Members are built in the order they are declared, not as listed here. The sprite must stay
    // declared before spin, which keeps the address of its animation.
    explicit TunedAssets(const PowerUpTuning& p)
        : sprite(LOOK.group, LOOK.texture, Assets<Block>().image, p.decalSize, LOOK.pictures),
          proxy(LOOK.group, p.radius), floating(0, p.lifetime),
          spin(0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION) {}
    AnimatedSprite sprite;
    SphereProxy proxy;
    IntentState floating;
    ActionState spin;
};

// One slot for each block type, empty until LoadParameters fills it; Tuned turns an empty slot
// into a fatal error that names the class.
template <class Block>
std::unique_ptr<TunedAssets<Block>>& TunedSlot() {
    static std::unique_ptr<TunedAssets<Block>> tuned;
    return tuned;
}

template <class Block>
TunedAssets<Block>& Tuned() {
    if (!TunedSlot<Block>())
        Fatal(Look<Block>().name, " made before its parameter block was loaded");
    return *TunedSlot<Block>();
}

} // namespace

template <class Block>
const ClassID& PowerUp<Block>::ClassId() {
    return *Look<Block>().id;
}

template <class Block>
void PowerUp<Block>::LoadParameters() {
    Block& block = *Look<Block>().block;
    LoadControlFile(Look<Block>().blockName, &block, sizeof block);
    auto& tuned = TunedSlot<Block>();
    // A reload keeps the existing object and only assigns a new lifetime into it, so references
    // handed out by Sprite, Proxy and FloatIntent still hold. The price is that a changed radius
    // or decal size has no effect after the first load.
    if (!tuned) tuned = std::make_unique<TunedAssets<Block>>(Tuning<Block>());
    // The lifetime follows the block each time it is read.
    tuned->floating = IntentState(0, Tuning<Block>().lifetime);
}

template <class Block>
RenderImage& PowerUp<Block>::Image() {
    return Assets<Block>().image;
}

template <class Block>
SpacialSound& PowerUp<Block>::ReleaseSound() {
    return Assets<Block>().release;
}

template <class Block>
AnimatedSprite& PowerUp<Block>::Sprite() {
    return Tuned<Block>().sprite;
}

template <class Block>
SphereProxy& PowerUp<Block>::Proxy() {
    return Tuned<Block>().proxy;
}

template <class Block>
const IntentState& PowerUp<Block>::FloatIntent() {
    return Tuned<Block>().floating;
}

template <class Block>
const ActionState& PowerUp<Block>::SpriteAction() {
    return Tuned<Block>().spin;
}

template <class Block>
PowerUp<Block>::PowerUp(const Position& where, const Direction& launch) {
    const PowerUpTuning p = Tuning<Block>();
    this->UseBaseModelAndProxy(Sprite().model, Proxy());
    this->Place(where, Orientation(NORTH));
    // The launch adds two velocities: with a launch speed of 30 and a lift of 5 it is 30 along the
    // launch direction plus 5 straight up.
    this->SetVelocity(launch * p.launchSpeed + UP * p.lift, NULLVECTOR);
    this->DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    this->DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    this->PlaySpacialSound(ReleaseSound(), false, 1.0f);
    this->States()->NewIntent(FloatIntent());
    this->SetItemClass(ClassId(), HandlerFlagsOf<PowerUp>());
    this->EndConstruction();
}

template <class Block>
void PowerUp<Block>::BumpHandler(CharacterStates& states, const BumpInfo&) {
    states.DeleteMe();
}

template <class Block>
void PowerUp<Block>::IntentSpawnHandler(Intent&, const Motive&) {
    this->States()->NewAction(SpriteAction());
}

template <class Block>
void PowerUp<Block>::IntentForceHandler(Intent&, const Motive&) {
    // Adds to the force already gathered instead of setting it, so other forces of the same tick
    // remain.
    this->force += UP * Tuning<Block>().lift;
}

// The member bodies are visible only in this source, so each block type has to be instantiated
// here for other sources to link against it.
template class PowerUp<ZingParameters>;
template class PowerUp<BuzzParameters>;
