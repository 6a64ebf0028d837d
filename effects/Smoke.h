#pragma once
// A puff of smoke left behind by a flying mortar: it rises from rest faster and faster (18 units
// per second more every second) while it shows the smoke's eleven pictures, and is gone after
// 1.375 s. It has no handler and never collides.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"

class RenderImage;
struct AnimatedSprite;

// The ITEM class "Smoke".
inline constinit ClassID SMOKE_CLASS_ID;

class Smoke : public ClassMember<Smoke, AllExplosions> {
public:
    static const ClassID& ClassId() { return SMOKE_CLASS_ID; }

    explicit Smoke(const Position& position);

    // The eleven pictures of smoke, which the clouds show too.
    static RenderImage& Image();
    static AnimatedSprite& Sprite();
    static const ActionState& PuffAction();
};
