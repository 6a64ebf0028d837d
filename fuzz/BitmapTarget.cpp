// Bitmaps (".bmp", and ".mbm": several back to back), as the image converters read them: one
// picture after another until the reader finds no more.
#include "fuzz/FuzzSupport.h"
#include "render/images/BitmapReader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t at = 0;
    BitmapPicture picture;
    while (BitmapReader::Read(bytes, at, picture) == BitmapRead::Picture) {
        // Each picture holds what its header announced.
        const std::size_t line = static_cast<std::size_t>(picture.bitCount / 8) * picture.width;
        if (picture.pixels.size() != line * picture.height || at > bytes.size()) __builtin_trap();
    }
    return 0;
}
