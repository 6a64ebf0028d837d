/*
 * Plays one movie file, with one path for 8-bit screens and another for deeper ones. The calls
 * must come in the order Activate, Load, MakeReadyToPlay, then NextFrame whenever FrameDue says
 * so, and at the end Deactivate and Free. Activate works out offsets and scales in a record shared
 * by the program, which the drawing steps read. On both paths NextFrame decodes, draws the changed
 * rectangles, presents the window and lets LastOrNext decide whether the movie goes on.
 */
#include "audio/movies/Video.h"

#include "data/files/FileBeingRead.h"
#include "data/files/InstallPaths.h"
#include "data/files/UnopenedFile.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "platform/window/MainWindow.h"
#include "render/display/DDErrorName.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

VideoBufferRecord& Record() {
    static auto* record = new VideoBufferRecord;
    return *record;
}

Window& TheWindow() {
    if (!Globals().window) FatalError("Video can't be activated without a Window");
    return *Globals().window;
}

bool EightBit() {
    return TheWindow().GetDirectDraw()->BitDepth() == 8;
}

// Puts the lowest byte of the packed colour into the first field, where CheckPalette puts blue,
// then the next two bytes, and leaves the fourth field 0.
RgbQuad Quad(const Color& color) {
    const std::uint32_t packed = color.ToPackedRGB();
    return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed >> 16), 0};
}

} // namespace

const VideoBufferRecord& TheVideoBuffer() {
    return Record();
}

Video::Video(const char* name_) : name(name_) {
    const Color low[10] = {
        COLOR_BLACK,        COLOR_DARK_RED,  COLOR_DARK_GREEN, COLOR_DARK_YELLOW, COLOR_DARK_BLUE,
        COLOR_DARK_MAGENTA, COLOR_DARK_CYAN, COLOR_LIGHT_GREY, COLOR_MONEY_GREEN, COLOR_SKY_BLUE};
    const Color high[10] = {COLOR_CREAM, COLOR_MEDIUM_GREY, COLOR_DARK_GREY, COLOR_RED,
                            COLOR_GREEN, COLOR_YELLOW,      COLOR_BLUE,      COLOR_MAGENTA,
                            COLOR_CYAN,  COLOR_WHITE};
    // Fills both ends of the palette at once: i = 9 sets entries 9 and 255. CheckPalette leaves
    // these twenty entries alone.
    for (int i = 0; i < 10; ++i) {
        palette[i] = Quad(low[i]);
        palette[246 + i] = Quad(high[i]);
    }
}

void Video::Activate() {
    Window& window = TheWindow();
    VideoBufferRecord& record = Record();
    // The frame fills the picture's area, which is the screen unless the settings show the
    // picture smaller in the middle of it.
    const ScreenSize area = window.ScreenSettings()->displaySize;
    record.width = CalculateScreenSizeWidth(area);
    record.height = CalculateScreenSizeHeight(area);
    record.xOffset = record.yOffset = 0;
    // At 640 x 300 the width becomes 300 * 4 / 3 = 400 and the offset (640 - 400) / 2 = 120. The
    // offset needs the full width, so it is asked for again after record.width was narrowed.
    if (area == 4) {
        record.width = record.height * 4 / 3;
        record.xOffset = (CalculateScreenSizeWidth(area) - record.width) / 2;
    }
    // The division is done in integers before the cast, which keeps the scale whole: 640 / 320
    // gives 2 and 400 / 320 gives 1.
    record.xScale = static_cast<float>(record.width / platform::MOVIE_WIDTH);
    record.yScale = static_cast<float>(record.height / platform::MOVIE_HEIGHT);
    // BlitRect draws straight onto the screen surface, so its offsets must include the corner of
    // the display rectangle. This path needs no video buffer and ends here.
    if (EightBit()) {
        record.xOffset += window.DisplayRect().left;
        record.yOffset += window.DisplayRect().top;
        return;
    }
    if (record.buffer) FatalError("Can't activate video system because it already was");
    record.buffer = std::make_unique<platform::VideoBuffer>(record.width, record.height);
}

