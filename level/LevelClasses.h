#pragma once
// The start-up step of the level flow's classes (after the BASE kinds and groups, which it
// registers first if need be): the ITEM classes "Director", "Match", "FlameZone",
// "NidDoorZone", "Stinkulator", "MouseTrap", "NidDoor", "TransportGrubDadZone" and "RoboDoor" in
// this order, then the goal props' "Matchbox", "MomCupboard", "SprayCan", "ShieldButton" and
// "Furnace"; it fills the level's call that makes a match and Mom's calls for her props.
// Registers once.
void RegisterLevelClasses();

// The goal props' parameter blocks from the control directory: "match", "matchbox", "mousetrap",
// "stinkulator", "momCupboard" and "shieldButton".
void LoadGoalPropParameters();
