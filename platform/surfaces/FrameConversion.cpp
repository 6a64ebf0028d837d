#include "platform/surfaces/FrameConversion.h"

#include <array>
#include <cstring>

namespace platform {

void ConvertToRgb565(const PixelSurface& surface, const PixelRect& rect, std::uint16_t* out,
                     int outPitch) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    const int width = rect.Width();
    if (!surface.Format().indexed) {
        for (int y = 0; y < rect.Height(); ++y) {
            std::memcpy(bytes + static_cast<std::size_t>(y) * outPitch,
                        surface.Row(rect.top + y) + rect.left * 2,
                        static_cast<std::size_t>(width) * 2);
        }
        return;
    }
    std::array<std::uint16_t, 256> lookup{};
    if (const SurfacePalette* palette = surface.Palette()) {
        for (int i = 0; i < 256; ++i) {
            const auto& c = palette->colors[i];
            lookup[i] = Rgb565(c.red, c.green, c.blue);
        }
    }
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* in = surface.Row(rect.top + y) + rect.left;
        auto* row =
            reinterpret_cast<std::uint16_t*>(bytes + static_cast<std::size_t>(y) * outPitch);
        for (int x = 0; x < width; ++x)
            row[x] = lookup[in[x]];
    }
}

} // namespace platform
