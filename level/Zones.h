#pragma once
// The invisible spheres of the level flow that others notice by touching them. Each is an ITEM
// class with one motive that never ends, its own per-scene list and a sphere proxy, placed where
// it is made, facing north; it never moves and is deleted with its scene or by its owner.
//
// NidDoorZone: around a NidDoor (radius 14), made and deleted by the door. A transport grub that
//   touches it gives the door NID_DOOR_GRUB_IN_ZONE (the grub in the payload), the hero
//   NID_DOOR_HERO_IN_ZONE; nothing for
//   any other good bug. Touched once its door is gone: fatal.
// TransportGrubDadZone: beside Dad (radius 10), where the grubs take up their loads; the first
//   grub of a scene makes it (through the level's calls), so a scene has at most one. It does
//   nothing itself: the grubs react to it.
// FlameZone: a furnace's flame (the radius of the "flameZone" block), holding a fire that it
//   deletes with itself. It declares nothing: the hero notices it and lights its match there.
// NidDoorCloseZone and NidZone: registered, never made.
#include "framework/objects/Smart.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>

inline constinit ClassID NID_DOOR_CLOSE_ZONE_CLASS_ID; // ITEM "NidDoorCloseZone"
inline constinit ClassID NID_ZONE_CLASS_ID;            // ITEM "NidZone"

// The "flameZone" block: the flame's radius in whole units.
struct FlameZoneParameters {
    std::uint16_t radius;
};
static_assert(sizeof(FlameZoneParameters) == 2);
extern FlameZoneParameters flameZoneParameters;

// The start-up step of the zones (after the level's classes): "NidDoorCloseZone" and "NidZone"
// take their places. Once.
void RegisterZoneClasses();
// The scene's TransportGrubDadZone at the position, which the grubs make beside Dad's armchair
// (TheLevelCalls().newTransportGrubDadZone, program/Seams.h).
Thing* NewTransportGrubDadZone(const Position& where);
// Reads "flameZone" and makes the flame's sphere from it (once; later calls read nothing).
void LoadFlameZoneParameters();

class NidDoorZone : public ClassMember<NidDoorZone, Zone> {
public:
    static const ClassID& ClassId() { return NID_DOOR_ZONE_CLASS_ID; }
    static constexpr float RADIUS = 14.0f;

    NidDoorZone(const Position& where, const Smart<Thing>& door);
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;

    const Smart<Thing>& Door() const { return door; }

private:
    Smart<Thing> door;
};

class TransportGrubDadZone : public TransportGrubDadZoneMember {
public:
    static const ClassID& ClassId() { return TRANSPORT_GRUB_DAD_ZONE_CLASS_ID; }
    static constexpr float RADIUS = 10.0f;

    explicit TransportGrubDadZone(const Position& where);
};

class FlameZone : public ClassMember<FlameZone, Zone> {
public:
    static const ClassID& ClassId() { return FLAME_ZONE_CLASS_ID; }

    explicit FlameZone(const Position& where);
    ~FlameZone() override;

    const Smart<Thing>& GetFire() const { return fire; }

private:
    Smart<Thing> fire;
};
