#pragma once
// The identities of the nineteen groups (level META). Their indices are fixed: RegisterGroups
// registers them in this order, so each index is also the group's bit in word 0 of a member's
// ClassBits. AllVisualEffects has no class and no member, but holds index 10 so that the
// character groups keep theirs.
#include "framework/objects/ClassID.h"

// The groups of objects.
inline constinit ClassID ALL_PROPS_CLASS_ID;              // 0
inline constinit ClassID ALL_POWER_UPS_CLASS_ID;          // 1
inline constinit ClassID ALL_PHYSICAL_EFFECTS_CLASS_ID;   // 2
inline constinit ClassID ALL_NORMAL_PROJECTILES_CLASS_ID; // 3
inline constinit ClassID ALL_TOLVEK_PROJECTILES_CLASS_ID; // 4
inline constinit ClassID ALL_FOOD_CLASS_ID;               // 5
inline constinit ClassID ALL_FIXED_PROPS_CLASS_ID;        // 6
inline constinit ClassID ALL_FURNITURE_CLASS_ID;          // 7
inline constinit ClassID ALL_ROOMS_CLASS_ID;              // 8
inline constinit ClassID ALL_EXPLOSIONS_CLASS_ID;         // 9
inline constinit ClassID ALL_VISUAL_EFFECTS_CLASS_ID;     // 10
// The groups of characters.
inline constinit ClassID ALL_PLAYERS_CLASS_ID;    // 11
inline constinit ClassID ALL_VILLIANS_CLASS_ID;   // 12
inline constinit ClassID ALL_EVIL_BUGS_CLASS_ID;  // 13
inline constinit ClassID ALL_ROBO_BUGS_CLASS_ID;  // 14
inline constinit ClassID ALL_HUMANS_CLASS_ID;     // 15
inline constinit ClassID ALL_GOOD_BUGS_CLASS_ID;  // 16
inline constinit ClassID ALL_HEROES_CLASS_ID;     // 17
inline constinit ClassID ALL_FIXED_BUGS_CLASS_ID; // 18

// Part of the start-up step, before any thing is built and before any other META class
// registers: the BASE kinds, then the nineteen groups in the order above. Registers once; later
// calls do nothing.
void RegisterGroups();
