#pragma once
// The characters and robot bugs above the effects that the effects must recognise: the hero a
// cloud sends a puff at and a mortar homes on, Dad whom his own mortar passes through, the
// transport grubs a mortar may go for instead, and the zappers the attic's spiral spaces out.
// Their identities are registered by the start-up steps of the folders that hold the classes
// (characters/, robobugs/); the classes join the lists below.
#include "world/groups/CharacterGroups.h"

inline constinit ClassID TOLVEK_CLASS_ID;         // ITEM "Tolvek"
inline constinit ClassID DAD_CLASS_ID;            // ITEM "Dad"
inline constinit ClassID TRANSPORT_GRUB_CLASS_ID; // ITEM "TransportGrub"
inline constinit ClassID ZAPPER_CLASS_ID;         // ITEM "Zapper"
// The two the hero kisses rather than strikes, known by their classes alone.
inline constinit ClassID VOZIRIZA_CLASS_ID; // ITEM "Voziriza"
inline constinit ClassID MOM_CLASS_ID;      // ITEM "Mom"
// The attic's villains: Roriro and the Vezivo bugs he sends out. Shell cheats and the Director
// count and mail them through their lists.
inline constinit ClassID RORIRO_CLASS_ID; // ITEM "Roriro"
inline constinit ClassID VEZIVO_CLASS_ID; // ITEM "Vezivo"

// A Vezivo's part that keeps it in its class's list, an evil bug.
class VezivoMember : public ClassMember<VezivoMember, AllEvilBugs> {
public:
    static const ClassID& ClassId() { return VEZIVO_CLASS_ID; }

protected:
    VezivoMember() = default;
};

// Roriro's part that keeps him in his class's list, an evil bug.
class RoriroMember : public ClassMember<RoriroMember, AllEvilBugs> {
public:
    static const ClassID& ClassId() { return RORIRO_CLASS_ID; }

protected:
    RoriroMember() = default;
};

// Dad's part that keeps him in his class's list.
class DadMember : public ClassMember<DadMember, Fixture> {
public:
    static const ClassID& ClassId() { return DAD_CLASS_ID; }

protected:
    DadMember() = default;
};

// A transport grub's part that keeps it in its class's list, a good bug.
class TransportGrubMember : public ClassMember<TransportGrubMember, AllGoodBugs> {
public:
    static const ClassID& ClassId() { return TRANSPORT_GRUB_CLASS_ID; }

protected:
    TransportGrubMember() = default;
};

// A zapper's part that keeps it in its class's list (in the order they were built), a robot bug.
class ZapperMember : public ClassMember<ZapperMember, AllRoboBugs> {
public:
    static const ClassID& ClassId() { return ZAPPER_CLASS_ID; }

protected:
    ZapperMember() = default;
};

// The hero: the newest Tolvek of the current scene (heroes are Tolveks), or null.
Thing* NewestTolvek();

// Davur, the boy of the bedroom (characters/Davur). The hero's pings fly at the newest Davur of
// the scene and mail him; his identity and list live here so that they can, as the food's first
// kind does. RegisterDavurClass registers "Davur" (ITEM) once, later calls do nothing: the
// projectiles' start-up step calls it, and the worlds of tests and tools that meet him.
inline constinit ClassID DAVUR_CLASS_ID;
void RegisterDavurClass();

// Davur's part that keeps him in his class's list.
class DavurMember : public ClassMember<DavurMember, AllHumans> {
public:
    static const ClassID& ClassId() { return DAVUR_CLASS_ID; }

protected:
    DavurMember() = default;
};

// The newest Davur of the current scene; null when it has none.
DavurMember* NewestDavur();

// Vudade, the captive bug of Davur's room (characters/Vudade): the intermediate bucky bugs hunt
// the newest one until he raises his signal 0, crawled free. RegisterVudadeClass registers
// "Vudade" (ITEM) once, later calls do nothing: the robot bugs' start-up step calls it, and the
// worlds of tests and tools that meet him.
inline constinit ClassID VUDADE_CLASS_ID;
void RegisterVudadeClass();

// Vudade's part that keeps him in his class's list, a bug fixed in place.
class VudadeMember : public ClassMember<VudadeMember, AllFixedBugs> {
public:
    static const ClassID& ClassId() { return VUDADE_CLASS_ID; }

protected:
    VudadeMember() = default;
};

// The newest Vudade of the current scene; null when it has none.
VudadeMember* NewestVudade();

// Voziriza, the attic's captive: the attic's zappers take the newest one of the current scene as
// their target. Her identity is registered with the house's characters; her class joins this list.
class VozirizaMember : public ClassMember<VozirizaMember, AllFixedBugs> {
public:
    static const ClassID& ClassId() { return VOZIRIZA_CLASS_ID; }

protected:
    VozirizaMember() = default;
};

// The newest Voziriza of the current scene; null when it has none.
VozirizaMember* NewestVoziriza();

// RegisterRoriroClass and RegisterVezivoClass register "Roriro" and "Vezivo" (ITEM) once, later
// calls do nothing: the house characters' start-up step calls them, and so do the robot bugs'
// (a dying zapper mails Roriro) and the level's (the Director counts the Vezivos).
void RegisterRoriroClass();
void RegisterVezivoClass();

// The newest Roriro of the current scene; null when it has none.
RoriroMember* NewestRoriro();

// What the house characters make for the level flow above them. An empty slot makes nothing.
struct HouseCalls {
    // Mom, called into the kitchen by the sixth cheese.
    Thing* (*newMom)(const Position& where, const Orientation& facing) = nullptr;
};
HouseCalls& TheHouseCalls();
