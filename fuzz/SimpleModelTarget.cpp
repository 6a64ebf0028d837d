// Simple model files (".sim").
#include "fuzz/ModelTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadModel(data, size, false);
    return 0;
}
