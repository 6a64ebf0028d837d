// The data container and its LZ stream: the whole payload read through BinaryFileInStream in
// pieces of changing sizes, so that reads start and end everywhere in the ring and the chunks.
#include "data/files/BinaryFileInStream.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.bin";
    fuzz::WriteInput(path, data, size);
    fuzz::Survive([&] {
        BinaryFileInStream in(path);
        static constexpr std::size_t PIECES[] = {1, 4, 3, 4096, 0, 5000, 2, 20000};
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; in.Remaining() > 0; ++i) {
            const std::size_t piece = PIECES[i % std::size(PIECES)];
            const auto left = static_cast<std::size_t>(in.Remaining());
            bytes.resize(piece < left ? piece : left);
            in.Read(bytes.data(), bytes.size());
        }
    });
    return 0;
}
