#pragma once
// The zing, a shield charge a hard robot bug leaves when punched and when it dies: a sprite
// turning through ten pictures, thrown along the bug's facing with a rise, lifted by that rise
// every tick, bouncing off rooms and furniture without being told of it, gone after the "zing"
// block's lifetime (0: never). The hero takes it on contact; any bump notice that reaches it
// ends it.
//
// The block is read before the texture, the set, the sprite, the animation, the sphere and the
// lifetime that use it are built, at the first load; a zing made before that is fatal.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "world/groups/ObjectGroups.h"

struct AnimatedSprite;
class RenderImage;
class SpacialSound;
class SphereProxy;
class TextureAnimation;

// The ITEM class "Zing".
inline constinit ClassID ZING_CLASS_ID;

// The "zing" parameter block.
struct ZingParameters {
    float radius;      // of the sphere
    float rise;        // upward launch speed, and the lift of every tick
    float launchSpeed; // along the launch direction
    float lifetime;    // seconds; 0 never ends
    float decalSize;   // of the texture, at least 1
};
static_assert(sizeof(ZingParameters) == 20);

extern ZingParameters zingParameters;

// The start-up step: the block from the control directory, then what is built on it: the
// sprite and the sphere once, at the first load, the lifetime at every load.
void LoadZingParameters();

class Zing : public ClassMember<Zing, AllPowerUps> {
public:
    static const ClassID& ClassId() { return ZING_CLASS_ID; }

    Zing(const Position& position, const Direction& launch);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    static RenderImage& Image();
    // "zgs_rlse04", played once at the release.
    static SpacialSound& ReleaseSound();
    // Fatal before the block is loaded.
    static AnimatedSprite& Sprite();
    // The ten-picture turn, the sprite's animation.
    static TextureAnimation& ZingTurn();
    static SphereProxy& Proxy();
    static const IntentState& FloatIntent();
    static const ActionState& TurnAction();
};
