// The data container and its LZ stream: the whole payload read through BinaryFileInStream in
// pieces of changing sizes, so that reads start and end everywhere in the ring and the chunks.
// A payload read whole is written again, stored and LZ-compressed, and each must read back as the
// same bytes.
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    BinaryFileInStream in(path);
    static constexpr std::size_t PIECES[] = {1, 4, 3, 4096, 0, 5000, 2, 20000};
    std::vector<std::uint8_t> payload;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; in.Remaining() > 0; ++i) {
        const std::size_t piece = PIECES[i % std::size(PIECES)];
        const auto left = static_cast<std::size_t>(in.Remaining());
        bytes.resize(piece < left ? piece : left);
        in.Read(bytes.data(), bytes.size());
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    return payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.bin";
    fuzz::WriteInput(path, data, size);
    std::vector<std::uint8_t> payload;
    if (!fuzz::Survive([&] { payload = ReadWhole(path); }) || payload.empty()) return 0;
    for (int method : {0, 16}) {
        const std::string again = "..\\Data\\again.bin";
        std::vector<std::uint8_t> back;
        const bool read = fuzz::Survive([&] {
            {
                BinaryFileOutStream out(again, method);
                out.Write(payload.data(), payload.size());
            }
            back = ReadWhole(again);
        });
        fuzz::Expect(read, "a container the game wrote is refused");
        fuzz::Expect(back == payload, "a container reads back other bytes than were written");
    }
    return 0;
}
