#pragma once
// The hero's salt spit: the spit's twin in flight, bounce, range and ends (see TolvekSpit), with
// its own model.
#include "effects/TolvekSpit.h"

// The ITEM class "SaltSpit".
inline constinit ClassID SALT_SPIT_CLASS_ID;

class SaltSpit : public ClassMember<SaltSpit, AllTolvekProjectiles> {
public:
    static const ClassID& ClassId() { return SALT_SPIT_CLASS_ID; }

    SaltSpit(const Position& position, const Orientation& orientation, const Vector& velocity,
             float range);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;

    static SimpleModel& Model();
    static SphereProxy& Proxy();
};