// Asks for the screen depth again, so the depth must be the same as at Activate for the buffer
// check to fit. With 8 bits there is no buffer to release.
void Video::Deactivate() {
    if (EightBit()) return;
    VideoBufferRecord& record = Record();
    if (!record.buffer) FatalError("Can't deactivate the video system - it already was");
    record.buffer.reset();
}

void Video::Load() {
    if (movie) FatalError("Smacker file already loaded");
    const std::string path = Path();
    std::vector<std::uint8_t> bytes;
    // errno is read for the message directly after the failed read, before other calls can change
    // it.
    if (!platform::ReadFile(path, bytes))
        FailToOpen(platform::NativePath(path), errno, VIDEO_FILE_MISSING);
    std::string fault;
    movie = platform::Movie::Open(std::move(bytes), &fault);
    // The file was read but is not a usable movie; the fault text from Open is attached to the
    // file's name for the fatal message.
    if (!movie) {
        FileBeingRead named(path, {});
        named.SetDamage(fault);
        FatalError(VIDEO_FILE_MISSING);
    }
    // Without a sound track or a sound card the voice stays 0, which MakeReadyToPlay and Free take
    // as nothing to play or stop.
    if (!movie->Sound().empty() && Globals().directSound) {
        card = Globals().directSound.get();
        voice = card->CreateVoice(movie->Sound(), 1);
    }
    // Only the 8-bit path needs the off-screen surface, made at the movie's own size because
    // scaling happens later in BlitRect.
    if (!EightBit()) return;
    platform::SurfaceRequest request;
    request.role = platform::SurfaceRole::Plain;
    request.placement = platform::Placement::System;
    request.width = platform::MOVIE_WIDTH;
    request.height = platform::MOVIE_HEIGHT;
    const platform::DrawResult made = Globals().directDraw->CreateSurface(request, offscreen);
    if (made != platform::DrawResult::Ok) {
        char error[64];
        DDErrorName(static_cast<std::int32_t>(made), error);
        Fatal("WindowImage::Load unable to create offscreen surface:", ' ', error);
    }
}

// Ends the voice before the movie that supplied its sound, and sets it to 0 so that it is not
// destroyed twice. A second call without a new Load is fatal.
void Video::Free() {
    if (!movie) FatalError("Attempted to free a video that did not exist");
    if (voice) {
        card->Stop(voice);
        card->DestroyVoice(voice);
        voice = 0;
    }
    movie.reset();
    offscreen.reset();
}

// Needs Load first, and on deeper screens also Activate, since the buffer must exist before the
// first frame. The 8-bit path sets the palette here so that the fixed colours are in place before
// any frame is drawn.
void Video::MakeReadyToPlay() {
    playing = 1;
    if (EightBit()) {
        TheWindow().SetPalette(palette);
    } else if (!Record().buffer) {
        FatalError("Call to MakeReadyToPlay() without a video buffer");
    }
    movie->Start();
    if (voice) card->Play(voice, false);
}

// Tests the movie as well as the flag, because Free leaves playing at 1 when a movie is stopped
// before its last frame.
bool Video::FrameDue() const {
    return playing && movie && movie->FrameDue();
}

void Video::Decode() {
    // A frame the decoder cannot read: the file is damaged or cut short.
    if (movie->DecodeFrame()) return;
    FileBeingRead named(Path(), {});
    named.SetDamage("its frame " + std::to_string(movie->CurrentFrame()) + " of " +
                    std::to_string(movie->FrameCount()) + " cannot be decoded");
    FatalError(VIDEO_FILE_MISSING);
}

std::string Video::Path() const {
    return VideoDirectory() + "\\" + name + ".smk";
}

