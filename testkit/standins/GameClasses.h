#pragma once
// The game's own classes that the stand-ins' worlds meet, registered in the game's order (the
// order of registration is the order of the class indices, so every world that registers them
// gives them the same indices).

// The level's classes, the hero's, the house characters' and the robot bugs', with the seams
// their registration steps offer (the level's, the hero's and the house's: program/Seams.h).
// Not guarded: each caller registers once, inside its own once-per-process step.
void RegisterPlayClasses();
