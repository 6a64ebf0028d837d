#pragma once
// The play state's work: building the level on its first turn and one frame of it on every other,
// and the pace of the turns that show no frame of play.
class GameControl;

// At start-up, after the class identities: the classes and blocks of everything a level's
// builders make, and the pace (TVEK_FRAME_MS: a fixed frame time, nothing waits; else at most 60
// frames a second).
void StartPlay();

// Deletes the old scene, makes a new one on the base request counts and builds the current
// scene's level in it from its layout file: its data groups requested and loaded, then its
// Director, its music box and the objects of its layout.
void BuildLevel(GameControl& control);
// One frame of the level.
void PlayOneFrame();
// After a screen-mode change: the camera's viewport on the new device, the head-up counters.
void AfterScreenModeChange();
// Waits for the next frame time; the turns of play are paced by their own frames.
void PaceIdleTurn();
// The exit's part: the viewport, then every scene.
void ReleaseLevel();
