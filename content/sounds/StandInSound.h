#pragma once
// The recipe of the sound assets: writes a declared sound's stand-in source
// ("..\Assets\<directory>\<file>.wav") and converts it as the game's tool chain does, which
// copies it into the data directory and loads it once as a check. The conversion needs the
// game's sound card (Globals().directSound); a card without a device will do.
#include <cstdint>
#include <vector>

class Sound;

void WriteStandInSound(Sound& sound);
// The same with the wave file's bytes given.
void WriteStandInSound(Sound& sound, const std::vector<std::uint8_t>& bytes);