bool Video::NextFrame() {
    if (!movie) FatalError("Call to get the next frame without smacker being initialized");
    if (EightBit()) {
        Decode();
        // The palette goes to the screen before the pixels that use it are copied there.
        if (CheckPalette()) TheWindow().SetPalette(palette);
        const bool more = CopyToWindowImage();
        Show();
        return more;
    }
    VideoBufferRecord& record = Record();
    if (!record.buffer) FatalError("Call to get the next frame without a video buffer");
    Decode();
    movie->CopyFrame(record.buffer->Memory(), record.buffer->Pitch());
    // Passes this object along, so that GrabNextRect can store each changed rectangle in rect and
    // Blit can draw it from the buffer filled just above.
    TheWindow().BlitVideo(0, *this, record.xOffset, record.yOffset);
    Show();
    return LastOrNext();
}

void Video::Show() {
    // The player drew on the visible screen: the frame is seen now, also the last one, which
    // the movie's end clears before the next turn.
    if (platform::MainWindow* handle = TheWindow().Handle()) handle->Present();
}

// Frames count from 0: of 100 frames the last is number 99, and 100 - 99 is 1. The movie then
// stays on that frame, and clearing playing makes FrameDue false.
bool Video::LastOrNext() {
    if (movie->FrameCount() - movie->CurrentFrame() == 1) {
        playing = 0;
        return false;
    }
    movie->GoToNextFrame();
    return true;
}

// Returns true only when the current frame brought a new palette. On deeper screens the colours go
// to the video buffer and the palette member keeps its old values.
bool Video::CheckPalette() {
    if (!movie->PaletteChanged()) return false;
    if (!EightBit()) {
        if (!Record().buffer) FatalError("Call to CheckPalette when there's no video buffer");
        Record().buffer->SetPalette(movie->Palette8());
        return true;
    }
    // The components are multiplied by 4 to fill a byte: 63 becomes 252. A value of 64 would wrap
    // to 0, so they must not exceed 63.
    for (int i = 10; i <= 245; ++i) {
        const platform::MovieColor& c = movie->Palette()[i];
        palette[i] = {static_cast<std::uint8_t>(c.blue * 4), static_cast<std::uint8_t>(c.green * 4),
                      static_cast<std::uint8_t>(c.red * 4), 0};
    }
    return true;
}

// Keeps the rectangle in rect for the Blit that follows; false means that the frame has no more of
// them.
bool Video::GrabNextRect() {
    if (!Record().buffer) FatalError("Call to GrabNextRect without a valid buffer");
    return movie->NextDirtyRect(rect);
}

// Draws the rectangle last stored by GrabNextRect, so that call must come first. The position is
// narrowed to 16 bits, and the result goes back as a plain number instead of ending in a fatal
// error.
std::uint32_t Video::Blit(platform::PixelSurface& target, int x, int y) {
    if (!Record().buffer) FatalError("Call to blit without a video buffer");
    const platform::DrawResult result = Record().buffer->Blit(target, static_cast<std::int16_t>(x),
                                                              static_cast<std::int16_t>(y), rect);
    return static_cast<std::uint32_t>(result);
}

bool Video::CopyToWindowImage() {
    // Restore is tried only on a lost surface, and it must succeed before the frame is written
    // into its memory.
    if (offscreen->IsLost() && offscreen->Restore() != platform::DrawResult::Ok)
        FatalError("Couldn't lock surface for WindowImage copy.");
    movie->CopyFrame(offscreen->Row(0), offscreen->Pitch());
    offscreen->Touch();
    platform::PixelRect changed;
    while (movie->NextDirtyRect(changed))
        BlitRect(changed.left, changed.top, changed.Width(), changed.Height());
    return LastOrNext();
}

// Scales the target but not the source. With offset 0 and scale 2, x = 10 and width = 30 give left
// 20 and right 20 + 60 = 80. Right and bottom are built on the already truncated left and top.
void Video::BlitRect(int x, int y, int width, int height) {
    const VideoBufferRecord& record = Record();
    const auto left = static_cast<std::int32_t>(record.xOffset + x * record.xScale);
    const auto top = static_cast<std::int32_t>(record.yOffset + y * record.yScale);
    const auto right = static_cast<std::int32_t>(left + width * record.xScale);
    const auto bottom = static_cast<std::int32_t>(top + height * record.yScale);
    TheWindow().Blit(0, Rect(left, top, right, bottom), *offscreen,
                     Rect(x, y, x + width, y + height));
}
