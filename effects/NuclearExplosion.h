#pragma once
// A larger flash than the explosion's, without push or sound: the stinkulator's. It shows its
// animation (1.0 s) and vanishes; it never collides and takes no letters.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"

struct AnimatedSprite;

// The ITEM class "NuclearExplosion".
inline constinit ClassID NUCLEAR_EXPLOSION_CLASS_ID;

class NuclearExplosion : public ClassMember<NuclearExplosion, AllExplosions> {
public:
    static const ClassID& ClassId() { return NUCLEAR_EXPLOSION_CLASS_ID; }

    explicit NuclearExplosion(const Position& position);

    static AnimatedSprite& Sprite();
    static const ActionState& FlashAction();
};
