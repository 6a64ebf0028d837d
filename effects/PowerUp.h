#pragma once
// The power-ups a robot bug leaves, the zing (Zing.h) and the buzz (Buzz.h): a sprite thrown along
// the bug's facing with a lift, lifted again every tick, bouncing off rooms and furniture without
// being told of it, gone after its block's lifetime (0: never). It plays its release sound once,
// when it is made. The hero takes it on contact; any bump notice that reaches it ends it. The two
// are one class over their parameter blocks; the rest of what tells them apart (class, picture,
// sound) is a row of PowerUp.cpp.
//
// The block is read before the texture, the set, the sprite, the animation, the sphere and the
// lifetime that use it are built, at the first load; a power-up made before that is fatal.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "world/groups/ObjectGroups.h"

struct AnimatedSprite;
class RenderImage;
class SpacialSound;
class SphereProxy;

// The ITEM classes "Zing" and "Buzz".
inline constinit ClassID ZING_CLASS_ID;
inline constinit ClassID BUZZ_CLASS_ID;

// A power-up's parameter block as both are laid out, whatever their fields' names.
struct PowerUpTuning {
    float radius;      // of the sphere
    float lift;        // upward launch speed, and the lift of every tick
    float launchSpeed; // along the launch direction
    float lifetime;    // seconds; 0 never ends
    float decalSize;   // of the texture, at least 1
};

template <class Block>
class PowerUp : public ClassMember<PowerUp<Block>, AllPowerUps> {
public:
    static const ClassID& ClassId();

    PowerUp(const Position& position, const Direction& launch);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    // The start-up step: the block from the control directory, then what is built on it: the
    // sprite and the sphere once, at the first load, the lifetime at every load.
    static void LoadParameters();

    static RenderImage& Image();
    // Played once at the release.
    static SpacialSound& ReleaseSound();
    // Fatal before the block is loaded, as the rest below.
    static AnimatedSprite& Sprite();
    static SphereProxy& Proxy();
    static const IntentState& FloatIntent();
    // The sprite's pictures one after the other.
    static const ActionState& SpriteAction();
};
