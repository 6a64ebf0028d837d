/*
 * Keeps the one copy of the volume table, filled by whichever call needs it first and then handed
 * out by reference.
 */
#include "audio/sound/VolumeTable.h"

#include "data/files/ParameterBlocks.h"

namespace {

VolumeTableRecord table;
bool loaded = false;

} // namespace

void LoadVolumeTable() {
    if (loaded) return;
    LoadControlFile("volume", table.data(), sizeof table);
    loaded = true;
}

bool IsVolumeTableLoaded() {
    return loaded;
}

const VolumeTableRecord& VolumeTable() {
    LoadVolumeTable();
    return table;
}
