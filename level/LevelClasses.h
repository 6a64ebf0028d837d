#pragma once
// The start-up step of the level flow's classes (after the BASE kinds and groups, which it
// registers first if need be): the ITEM classes "Director", "Match", "FlameZone",
// "NidDoorZone", "Stinkulator", "MouseTrap", "NidDoor", "TransportGrubDadZone", "RoboDoor" and
// "Matchbox" in this order. Registers once.
void RegisterLevelClasses();
