/*
 * Copies a container's payload into a caller-owned record, with the size test ahead of the read so
 * that a mismatch leaves the record unwritten.
 */
#include "data/files/ParameterBlocks.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/InstallPaths.h"
#include "framework/core/FatalError.h"

#include <string>

void LoadControlFile(const char* name, void* record, std::size_t size) {
    LoadControlFile(CONTROL_DIRECTORY, name, record, size);
}

void LoadControlFile(std::string_view directory, const char* name, void* record, std::size_t size) {
    // The name comes without directory or extension: "bugshield" in CONTROL_DIRECTORY gives
    // "..\Control\bugshield.con".
    const std::string path = std::string(directory) + "\\" + name + ".con";
    BinaryFileInStream stream(path);
    if (static_cast<std::size_t>(stream.UncompressedSize()) != size) {
        stream.SetDamage("its payload is " + std::to_string(stream.UncompressedSize()) +
                         " bytes, its record " + std::to_string(size));
        Fatal("parameter block ", name, " holds ", stream.UncompressedSize(),
              " bytes but its record has ", size);
    }
    stream.Read(record, size);
}
