// tvek-display: opens the game's window in a screen mode and shows the 3D test scene, the play
// scene, the display test picture, a model file, a movie or a room of the install tree.
//
//   tvek-display [--mode WxHxBITS] [--render WxH] [--display WxH] [--windowed | --fullscreen]
//                [--system-memory] [--scene 3d|play|test|hud | --model NAME
//                [--animation NAME STEPS]
//                | --movie NAME | --room NAME [--texture-level 0|1|2]] [--frames N [--paced]]
//                [--screenshot FILE.png]
//   tvek-display --effect NAME [--level L] [--distance CM] [--frames N] --screenshot FILE.png
//
// --room shows the room class NAME ("Garage", "BobRoom", ...) with one piece of each of its
// furniture classes, from a camera flying in its middle, its data loaded at the texture level.
//
// --movie plays the movie NAME.smk of the video directory as the game does, frame by frame on
// its own clock, until it ends (or N frames of it with --frames). --model shows the model
// NAME_NAME.ful (or .sim) of the data directory, playing the keyframe animation NAME_ANIMATION.anm
// of a full model when one is named.
//
// --effect makes one effect or pick-up ahead of the play camera in level L's furnished room
// (EffectShot.h), runs N frames and writes the picture.
//
// Sizes are the game's: 640x480, 512x384, 320x240, 640x300. Without --frames it runs until the
// window is closed, Escape is pressed or Ctrl+C comes. With --screenshot it writes the game's
// picture after the last frame. With no display it stops at once and says what to do.
//
// The play scene runs on the game's own tick, paced as the game is (at most 60 frames a second);
// with --frames it runs unpaced, every frame 33 ms of game time, so a run's pictures are always
// the same, unless --paced keeps the game's pace (so that its sounds are heard as they come).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EffectShot.h"
#include "HudScene.h"
#include "ModelView.h"
#include "MoviePlayer.h"
#include "PlayScene.h"
#include "RoomView.h"
#include "Scene3D.h"
#include "TestPicture.h"
#include "framework/time/FramePacing.h"
#include "platform/clock/Clock.h"
#include "platform/surfaces/PngFile.h"
#include "platform/window/MainWindow.h"
#include "render/display/DisplayMode.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"
#include "rooms/Room.h"
#include "toolkit/CommandLine.h"
#include "toolkit/ToolWindow.h"

