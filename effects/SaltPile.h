#pragma once
// A heap of salt in the attic, where the hero refills its salt spits by touching it. It stands
// where the attic's builder put it, locked in place (whatever hits it, it never moves or turns),
// until the scene goes.
#include "world/groups/ObjectGroups.h"
#include "framework/states/MotiveState.h"

class SimpleModel;
class SphereProxy;

// The ITEM class "SaltPile".
inline constinit ClassID SALT_PILE_CLASS_ID;

class SaltPile : public ClassMember<SaltPile, AllPowerUps> {
public:
    static const ClassID& ClassId() { return SALT_PILE_CLASS_ID; }

    SaltPile(const Position& position, const Orientation& orientation);

    static SimpleModel& Model();
    static SphereProxy& Proxy();
    static const MotiveState& StandMotive();
};
