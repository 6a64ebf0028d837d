#pragma once
// The play state's work: building the level on its first turn and one frame of it on every other,
// and the pace of the turns that show no frame of play.
//
// The scene builders of the level flow come later: until then a level is a fresh scene on the
// base request counts, with what the game has of a level so far.
class GameControl;

// Deletes the old scene, makes a new one on the base request counts and builds the current
// scene's level in it.
void BuildLevel(GameControl& control);
// One frame of the level.
void PlayOneFrame();
// After a screen-mode change: the camera's viewport on the new device, the head-up counters.
void AfterScreenModeChange();
// Waits for the next frame time; the turns of play are paced by their own frames.
void PaceIdleTurn();
