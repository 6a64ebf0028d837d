#pragma once
// One effect or pick-up seen from the play camera in a level's furnished room, for the gallery:
// the room of level L (0 to 7) with one piece of each of its furniture classes, a hero's place
// 40 up in the room's middle, the camera where the play camera follows it (10 behind and 1
// above, looking north), and the thing made `distance` ahead of the hero (a salt pile on the
// floor below that point), then left to run
// `frames` frames of 33 ms before the picture is taken (640x480, 16 bits, SDL's dummy driver).
//
// The things, by name: explosion, nuclear, smoke, cloud, pesticide, spray, sparkle, poof,
// static-ball, lightning, static-shield, shrapnel, fire, spit, salt-spit, robo-spit, slug, zing,
// buzz, salt-pile, cheese, nut, mint, sweet.
#include <string>
#include <vector>

const std::vector<std::string>& EffectShotNames();

// Runs from an install tree's Exe. Returns "" when the picture was written, else what failed.
std::string TakeEffectShot(int level, const std::string& name, float distance, int frames,
                           const std::string& png);