namespace {

bool quitting = false;

// The game time of each frame of the play scene when a number of frames is asked for.
constexpr int PLAY_FRAME_MS = 33;

constexpr const char* USAGE =
    "usage: tvek-display [--mode WxHxBITS] [--render WxH] [--display WxH]\n"
    "                    [--windowed | --fullscreen] [--system-memory]\n"
    "                    [--scene 3d|play|test|hud | --model NAME [--animation NAME STEPS]\n"
    "                    | --movie NAME | --room NAME [--texture-level 0|1|2]]\n"
    "                    [--frames N [--paced]] [--screenshot FILE.png]\n"
    "       tvek-display --effect NAME [--level L] [--distance CM] [--frames N]\n"
    "                    --screenshot FILE.png\n"
    "Opens the game's window and shows the 3D test scene (the default), a room of things\n"
    "run by the game's own tick (--scene play), the display test picture (--scene test), the\n"
    "head-up counters over the workshop and a nid's door (--scene hud, from Exe), a\n"
    "model of the data directory (--model), a movie of the video directory (--movie), which\n"
    "plays to its end, or one of the game's rooms with its furniture (--room), from the data\n"
    "directory of the current one (an install tree's Exe).\n"
    "  --mode WxHxBITS   screen size and depth: 640x480, 512x384, 320x240 or 640x300, 8 or 16\n"
    "                    bits (default 640x480x16; 8 bits need full screen, the default there)\n"
    "  --render WxH      size of the rendered picture, one of the sizes above\n"
    "  --display WxH     size of the shown area of the screen (default: the screen's): 640x480,\n"
    "                    320x240 or 640x300; a 512x384 screen needs --display 320x240\n"
    "  --frames N        draw N frames, 1 to 100000, without waiting, then stop (the play\n"
    "                    scene: each frame 33 ms of game time; a movie: its first N frames,\n"
    "                    each at its time)\n"
    "  --paced           the play scene with --frames: at the game's pace, as without it\n"
    "  --screenshot FILE write the game's picture after the last frame as a PNG file\n"
    "  --animation NAME STEPS  play NAME_ANIMATION.anm of STEPS steps, 1 to 65535\n"
    "  --room NAME       a room class: Garage, NidWalls, Workshop, LivingRoom, BobRoom,\n"
    "                    Kitchen, Hallway or Attic, seen from a camera flying in its middle\n"
    "  --texture-level L the screen mode's texture level, 0 (every texture) to 2 (fewest)\n"
    "  --effect NAME     one effect or pick-up, seen from the play camera in a level's room\n"
    "                    (640x480x16), DISTANCE cm ahead of the hero (default 30): explosion,\n"
    "                    nuclear, smoke, cloud, pesticide, spray, sparkle, poof, static-ball,\n"
    "                    lightning, static-shield, shrapnel, fire, spit, salt-spit, robo-spit,\n"
    "                    slug, zing, buzz, salt-pile, cheese, nut, mint or sweet\n"
    "  --level L         the level whose room --effect shows, 0 to 7 (default 0)\n"
    "  --distance CM     how far ahead of the hero --effect makes the thing, 1 to 2000\n"
    "  -h, --help        this text\n"
    "Without a display: SDL_VIDEODRIVER=offscreen tvek-display --frames N --screenshot FILE.png\n";

// The size code of "WxH", 0 when it is not one of the game's sizes. With bits, a trailing "xBITS"
// (8 or 16) may follow and is stored there.
ScreenSize ParseSize(std::string_view text, int* bits) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return 0;
    const std::size_t second = text.find('x', x + 1);
    if (second != std::string_view::npos && !bits) return 0;
    const auto width = tool::ParseInteger(text.substr(0, x), 1, 4096);
    const auto height = tool::ParseInteger(text.substr(x + 1, second - x - 1), 1, 4096);
    if (!width || !height) return 0;
    if (second != std::string_view::npos) {
        const auto depth = tool::ParseInteger(text.substr(second + 1), 8, 16);
        if (!depth || (*depth != 8 && *depth != 16)) return 0;
        *bits = static_cast<int>(*depth);
    }
    return DisplayMode(static_cast<int>(*width), static_cast<int>(*height), 16).screenSize;
}

