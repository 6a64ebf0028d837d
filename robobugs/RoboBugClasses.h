#pragma once
// The start-up step of the robot bugs' classes that the effects recognise (after the BASE kinds
// and groups, which it registers first if need be): the ITEM classes "TransportGrub" and "Zapper"
// in this order (world/groups/CharacterClasses.h). Registers once.
void RegisterRoboBugClasses();
