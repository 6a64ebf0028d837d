#pragma once
// The table of sound volumes: the power factors of most sound definitions, 92 floats in the
// parameter block "volume". A definition names its slot; the table is read once, when the first
// such sound is used or when LoadVolumeTable is called at start-up, and never again, so changing
// the file while the game runs changes nothing.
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
// The table, read on first use.
const VolumeTableRecord& VolumeTable();
