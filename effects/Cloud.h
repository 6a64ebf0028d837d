#pragma once
// One puff of pesticide gas: it drifts on with the velocity it was given, without drag, and rises
// faster and faster (6.66 units per second more every second) while it shows the smoke's
// pictures. A third of the clouds live 4.125 s, a third 3.4375 s and a third 2.75 s, the longer
// ones animated the slower. It has no handler and never collides.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"

struct AnimatedSprite;

// The ITEM class "Cloud".
inline constinit ClassID CLOUD_CLASS_ID;

// Units per second squared, upwards.
inline constexpr float CLOUD_RISE = 6.66f;

class Cloud : public ClassMember<Cloud, AllExplosions> {
public:
    static const ClassID& ClassId() { return CLOUD_CLASS_ID; }

    Cloud(const Position& position, const Vector& velocity);

    static AnimatedSprite& Sprite();
    // The three ways a cloud lives, 0 to 2.
    static const ActionState& Puff(int index);

private:
    // Draws one of the three and starts it.
    void chooseCloudAction();
};
