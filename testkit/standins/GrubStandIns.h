#pragma once
// The stand-ins the transport grubs' scenario and tests meet in place of the level's classes,
// each carrying the game's own class: the Director (DirectorStandIn), a NidDoor
// that keeps every letter it gets, and the TransportGrubDadZone (a sphere of DAD_ZONE_RADIUS, told
// of every good bug that touches it). The door is a fixed ball of DOOR_RADIUS facing the way it was
// given; by hand its signal 0 is what the test sets, automatic it raises it while every transport
// grub of the scene is loaded (or none is) and takes (deletes) a loaded grub that touches it while
// queueing.
#include "framework/states/MailInfo.h"
#include "testkit/standins/BuckyStandIns.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <vector>

inline constexpr float DAD_ZONE_RADIUS = 20.0f;
inline constexpr float DOOR_RADIUS = 8.0f;

class NidDoorStandIn : public NidDoorMember {
public:
    NidDoorStandIn(const Position& where, const Orientation& facing, bool automatic);
    void MailHandler(CharacterStates&, const MailInfo& letter) override;
    void BumpHandler(CharacterStates&, const BumpInfo& bump) override;
    void MotiveTickHandler(Motive&) override;

    void SetOpen(bool open);

    const bool automatic;
    std::vector<std::int32_t> letters;
    int taken = 0;
};

class DadZoneStandIn : public TransportGrubDadZoneMember {
public:
    explicit DadZoneStandIn(const Position& where);
};
