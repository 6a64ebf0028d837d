#pragma once
// The invisible sphere Dad raises about himself when he is startled. While it powers up (as long
// as its power-up sound plays) and while anything is inside it, it throws the good bugs (the hero
// among them) and the robot bugs in it outwards every 0.5 s, 60 units a second straight away from
// its centre (straight up from the centre itself), flashing on each; once up with nothing inside
// it turns into a solid wall for good, flashing where it is touched. The hero always sounds a hit
// on it; another thing only when no hit is sounding. The shield button's BUG_SHIELD_POWER_DOWN
// powers it down:
// nothing is thrown or flashed any more, and it is gone when its power-down sound has played.
//
// A flash stands at the contact's point; a contact without details has none, so it stands at the
// thing that touched (at the shield when that is gone).
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/things/Zone.h"

#include <cstdint>

class MonoSound;
class SpacialSound;
class SphereProxy;

// The ITEM class "BugShield".
inline constinit ClassID BUG_SHIELD_CLASS_ID;

// The "bugshield" parameter block.
struct BugShieldParameters {
    float radius; // of the sphere and of its reach
};
static_assert(sizeof(BugShieldParameters) == 4);

extern BugShieldParameters bugShieldParameters;

// The start-up step: the block from the control directory, which sizes the sphere.
void LoadBugShieldParameters();

class BugShield : public ClassMember<BugShield, Zone> {
public:
    static const ClassID& ClassId() { return BUG_SHIELD_CLASS_ID; }

    // The motives and intents.
    static constexpr std::int32_t POWERING_UP = 0;
    static constexpr std::int32_t POWERED = 1;
    static constexpr std::int32_t SOLID = 0;
    static constexpr std::int32_t REPELLING = 1;
    static constexpr std::int32_t POWERING_DOWN = 2;

    // The outward speed a throw gives, units per second.
    static constexpr float THROW_SPEED = 60.0f;

    // Starts without states: its first dispatch powers it up.
    explicit BugShield(const Position& position);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;

    static SphereProxy& Sphere();
    static MonoSound& PowerUpSound();
    static MonoSound& PowerDownSound();
    static SpacialSound& HitSound();

private:
    // Throws out every good bug and robot bug inside; true when there was one.
    bool Repel();
};
