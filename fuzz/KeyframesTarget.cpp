// Keyframe animation files (".anm"): the key set read, then every cell asked for as a pose asks.
#include "fuzz/FuzzSupport.h"
#include "render/models/KeySet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.anm";
    fuzz::WriteInput(path, data, size);
    fuzz::Survive([&] {
        KeySet keys;
        ReadKeyframeFile(path.c_str(), keys);
        for (unsigned frame = 0; frame < keys.Frames(); ++frame)
            for (unsigned step = 0; step < keys.Steps(); ++step) {
                const auto f = static_cast<std::uint8_t>(frame),
                           s = static_cast<std::uint8_t>(step);
                keys.GetMeshIndex(f, s);
                keys.GetVisibility(f, s);
                keys.GetTransform(f, s);
            }
    });
    return 0;
}
