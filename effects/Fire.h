#pragma once
// A flickering flame: a sprite that shows the five pictures of the shared flame, one flicker
// (0.625 s) after another. It only shows fire; it never collides. It drifts at the velocity it is
// made with (no drag, no fall) and burns until its maker or the scene deletes it, or, given a
// lifetime, until the first flicker boundary at which it is older than that lifetime: up to one
// flicker and a frame later. A lifetime of zero (+0 or -0) burns without limit; a negative one
// ends the fire at its first dispatch, before any flicker.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"

struct AnimatedSprite;

// The ITEM class "Fire".
inline constinit ClassID FIRE_CLASS_ID;

class Fire : public ClassMember<Fire, AllExplosions> {
public:
    static const ClassID& ClassId() { return FIRE_CLASS_ID; }

    // lifetime in seconds; velocity in units per second.
    Fire(const Position& position, float lifetime, const Vector& velocity);

    // Whenever the intent has no flicker: the next one, or the end of a timed fire.
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    static AnimatedSprite& Sprite();
    // Intent 0 burns without limit, intent 1 for the seconds its value word holds as a float.
    static const IntentState& Burn(int index);
    static const ActionState& FlickerAction();
};
