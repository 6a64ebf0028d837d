#pragma once
// The hero's spit: a small ball launched at a velocity that bounces off rooms and furniture with
// a splat ("qvspit") and keeps its speed (no drag, elasticity 1). It ends on a touch without a
// bounce (a kind-1 notice, which the other side's declarations make), on its range letter, or
// after 3 s. What it does to the thing it hits is that thing's business: the robot bugs know the
// hero's projectiles by their group.
//
// The range letter is due range / speed after the launch. It is sent only when that is a finite
// time shorter than the 3-s flight, which would end the spit first anyway: a spit launched at
// speed 0 would ask for a letter after an infinite delay.
#include "world/groups/ObjectGroups.h"
#include "framework/states/MotiveState.h"

class SimpleModel;
class SpacialSound;
class SphereProxy;

// The ITEM class "TolvekSpit".
inline constinit ClassID TOLVEK_SPIT_CLASS_ID;

// The flight of the hero's spits, motive 0.
inline constexpr float HERO_SPIT_FLIGHT = 3.0f;

// The range the hero gives its spits.
inline constexpr float HERO_SPIT_RANGE = 280.0f;

class TolvekSpit : public ClassMember<TolvekSpit, AllTolvekProjectiles> {
public:
    static const ClassID& ClassId() { return TOLVEK_SPIT_CLASS_ID; }

    TolvekSpit(const Position& position, const Orientation& orientation, const Vector& velocity,
               float range);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;

    static SimpleModel& Model();
    static SphereProxy& Proxy();
    // "qvspit", which both of the hero's spits play when they bounce.
    static SpacialSound& SplatSound();
    static const MotiveState& Flight();
};

// The part the hero's two spits share: their launch (placement, motion, declarations and
// flight), the range letter (once the class is set, which lets it take letters) and their
// handlers.
namespace hero_spit {
void Launch(Actor& spit, const Position& position, const Orientation& orientation,
            const Vector& velocity);
void SendRangeLetter(Thing& spit, const Vector& velocity, float range);
void Bump(Thing& spit, const BumpInfo& bump);
void Mail(Thing& spit, const MailInfo& letter);
} // namespace hero_spit
