#pragma once
// The start-up step of the level flow's classes (after the BASE kinds and groups, which it
// registers first if need be): the ITEM classes "Director", "Match", "FlameZone",
// "NidDoorZone", "Stinkulator", "MouseTrap", "NidDoor", "TransportGrubDadZone" and "RoboDoor" in
// this order, then the goal props' "Matchbox", "MomCupboard", "SprayCan", "ShieldButton" and
// "Furnace". Registers once.
void RegisterLevelClasses();

// What the level makes and finds for Mom: her trap, her can and her cupboard, the cupboard's class
// (after RegisterLevelClasses); program/Seams.h fills TheMomCalls() with it.
struct MomCalls LevelMomCalls();

// The goal props' parameter blocks from the control directory: "match", "matchbox", "mousetrap",
// "stinkulator", "momCupboard" and "shieldButton".
void LoadGoalPropParameters();
