#pragma once
// The table of sound volumes: the power factors of most sound definitions, 92 floats in the
// parameter block "volume". A definition names its slot; the table is read once, at start-up
// (Sound::ReadVolumeSlots), before any sound plays, and never again, so changing the file while
// the game runs changes nothing. A program that skips the start-up (a tool) reads it when the
// first such sound is used.
#include <array>

inline constexpr int VOLUME_SLOTS = 92;

// A definition's place in the table.
struct VolumeSlot {
    int index;
};

using VolumeTableRecord = std::array<float, VOLUME_SLOTS>;
static_assert(sizeof(VolumeTableRecord) == 368);

// Reads the block unless it was read already.
void LoadVolumeTable();
bool IsVolumeTableLoaded();
// The table, read on first use.
const VolumeTableRecord& VolumeTable();
