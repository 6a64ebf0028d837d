#pragma once
// People ("humanoid" builder): a person `size` tall (as they stand, or as they sit when seated)
// about their middle, facing north. Parts, in order: the torso (the root, at the hips), the
// head with its face (eyes with pupils, brows, nose, mouth; an open, snoring mouth when asleep)
// and hair, when asleep the lids (shut over the eyes, rolled up into the brow in the poses he
// wakes in: HitSwtch1, HitSwtch2, Awake, AwakeTalk, Stand), the `arms` from the shoulders and
// the `legs` from the hips. A woman
// wears a skirt and long hair; a child has a big head on a small body; seated, the thighs run
// forward and the shins down to the floor.
//
// The parts swing gently in every animation; the animations the game gives its people pose
// them: Dad's (Snore, RollHead, StchTummy, StchEar, StchArmpt, HitSwtch1, HitSwtch2, Awake,
// AwakeTalk, Stand), Mom's (Walk, FixHair, Shout, Anger, Hysteria, Attack, Cupboard and their
// "No" forms) and Davur's (Gun01 to Gun05, Throw, Juggle, Crying, Startled, HeadTurn, Talk).
#include "content/scenes/Figures.h"

ShapeScene PersonShape(const ShapeOptions& options);
