#pragma once
// The game's tuning numbers live in parameter blocks, "..\Control\<name>.con": a container whose
// payload is the owner's record byte for byte. Each owner loads its block once at start-up.
#include <cstddef>
#include <string_view>

struct ParameterBlock {
    const char* name;
    std::size_t size;
};

// Every block, in the order the owners read them at start-up, with its record size in bytes.
inline constexpr ParameterBlock PARAMETER_BLOCKS[] = {
    {"volume", 368},
    {"ss_easy", 60},
    {"ss_intermediate", 60},
    {"ss_hard", 60},
    {"spiral", 12},
    {"spray", 12},
    {"vudade", 32},
    {"davur", 64},
    {"food", 4},
    {"vezivo", 56},
    {"nid", 128},
    {"shieldButton", 8},
    {"laserbeam", 8},
    {"roriro", 960},
    {"at_easy", 104},
    {"at_intermediate", 104},
    {"at_hard", 104},
    {"cheese", 2},
    {"tolvek", 8},
    {"buzz", 20},
    {"viewport", 12},
    {"camera", 8},
    {"bk_easy", 88},
    {"bk_intermediate", 92},
    {"bk_hard", 88},
    {"mousetrap", 12},
    {"stinkulator", 20},
    {"trangrub", 76},
    {"dad", 24},
    {"momCupboard", 4},
    {"match", 2},
    {"mortar", 24},
    {"matchbox", 32},
    {"voziriza", 20},
    {"zapper", 40},
    {"zing", 20},
    {"mom", 176},
    {"flameZone", 2},
    {"bugshield", 4},
    {"niddoor", 8},
};
static_assert(std::size(PARAMETER_BLOCKS) == 40);

// Reads the block into the record. A block whose payload is not exactly `size` bytes is fatal,
// naming the block: a short one would leave garbage in the record, a long one would blame the
// next file for the bytes left in the ring.
void LoadControlFile(const char* name, void* record, std::size_t size);
// The same from another directory (inspection tools).
void LoadControlFile(std::string_view directory, const char* name, void* record, std::size_t size);
