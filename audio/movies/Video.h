#pragma once
// One movie being shown: its file, the output set up for the screen's depth, and one frame per
// call. Every frame is 320 x 240, shown at a whole scale in the area of the screen mode's
// picture (the display size): 2 at 640 x 480, 1 at 512 x 384 (in the top-left corner) and
// 320 x 240; at 640 x 300 it is shown unscaled in the middle of a 4:3 area 400 wide, at x = 120.
//
// 16-bit screens: the frame goes into the video buffer, which turns the movie's palette into
// screen colours and copies each changed rectangle, scaled, onto screen surface 0 at the display
// rect (DirectDraw::BlitVideo calls back CheckPalette, Palette, GrabNextRect and Blit).
// 8-bit screens: the frame goes into an off-screen surface of 320 x 240, the screen palette takes
// the movie's colours 10 to 245 (entries 0 to 9 and 246 to 255 keep the game's fixed colours),
// and each changed rectangle is stretched onto screen surface 0.
//
// Sound: a movie with a sound track plays it on the game's sound card, as one voice started with
// the first frame's schedule and stopped and released when the movie is freed (the movie
// states have cleared the game's own sounds before). With no card the movie is silent, and
// nothing is heard while the card's output is paused or has no device.
//
// Every failure is fatal; a movie file that is missing, damaged or cut short ends in the message
// the player sees, "Unable to open Video file.  Please make sure the Tolvek Bug CD is in the
// drive.". Standard error then names the file on the next line: "cannot open <path>: <reason>",
// or "damaged <path>: <what>" (the header field or the frame that failed).
#include "platform/sound/SoundCard.h"
#include "platform/surfaces/PixelSurface.h"
#include "platform/video/Movie.h"
#include "platform/video/VideoBuffer.h"
#include "render/display/VideoFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* VIDEO_FILE_MISSING =
    "Unable to open Video file.  Please make sure the Tolvek Bug CD is in the drive.";

// Where and how big the frame is shown; one for the program, set by Video::Activate.
struct VideoBufferRecord {
    std::unique_ptr<platform::VideoBuffer> buffer; // 16-bit screens only
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float xScale = 1.0f;
    float yScale = 1.0f;
};
const VideoBufferRecord& TheVideoBuffer();

class Video : public VideoFrame {
public:
    // The name must outlive the Video. Entries 10 to 245 of the palette are black until the
    // movie's first palette arrives.
    explicit Video(const char* name);
    ~Video() = default;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // The output for the current window; fatal without one.
    static void Activate();
    static void Deactivate();
    // Opens "<video directory>\<name>.smk".
    void Load();
    void Free();
    void MakeReadyToPlay();
    bool FrameDue() const;
    // Decodes and shows the next frame; false after the last one, which is shown.
    bool NextFrame();

    bool CheckPalette() override;
    const std::array<RgbQuad, 256>& Palette() const override { return palette; }
    bool GrabNextRect() override;
    std::uint32_t Blit(platform::PixelSurface& target, int x, int y) override;

    // The 8-bit path.
    bool CopyToWindowImage();
    void BlitRect(int x, int y, int width, int height);

    const char* Name() const { return name; }
    bool IsPlaying() const { return playing != 0; }
    bool IsLoaded() const { return movie != nullptr; }
    const platform::Movie* Movie() const { return movie.get(); }
    // The card's voice of the movie's sound, 0 when it has none.
    platform::VoiceId SoundVoice() const { return voice; }

private:
    // "<video directory>\<name>.smk".
    std::string Path() const;
    void Decode();
    void Show();
    bool LastOrNext();

    std::unique_ptr<platform::Movie> movie;
    platform::SoundCard* card = nullptr;
    platform::VoiceId voice = 0;
    std::uint8_t playing = 0;
    const char* name;
    std::unique_ptr<platform::PixelSurface> offscreen;
    std::array<RgbQuad, 256> palette{};
    platform::PixelRect rect;
};
