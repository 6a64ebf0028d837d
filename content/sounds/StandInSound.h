#pragma once
// The recipe of the sound assets: writes a declared sound's stand-in source
// ("..\Assets\<directory>\<file>.wav") and converts it as the game's tool chain does, which
// copies it into the data directory and loads it once as a check. The conversion needs the
// game's sound card (Globals().directSound); a card without a device will do.
class Sound;

void WriteStandInSound(Sound& sound);
