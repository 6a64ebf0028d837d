// Smacker movies (".smk"), as the movie player reads them: the file opened from its bytes, then
// every frame decoded with its palette and its changed rectangles, each rectangle copied through
// the 16-bit video buffer onto a screen of 640 x 480. A file the player refuses, or a frame it
// cannot decode, is a clean outcome (the game then shows the missing-disc message).
#include "fuzz/FuzzSupport.h"
#include "platform/video/Movie.h"
#include "platform/video/VideoBuffer.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto movie = platform::Movie::Open(std::vector<std::uint8_t>(data, data + size));
    if (!movie) return 0;
    platform::VideoBuffer buffer(640, 480);
    platform::PixelSurface screen(platform::SurfaceRole::Plain, platform::Placement::System, 640,
                                  480, platform::FORMAT_RGB565);
    // Enough frames to reach the later ones' damage, few enough for a quick run.
    for (int f = 0; f < movie->FrameCount() && f < 64 && movie->DecodeFrame(); ++f) {
        buffer.SetPalette(movie->Palette8());
        movie->CopyFrame(buffer.Memory(), buffer.Pitch());
        platform::PixelRect rect;
        while (movie->NextDirtyRect(rect)) {
            // A changed rectangle lies inside the frame.
            if (rect.left < 0 || rect.top < 0 || rect.right > 320 || rect.bottom > 240 ||
                rect.left >= rect.right || rect.top >= rect.bottom)
                __builtin_trap();
            if (buffer.Blit(screen, 0, 0, rect) != platform::DrawResult::Ok) __builtin_trap();
        }
        movie->GoToNextFrame();
    }
    return 0;
}
