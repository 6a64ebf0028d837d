#pragma once
// The identities of the eight BASE kinds, registered by RegisterBaseKinds in this order, so that
// their indices are 0 to 7. Stealth is an identity only: no class is built on it.
#include "framework/objects/ClassID.h"

inline constinit ClassID ACTOR_CLASS_ID;
inline constinit ClassID FIXTURE_CLASS_ID;
inline constinit ClassID PHANTOM_CLASS_ID;
inline constinit ClassID MIRAGE_CLASS_ID;
inline constinit ClassID ZONE_CLASS_ID;
inline constinit ClassID STEALTH_CLASS_ID;
inline constinit ClassID GOZONE_CLASS_ID;
inline constinit ClassID AGENT_CLASS_ID;

// Part of the start-up step, before any thing is built. Registers once; later calls do nothing.
void RegisterBaseKinds();