void Procedure(platform::MainWindow& window, const platform::WindowMessage& message) {
    WindowProc(window, message);
    if (message.id == platform::MessageId::Close ||
        (message.id == platform::MessageId::KeyDown && message.value == 0x1B)) {
        quitting = true;
    }
}

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("tvek-display", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    ScreenSize screen = 1, display = 0, render = 0;
    int bits = 16, frames = -1, kind = 0;
    bool systemMemory = false, paced = false;
    std::string sceneName = "3d";
    bool sceneGiven = false;
    std::string modelName, animationName, movieName, roomName;
    int textureLevel = -1;
    unsigned animationSteps = 0;
    std::string screenshot;
    std::string effectName;
    int effectLevel = 0;
    float effectDistance = 30.0f;
    const auto sizeMistake = [&](std::string_view option, std::string_view text, bool depth) {
        return line.Mistake(std::string(option) + " takes one of 640x480, 512x384, 320x240, " +
                            "640x300" + (depth ? ", with x8 or x16 after it for the depth" : "") +
                            ", not '" + std::string(text) + "'");
    };
    tool::ArgumentReader reader(line, args);
    while (!reader.Done()) {
        const std::string_view arg = reader.Next();
        if (arg == "--mode" || arg == "--render" || arg == "--display") {
            const auto text = reader.Value(arg);
            if (!text) return tool::EXIT_USAGE;
            const bool mode = arg == "--mode";
            const ScreenSize size = ParseSize(*text, mode ? &bits : nullptr);
            if (!size) return sizeMistake(arg, *text, mode);
            (mode ? screen : arg == "--render" ? render : display) = size;
        } else if (arg == "--frames") {
            const auto value = reader.Integer(arg, 1, 100000);
            if (!value) return tool::EXIT_USAGE;
            frames = static_cast<int>(*value);
        } else if (arg == "--screenshot") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            screenshot = *value;
        } else if (arg == "--scene") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            if (*value != "test" && *value != "3d" && *value != "play" && *value != "hud") {
                return line.Mistake("--scene takes 3d, play, test or hud, not '" +
                                    std::string(*value) + "'");
            }
            sceneName = *value;
            sceneGiven = true;
        } else if (arg == "--model") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            modelName = *value;
        } else if (arg == "--movie") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            movieName = *value;
        } else if (arg == "--room") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            if (!FindRoomTable(std::string(*value).c_str())) {
                return line.Mistake("--room takes Garage, NidWalls, Workshop, LivingRoom, BobRoom, "
                                    "Kitchen, Hallway or Attic, not '" +
                                    std::string(*value) + "'");
            }
            roomName = *value;
        } else if (arg == "--texture-level") {
            const auto value = reader.Integer(arg, 0, 2);
            if (!value) return tool::EXIT_USAGE;
            textureLevel = static_cast<int>(*value);
        } else if (arg == "--animation") {
            const auto name = reader.Value(arg);
            if (!name) return tool::EXIT_USAGE;
            const auto steps = reader.Integer("--animation STEPS", 1, 65535);
            if (!steps) return tool::EXIT_USAGE;
            animationName = *name;
            animationSteps = static_cast<unsigned>(*steps);
        } else if (arg == "--windowed" || arg == "--fullscreen") {
            const int wanted = arg == "--windowed" ? 1 : 2;
            if (kind != 0 && kind != wanted)
                return line.Mistake("--windowed and --fullscreen exclude each other");
            kind = wanted;
        } else if (arg == "--effect") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            const auto& names = EffectShotNames();
            if (std::find(names.begin(), names.end(), *value) == names.end())
                return line.Mistake("--effect takes one of the names --help lists, not '" +
                                    std::string(*value) + "'");
            effectName = *value;
        } else if (arg == "--level") {
            const auto value = reader.Integer(arg, 0, 7);
            if (!value) return tool::EXIT_USAGE;
            effectLevel = static_cast<int>(*value);
        } else if (arg == "--distance") {
            const auto value = reader.Integer(arg, 1, 2000);
            if (!value) return tool::EXIT_USAGE;
            effectDistance = static_cast<float>(*value);
        } else if (arg == "--system-memory") {
            systemMemory = true;
        } else if (arg == "--paced") {
            paced = true;
        } else {
            return line.Mistake("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (!effectName.empty()) {
        if (sceneGiven || !modelName.empty() || !movieName.empty() || !roomName.empty())
            return line.Mistake("--effect shows a level's room of its own: give no other scene");
        if (screenshot.empty())
            return line.Mistake("--effect writes a picture: it needs --screenshot");
        const std::string failed = TakeEffectShot(effectLevel, effectName, effectDistance,
                                                  frames < 0 ? 1 : frames, screenshot);
        if (!failed.empty()) return line.Failure(failed);
        std::printf("tvek-display: wrote %s\n", screenshot.c_str());
        return 0;
    }
    if (paced && (frames < 0 || sceneName != "play" || !modelName.empty()))
        return line.Mistake("--paced paces the frames of the play scene: it needs --scene play "
                            "and --frames");
    if (!animationName.empty() && modelName.empty())
        return line.Mistake("--animation plays a model's animation: it needs --model");
    if ((sceneGiven ? 1 : 0) + (modelName.empty() ? 0 : 1) + (movieName.empty() ? 0 : 1) +
            (roomName.empty() ? 0 : 1) >
        1) {
        return line.Mistake(
            "--scene, --model, --movie and --room each choose what to show: give one");
    }
    if (textureLevel >= 0 && roomName.empty())
        return line.Mistake("--texture-level sets the level a room is shown at: it needs --room");
    if (textureLevel < 0) textureLevel = 0;
    // The desktop has 16 bits: an 8-bit screen needs full screen.
    if (kind == 0) kind = bits == 8 ? 2 : 1;
    if (kind == 1 && bits == 8) return line.Mistake("8-bit screens need --fullscreen");
    if (!display) display = screen;
    if (!render) render = display;
    // The game places its screen icons by the picture's width, and has no place for them in a
    // picture 512 wide: it never shows one, and the display would stop with its fatal message.
    if (CalculateScreenSizeWidth(display) == 512) {
        return line.Mistake("the game shows its picture (--display, else the --mode size) at "
                            "640x480, 320x240 or 640x300, never 512x384; a 512x384 screen "
                            "shows a 320x240 picture: --mode 512x384x16 --display 320x240");
    }

    const std::string noDisplay = platform::NoDisplayReason();
    if (!noDisplay.empty()) {
        return line.Failure(noDisplay +
                            "\nA window needs a display: set DISPLAY (or WAYLAND_DISPLAY), or "
                            "draw without one:\n  SDL_VIDEODRIVER=offscreen tvek-display "
                            "--frames N --screenshot FILE.png");
    }

    const ScreenMode mode(kind, bits, screen, display, render, textureLevel, true, false, 1,
                          systemMemory);
    ToolWindow opened(mode, Procedure);
    if (!opened.Get()) return line.Mistake("the display does not offer that mode");
    Window* window = opened.Get();
    std::unique_ptr<Scene3D> scene;
    std::unique_ptr<PlayScene> play;
    std::unique_ptr<ModelView> view;
    std::unique_ptr<MoviePlayer> movie;
    std::unique_ptr<RoomView> room;
    std::unique_ptr<HudScene> hud;
    if (!movieName.empty()) {
        movie = std::make_unique<MoviePlayer>(movieName);
    } else if (!roomName.empty()) {
        if (frames < 0)
            CapFrameRate();
        else
            UseFixedFrameTime(PLAY_FRAME_MS);
        room = std::make_unique<RoomView>(*window, *FindRoomKind(roomName.c_str()), textureLevel);
    } else if (!modelName.empty()) {
        view = std::make_unique<ModelView>(*window, modelName, animationName, animationSteps);
    } else if (sceneName == "3d") {
        scene = std::make_unique<Scene3D>(*window);
    } else if (sceneName == "play") {
        if (frames < 0 || paced)
            CapFrameRate();
        else
            UseFixedFrameTime(PLAY_FRAME_MS);
        play = std::make_unique<PlayScene>(*window);
    } else if (sceneName == "hud") {
        UseFixedFrameTime(PLAY_FRAME_MS);
        hud = std::make_unique<HudScene>(*window);
    } else {
        PrepareTestPicture(*window);
    }

    DirectDraw& dd = *window->GetDirectDraw();
    std::printf("tvek-display: %dx%d, %d bits, %s, update method %d\n",
                CalculateScreenSizeWidth(screen), CalculateScreenSizeHeight(screen), bits,
                kind == 1 ? "windowed" : "full screen", dd.UpdateMethod());
    std::fflush(stdout); // a script watching the output knows the window is up
    if (movie) movie->Report();
    for (int frame = 0; (frames < 0 || frame < frames) && !quitting; ++frame) {
        const std::int64_t start = platform::Milliseconds();
        if (movie) {
            // One movie frame a turn, at its time; the end of the movie ends the run.
            if (!movie->ShowNextFrame(*window->Handle(), quitting)) break;
            continue;
        }
        if (view) {
            view->Draw(frame);
        } else if (scene) {
            scene->Draw(frame);
        } else if (play) {
            play->Draw(frame); // the tick paces itself
        } else if (room) {
            room->Draw(frame);
        } else if (hud) {
            hud->Draw(frame);
        } else {
            DrawTestPicture(*window, frame);
            dd.UpdateScreen(window->ScreenRect(), window->RenderRect(), window->DisplayRect());
        }
        if (!window->Handle()->PumpMessages()) quitting = true;
        // About 30 frames a second when a person watches, sleeping between looks at the queue.
        while (frames < 0 && !play && !room && !hud && !quitting &&
               platform::Milliseconds() - start < 33) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!window->Handle()->PumpMessages()) quitting = true;
        }
    }
    int status = 0;
    if (!screenshot.empty()) {
        std::vector<std::uint16_t> pixels;
        int width = 0, height = 0;
        if (!window->Handle()->ReadScreen(pixels, width, height) ||
            !platform::WritePng565(screenshot, pixels, width, height)) {
            status = line.Failure("could not write " + screenshot);
        } else {
            std::printf("tvek-display: wrote %s (%dx%d)\n", screenshot.c_str(), width, height);
        }
    }
    movie.reset();
    view.reset();
    room.reset();
    hud.reset();
    scene.reset();
    play.reset();
    CapFrameRate();
    return status;
}
