#pragma once
// The start-up steps of what is thrown and what is picked up: the spits, the laser beam and the
// ping; the zing, the buzz and the salt pile; the three foods and the cheese.
//
// RegisterProjectileAndPickUpClasses registers, after the BASE kinds and groups (which it
// registers first if need be) and Davur's identity, which the ping aims at: TolvekSpit, SaltSpit,
// RoboSpit, LaserBeam, Ping, Zing, Buzz, SaltPile (ITEM), Food1, Food2, Food3 (ICON), Cheese
// (ITEM). Registers once; later calls do nothing.
// LoadProjectileAndPickUpParameters reads the "zing", "buzz", "laserbeam", "food" and "cheese"
// blocks from the control directory; the first call also builds what each sizes.
// (The tick's call for the food, Food::AnimateTextures, is filled by program/Seams.h.)
void RegisterProjectileAndPickUpClasses();
void LoadProjectileAndPickUpParameters();
