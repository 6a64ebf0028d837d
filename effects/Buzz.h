#pragma once
// The buzz, the zap power-up an intermediate robot bug leaves when it dies: a glowing sprite
// thrown along the bug's facing with a lift, lifted again every tick, bouncing off rooms and
// furniture without being told of it, gone after the "buzz" block's lifetime (0: never). The
// hero takes it on contact; any bump notice that reaches it ends it. It plays its release sound
// once, when it is made.
//
// The block is read before the texture, the set, the sprite, the animation, the sphere and the
// lifetime that use it are built, at the first load; a buzz made before that is fatal.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"

struct AnimatedSprite;
class RenderImage;
class SpacialSound;
class SphereProxy;

// The ITEM class "Buzz".
inline constinit ClassID BUZZ_CLASS_ID;

// The "buzz" parameter block.
struct BuzzParameters {
    float buzzRadius;      // of the sphere
    float buzzLift;        // upward launch speed, and the lift of every tick
    float buzzLaunchSpeed; // along the launch direction
    float buzzLifetime;    // seconds; 0 never ends
    float buzzDecalSize;   // of the texture, at least 1
};
static_assert(sizeof(BuzzParameters) == 20);

extern BuzzParameters buzzParameters;

// The start-up step: the block from the control directory, then what is built on it: the
// sprite and the sphere once, at the first load, the lifetime at every load.
void LoadBuzzParameters();

class Buzz : public ClassMember<Buzz, AllPowerUps> {
public:
    static const ClassID& ClassId() { return BUZZ_CLASS_ID; }

    Buzz(const Position& position, const Direction& launch);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    static RenderImage& Image();
    // "zgs_release02", played once at the release.
    static SpacialSound& ReleaseSound();
    // Fatal before the block is loaded.
    static AnimatedSprite& Sprite();
    static SphereProxy& Proxy();
    static const IntentState& FloatIntent();
    static const ActionState& GlowAction();
};
