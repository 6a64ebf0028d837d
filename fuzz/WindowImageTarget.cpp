// Window images (".wmg"). The asset's declaration comes first in the input, five bytes: width
// and height (1 to 640 and 1 to 480, 16-bit), then the screen's depth (8 or 16, low bit) and
// whether the image is transparent (next bit). The rest is the file, loaded into a surface of
// the screen's depth as the game's pictures are.
#include "fuzz/FuzzSupport.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/WindowImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Prefix declared(data, size, 5);
    const int width = 1 + static_cast<int>(declared.Word(0) % 640);
    const int height = 1 + static_cast<int>(declared.Word(2) % 480);
    const int depth = declared.Byte(4) & 1 ? 16 : 8;
    static int screenDepth = 0;
    if (!Globals().directDraw) {
        Globals().directDraw = std::make_unique<platform::DisplayDevice>();
        Globals().directDraw->SetCooperation(platform::Cooperation::Exclusive);
    }
    if (screenDepth != depth) {
        Globals().directDraw->SetDisplayMode(640, 480, depth);
        screenDepth = depth;
    }
    WindowImage image(9, "fuzz", "img", width, height, 8, declared.Byte(4) >> 1 & 1);
    fuzz::WriteInput(image.DataPath(), data, size);
    if (fuzz::Survive([&] {
            image.Load();
            image.GetPalette();
        })) {
        image.Free();
    } else {
        // A load that failed after making its surface must still give it back.
        fuzz::Survive([&] { image.Free(); });
    }
    return 0;
}
