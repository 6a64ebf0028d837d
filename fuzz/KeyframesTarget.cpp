// Keyframe animation files (".anm"): the key set read, then every cell asked for as a pose asks.
// A key set read is written again, read back and written once more: both files hold the same
// bytes.
#include "fuzz/FuzzSupport.h"
#include "render/models/KeySet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.anm";
    fuzz::WriteInput(path, data, size);
    KeySet keys;
    const bool read = fuzz::Survive([&] {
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
    if (!read) return 0;
    const std::string once = "..\\Data\\once.anm", twice = "..\\Data\\twice.anm";
    fuzz::Expect(fuzz::Survive([&] {
                     WriteKeyframeFile(once.c_str(), keys, 0);
                     KeySet back;
                     ReadKeyframeFile(once.c_str(), back);
                     WriteKeyframeFile(twice.c_str(), back, 0);
                 }),
                 "a key set the game wrote is refused");
    fuzz::Expect(fuzz::ReadOutput(once) == fuzz::ReadOutput(twice),
                 "a key set reads back otherwise than it was written");
    return 0;
}
