#pragma once
// The identities of the root class and its three mix-ins, and the start-up step that registers
// them. The game shell calls InitializeClassIDs once, before any game class registers and before
// anything is built, so Thing is THING 0 and the mix-ins are MULTI 0, 1 and 2 in this order.
#include "framework/objects/ClassID.h"

inline constinit ClassID THING_CLASS_ID;
inline constinit ClassID MOVING_THING_CLASS_ID;
inline constinit ClassID VISIBLE_THING_CLASS_ID;
inline constinit ClassID PHYSICAL_THING_CLASS_ID;

void InitializeClassIDs();
