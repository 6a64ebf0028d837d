// Smacker movies (".smk"), as the movie player reads them: the file opened from its bytes, then
// the first frames decoded with their palettes and their changed rectangles, each rectangle
// checked to lie inside the frame, its sound track decoded whole within its limit; the 16-bit video
// buffer is copied onto a screen of 640 x 480 once, at the end. A file the player refuses, or a
// frame it cannot decode, is a clean outcome (the game then shows the missing-disc message).
//
// The decoder is FFmpeg's, which is not instrumented: what is worth running here is our wrapper,
// and a few frames reach all of it (the first frame, a palette change, a frame of changes). Each
// input still opens FFmpeg's demuxer and decoder and decodes up to four frames of 320 x 240, so
// the target runs a few hundred inputs a second, not thousands.
#include "fuzz/FuzzSupport.h"
#include "platform/video/Movie.h"
#include "platform/video/VideoBuffer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int FRAMES = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto movie = platform::Movie::Open(std::vector<std::uint8_t>(data, data + size));
    if (!movie) return 0;
    if (movie->Sound().size() > platform::MOVIE_SOUND_LIMIT) __builtin_trap();
    static platform::VideoBuffer buffer(640, 480);
    static platform::PixelSurface screen(platform::SurfaceRole::Plain, platform::Placement::System,
                                         640, 480, platform::FORMAT_RGB565);
    platform::PixelRect whole{0, 0, 0, 0};
    for (int f = 0; f < movie->FrameCount() && f < FRAMES && movie->DecodeFrame(); ++f) {
        buffer.SetPalette(movie->Palette8());
        movie->CopyFrame(buffer.Memory(), buffer.Pitch());
        platform::PixelRect rect;
        while (movie->NextDirtyRect(rect)) {
            // A changed rectangle lies inside the frame.
            if (rect.left < 0 || rect.top < 0 || rect.right > 320 || rect.bottom > 240 ||
                rect.left >= rect.right || rect.top >= rect.bottom)
                __builtin_trap();
            if (whole.right == 0) whole = rect;
            whole.left = std::min(whole.left, rect.left);
            whole.top = std::min(whole.top, rect.top);
            whole.right = std::max(whole.right, rect.right);
            whole.bottom = std::max(whole.bottom, rect.bottom);
        }
        movie->GoToNextFrame();
    }
    if (whole.right > 0 && buffer.Blit(screen, 0, 0, whole) != platform::DrawResult::Ok)
        __builtin_trap();
    return 0;
}
