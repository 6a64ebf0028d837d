// Parameter blocks: the file loaded as the block whose record has the size the header claims
// (the first block when none has), as the game's start-up loads each block by name.
#include "data/files/ParameterBlocks.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t claimed = 0;
    if (size >= 11) std::memcpy(&claimed, data + 7, 4);
    const ParameterBlock* block = &PARAMETER_BLOCKS[0];
    for (const ParameterBlock& b : PARAMETER_BLOCKS)
        if (b.size == claimed) block = &b;
    fuzz::WriteInput(std::string("..\\Control\\") + block->name + ".con", data, size);
    fuzz::Survive([&] {
        std::vector<std::uint8_t> record(block->size);
        LoadControlFile(block->name, record.data(), record.size());
    });
    return 0;
}
