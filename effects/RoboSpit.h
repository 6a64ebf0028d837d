#pragma once
// The spit the robot bugs and Roriro fire at the hero: it bounces off rooms and furniture
// without being told of it, ends on its range letter or after 4 s, and passes through villains
// for its first 0.1 s, so that it leaves the bug that fired it. Roriro's is a slug. The hero's
// bump handler destroys the spits that reach him.
//
// As the hero's spits, it sends its range letter only when that is due, finitely, before its
// flight ends.
#include "world/groups/ObjectGroups.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"

#include <cstdint>

class SimpleModel;
class SphereProxy;

// The ITEM class "RoboSpit".
inline constinit ClassID ROBO_SPIT_CLASS_ID;

inline constexpr float ROBO_SPIT_FLIGHT = 4.0f;
// How long the spit passes through villains.
inline constexpr float ROBO_SPIT_CLEARANCE = 0.1f;

class RoboSpit : public ClassMember<RoboSpit, AllNormalProjectiles> {
public:
    static const ClassID& ClassId() { return ROBO_SPIT_CLASS_ID; }

    // slug: 1 for Roriro's slug, 0 for a robot bug's spit.
    RoboSpit(const Position& position, const Orientation& orientation, const Vector& velocity,
             float range, std::uint8_t slug);

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;

    // The robot bugs' spit, or Roriro's slug.
    static SimpleModel& Model(bool slug);
    static SphereProxy& Proxy();
    static const MotiveState& Flight();
    // 0: clear of the villains (0.1 s); 1: meets them (2.01 s).
    static const IntentState& Leg(int index);
};
