#pragma once
// A tiny twinkling star thrown by a poof: it flies on with its velocity, shows its seven pictures
// twice as fast as their own pace and is gone after 0.4375 s. It has no handler and never
// collides.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"

struct AnimatedSprite;

// The ITEM class "Sparkle".
inline constinit ClassID SPARKLE_CLASS_ID;

class Sparkle : public ClassMember<Sparkle, AllExplosions> {
public:
    static const ClassID& ClassId() { return SPARKLE_CLASS_ID; }

    Sparkle(const Position& position, const Vector& velocity);

    static AnimatedSprite& Sprite();
    static const ActionState& TwinkleAction();
};
