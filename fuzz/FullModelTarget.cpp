// Full model files (".ful"): meshes and the tree of subframes.
#include "fuzz/ModelTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadModel(data, size, true);
    return 0;
}
