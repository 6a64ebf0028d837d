#pragma once
// The start-up step of the robot bugs' classes that the effects recognise (after the BASE kinds
// and groups, which it registers first if need be): the ITEM classes "TransportGrub" and "Zapper"
// (world/groups/CharacterClasses.h), then "Zap" (robobugs/Zap.h), then "Roriro", whom a dying
// zapper mails (unless he is registered already), in this order. Registers once.
void RegisterRoboBugClasses();
