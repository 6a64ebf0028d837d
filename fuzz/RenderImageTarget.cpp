// Render images (".rmg"). The asset's declaration comes first in the input, six bytes: width
// and height (1 to 256 each, 16-bit), the depth (8, 16, 24 or 32, low two bits) with the
// screen's format (next two bits: 8-bit indexed, 5-6-5, 5-5-5, 4-4-4), and the picture count
// (1 to 8). The rest is the file, loaded as the textures load it; every picture is then asked
// for, and an 8-bit one made into a texture map.
#include "fuzz/FuzzSupport.h"
#include "platform/rm/TextureMap.h"
#include "render/images/RenderImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Prefix declared(data, size, 6);
    const int width = 1 + static_cast<int>(declared.Word(0) % 256);
    const int height = 1 + static_cast<int>(declared.Word(2) % 256);
    const int depth = 8 * (1 + static_cast<int>(declared.Byte(4) & 3));
    static constexpr platform::PixelFormat SCREENS[] = {
        platform::FORMAT_INDEXED8,
        platform::FORMAT_RGB565,
        {16, false, false, 0x7C00, 0x03E0, 0x001F},
        {16, false, false, 0x0F00, 0x00F0, 0x000F},
    };
    const int count = 1 + static_cast<int>(declared.Byte(5) % 8);
    RenderImage image(3, "fuzz", "img", width, height, depth, count);
    fuzz::WriteInput(image.DataPath(), data, size);
    fuzz::Survive([&] {
        RenderImage::SetImageFormat(SCREENS[declared.Byte(4) >> 2 & 3]);
        image.Load();
        for (int n = 0; n < count; ++n)
            image.GetRLImage(static_cast<unsigned>(n));
        if (depth == 8) platform::TextureMap::Create(image.GetRLImage(0));
        image.Free();
    });
    return 0;
}
