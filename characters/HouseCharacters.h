#pragma once
// The start-up step of the house's characters that the effects recognise (after the BASE kinds
// and groups, which it registers first if need be): the ITEM classes "Dad", "Voziriza", "Mom",
// "Roriro" and "Vezivo" in this order (world/groups/CharacterClasses.h). Registers once.
void RegisterHouseCharacterClasses();

// A new Mom, whom the Director calls into the kitchen (TheHouseCalls().newMom, program/Seams.h).
class Thing;
class Position;
class Orientation;
Thing* NewMom(const Position& where, const Orientation& facing);
