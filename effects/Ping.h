#pragma once
// The hero's ping in Davur's room: an invisible signal that flies straight at the newest Davur of
// the scene, as he stood when it was sent (it does not home), and mails him DAVUR_PINGED with its
// value, bit for bit (he reads it as an angle), when it touches him. Any contact (Davur, a wall,
// furniture, a prop) ends it, and so does the end of its 20 s; only Davur hears of it. Sent
// when the scene has no Davur, it starts no state and is gone at its first dispatch.
#include "world/things/Gozone.h"
#include "framework/states/MotiveState.h"

#include <cstdint>

class SphereProxy;

// The ITEM class "Ping".
inline constinit ClassID PING_CLASS_ID;

class Ping : public ClassMember<Ping, Gozone> {
public:
    static const ClassID& ClassId() { return PING_CLASS_ID; }

    Ping(const Position& position, const Orientation& orientation, float speed,
         std::int32_t value);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;

    static SphereProxy& Proxy();
    static const MotiveState& FlightMotive();

    // Handed on unchanged as DAVUR_PINGED's value.
    std::int32_t davurValue;
};
