#pragma once
// The classes of the level flow that the characters below it must recognise: their identities,
// the Director's per-scene list and the call that makes a Match. The level's own start-up step
// registers the identities and fills the call; the classes themselves build on these.
//
// The Director is an Agent: the characters find "the" Director as the newest of the current
// scene's list, and mail it. The Match, the FlameZone, the NidDoorZone and the Stinkulator are
// named only as collision classes and classes of a thing touched.
#include "framework/math/Orientation.h"
#include "framework/objects/Smart.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/Agent.h"
#include "world/things/Fixture.h"
#include "world/things/Zone.h"

#include <cstdint>

inline constinit ClassID DIRECTOR_CLASS_ID;      // ITEM "Director"
inline constinit ClassID MATCH_CLASS_ID;         // ITEM "Match"
inline constinit ClassID FLAME_ZONE_CLASS_ID;    // ITEM "FlameZone"
inline constinit ClassID NID_DOOR_ZONE_CLASS_ID; // ITEM "NidDoorZone"
inline constinit ClassID STINKULATOR_CLASS_ID;   // ITEM "Stinkulator"
inline constinit ClassID MOUSE_TRAP_CLASS_ID;    // ITEM "MouseTrap"
inline constinit ClassID NID_DOOR_CLASS_ID;      // ITEM "NidDoor"
inline constinit ClassID TRANSPORT_GRUB_DAD_ZONE_CLASS_ID; // ITEM "TransportGrubDadZone"
inline constinit ClassID ROBO_DOOR_CLASS_ID;     // ITEM "RoboDoor"
inline constinit ClassID MATCHBOX_CLASS_ID;      // ITEM "Matchbox"
// The furnace's, here so that the level's start-up step registers it without including the
// furnace, whose flame is one of the level's zones.
inline constinit ClassID FURNACE_CLASS_ID; // ITEM "Furnace"

// The Director's part that keeps it in its class's list.
class DirectorMember : public ClassMember<DirectorMember, Agent> {
public:
    static const ClassID& ClassId() { return DIRECTOR_CLASS_ID; }

protected:
    DirectorMember() = default;
};

// The newest Director of the current scene; null when it has none.
Thing* NewestDirector();

// The nid's door, a fixed prop: the transport grubs deliver to the newest of the current scene's
// list and read its signal 0 (raised while every grub carries a load). guard names the zapper
// that guards the door: empty when the door is built, taken by the first zapper to choose a
// task, cleared when the hero hits that zapper.
class NidDoorMember : public ClassMember<NidDoorMember, AllFixedProps> {
public:
    static const ClassID& ClassId() { return NID_DOOR_CLASS_ID; }
    Smart<Thing> guard;

protected:
    NidDoorMember() = default;
};

// The newest NidDoor of the current scene; null when it has none.
Thing* NewestNidDoor();

// The zone beside Dad's armchair where the grubs take up their loads; one per scene.
class TransportGrubDadZoneMember : public ClassMember<TransportGrubDadZoneMember, Zone> {
public:
    static const ClassID& ClassId() { return TRANSPORT_GRUB_DAD_ZONE_CLASS_ID; }

protected:
    TransportGrubDadZoneMember() = default;
};

// The door that releases the robot bugs, a fixed prop.
class RoboDoorMember : public ClassMember<RoboDoorMember, AllFixedProps> {
public:
    static const ClassID& ClassId() { return ROBO_DOOR_CLASS_ID; }

protected:
    RoboDoorMember() = default;
};

// What the level flow makes for the characters. An empty slot makes nothing.
struct LevelCalls {
    // A new Match: position, orientation, velocity, spin, lit flag and mode (0 or 1).
    Thing* (*newMatch)(const Position& where, const Orientation& facing, const Vector& velocity,
                       const Vector& spin, std::int32_t lit, std::int32_t mode) = nullptr;
    // The scene's TransportGrubDadZone at the position.
    Thing* (*newTransportGrubDadZone)(const Position& where) = nullptr;
};
LevelCalls& TheLevelCalls();

// A mouse trap's part that keeps it in its class's list. guard names the intermediate bucky bug
// that claimed the trap when it was built (SetCaughtBug); it is never cleared, so the trap is
// free again only once that bug is gone. A trap that replaces itself starts unclaimed.
class MouseTrapMember : public ClassMember<MouseTrapMember, AllFixedProps> {
public:
    static const ClassID& ClassId() { return MOUSE_TRAP_CLASS_ID; }
    void SetCaughtBug(const Smart<Thing>& bug) { guard = bug; }
    Smart<Thing> guard;

protected:
    MouseTrapMember() = default;
};

// The first mouse trap of the current scene, in the order they were built, whose guard is not a
// living thing; null when every trap is guarded or there is none. It does not claim it. It walks
// the traps with a scan of their class, so it counts against the class's nested scans.
MouseTrapMember* FindFreeMouseTrap();

// The matchbox's part that keeps it in its class's list. guard names the zapper that guards the
// box: empty when the box is built, handed on to the box that replaces it when it opens.
class MatchboxMember : public ClassMember<MatchboxMember, AllFixedProps> {
public:
    static const ClassID& ClassId() { return MATCHBOX_CLASS_ID; }
    Smart<Thing> guard;

protected:
    MatchboxMember() = default;
};

// The newest matchbox of the current scene; null when it has none.
MatchboxMember* NewestMatchbox();
