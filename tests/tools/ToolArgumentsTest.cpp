// The tools' own command-line manners: --help and -h on standard output with exit code 0 (even
// without a display); every mistake said plainly on standard error, "PROGRAM: what was wrong",
// then the usage, exit code 2, and nothing done.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One program under test. The name is what the program must call itself at the head of its usage
// and its complaints; the path is what gets started. Both are plain pointers to static text, which
// lets a Tool be constexpr and be copied freely into the table of mistakes.
struct Tool {
    const char* name;
    const char* path;
};
// The paths are macros that the build must define as strings. The names are compared letter for
// letter with what the programs print, so renaming a program means changing its name here too.
constexpr Tool DATA{"tvek-data", TVEK_DATA_TOOL};
constexpr Tool DISPLAY{"tvek-display", TVEK_DISPLAY_TOOL};
constexpr Tool SIM{"tvek-sim", TVEK_SIM_TOOL};
constexpr Tool SETUP{"setup", TVEK_SETUP_TOOL};
constexpr Tool PICTURES{"tvek-launcher-pictures", TVEK_PICTURES_TOOL};
constexpr Tool CONTENT{"tvek-content", TVEK_CONTENT_TOOL};
constexpr Tool SOUND{"tvek-sound", TVEK_SOUND_TOOL};
// A further tool declared here gets its help tested only once it also stands in the list that the
// help test loops over.
constexpr Tool SHELL{"tvek-shell", TVEK_SHELL_TOOL};

// Nothing to show on: help needs no display. A registry nobody can write, should the installer
// act on a mistake.
const ToolEnvironment NO_DISPLAY{{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                                 {"TVEK_REGISTRY=/nonexistent/registry"}};

// Both spellings are tried on all eight programs, sixteen runs in all, each a process of its own,
// so nothing one run does in memory can help the next.
TEST(ToolArgumentsTest, HelpGoesToStandardOutput) {
    for (const Tool& tool : {DATA, DISPLAY, SIM, SETUP, PICTURES, CONTENT, SOUND, SHELL}) {
        for (const char* help : {"--help", "-h"}) {
            // The help option is the sole argument given; RunTool puts the program's path in front
            // of it as argv[0] and returns when the child has ended.
            const ToolResult run = RunTool(tool.path, {help}, ".", NO_DISPLAY);
            EXPECT_EQ(run.code, 0) << tool.name << " " << help;
            // rfind with position 0 can match at the very start and nowhere else, so this asks
            // whether the output begins with the text. A usage that comes after some other line
            // gives npos, not 0, and fails.
            EXPECT_EQ(run.out.rfind(std::string("usage: ") + tool.name, 0), 0u) << run.out;
            // Must be wholly empty: even a warning about the absent display would fail here.
            EXPECT_EQ(run.err, "") << tool.name;
        }
    }
}

// Numbers are tried just past their limits: --frames 0 lies one below 1, --level 8 one above 7,
// --seed 4294967296 one above the largest 32-bit value. --frames 12x must not be read as 12. The
// twenty digits of 99999999999999999999 exceed the largest 64-bit value, 18446744073709551615, and
// must not wrap into the range. -5 must be taken as the value of --frames, not as another option,
// and nan is refused as a coordinate although the C library's strtod reads it as a number.
TEST(ToolArgumentsTest, MistakesAreSaidPlainlyWithExitCode2) {
    // Some rows hold two mistakes and so also fix which one is told: a bad value or an unknown
    // argument goes before something left out. "build t --jobs 0" complains of the 0 although
    // --recipes and --parameters are missing too, "script-walk --lose 4" of the 4 and not of the
    // absent --scene, and "play hum --loud" of --loud and not of the absent --out. Reordering the
    // checks inside a tool can therefore break rows here.
    const struct {
        // Held by value, so a row keeps its own copy of the two pointers.
        Tool tool;
        // The arguments alone, without the program's name. An empty list starts the program bare,
        // which for tvek-data must give "no command given".
        std::vector<std::string> args;
        // The exact words between "PROGRAM: " and the line break before the usage. Values are
        // quoted back as they were typed, and names are matched by case: "garage" is refused where
        // "Garage" is a room.
        std::string what;
    } cases[] = {
        {DATA, {}, "no command given"},
        {DATA, {"frobnicate"}, "unknown command 'frobnicate'"},
        {DATA, {"pack", "in.bin"}, "pack needs IN and OUT"},
        {DATA, {"pack", "--method", "5", "a", "b"}, "--method takes 0, 16 or 256, not '5'"},
        {DATA, {"pack", "--method"}, "--method needs a value"},
        {DATA, {"unpack", "a", "b", "c"}, "unpack needs IN and OUT"},
        {DATA, {"ctl-dump"}, "ctl-dump needs one NAME"},
        {DATA, {"con-check"}, "con-check needs one DIR"},
        {DATA,
         {"model-info", "hero.obj"},
         "model-info takes a .sim, .ful or .anm file, not hero.obj"},
        {DATA, {"image-info", "ic_9.bmp"}, "image-info takes a .wmg or .rmg file, not ic_9.bmp"},
        {DATA, {"bsp-query", "a.bsp"}, "bsp-query needs FILE and a query"},
        {DATA,
         {"bsp-query", "a.bsp", "cube", "1"},
         "bsp-query asks point, sphere or line, not 'cube'"},
        {DATA, {"bsp-query", "a.bsp", "sphere", "1", "2", "3"}, "bsp-query sphere needs X Y Z R"},
        {DATA,
         {"bsp-query", "a.bsp", "point", "1", "x", "0"},
         "bsp-query: Y takes a number, not 'x'"},
        {DATA,
         {"bsp-query", "a.bsp", "line", "0", "0", "0", "1", "1", "nan"},
         "bsp-query: Z2 takes a number, not 'nan'"},
        {DISPLAY, {"--frames", "abc"}, "--frames takes a whole number from 1 to 100000, not 'abc'"},
        {DISPLAY, {"--frames", "-5"}, "--frames takes a whole number from 1 to 100000, not '-5'"},
        {DISPLAY, {"--frames", "0"}, "--frames takes a whole number from 1 to 100000, not '0'"},
        {DISPLAY,
         {"--frames", "99999999999999999999"},
         "--frames takes a whole number from 1 to 100000, not '99999999999999999999'"},
        {DISPLAY, {"--frames", "12x"}, "--frames takes a whole number from 1 to 100000, not '12x'"},
        {DISPLAY, {"--frames"}, "--frames needs a value"},
        {DISPLAY,
         {"--mode", "800x600x16"},
         "--mode takes one of 640x480, 512x384, 320x240, 640x300, with x8 or x16 after it for the "
         "depth, not '800x600x16'"},
        {DISPLAY,
         {"--mode", "640x480x24"},
         "--mode takes one of 640x480, 512x384, 320x240, 640x300, with x8 or x16 after it for the "
         "depth, not '640x480x24'"},
        {DISPLAY,
         {"--mode", "512x384x16"},
         "the game shows its picture (--display, else the --mode size) at 640x480, 320x240 or "
         "640x300, never 512x384; a 512x384 screen shows a 320x240 picture: --mode 512x384x16 "
         "--display 320x240"},
        {DISPLAY,
         {"--display", "512x384"},
         "the game shows its picture (--display, else the --mode size) at 640x480, 320x240 or "
         "640x300, never 512x384; a 512x384 screen shows a 320x240 picture: --mode 512x384x16 "
         "--display 320x240"},
        {DISPLAY,
         {"--render", "320x240x8"},
         "--render takes one of 640x480, 512x384, 320x240, 640x300, not '320x240x8'"},
        {DISPLAY, {"--scene", "2d"}, "--scene takes 3d, play, test or hud, not '2d'"},
        {DISPLAY,
         {"--model", "hero", "--animation", "walk", "0"},
         "--animation STEPS takes a whole number from 1 to 65535, not '0'"},
        {DISPLAY,
         {"--animation", "walk", "12"},
         "--animation plays a model's animation: it needs --model"},
        {DISPLAY,
         {"--scene", "test", "--model", "hero"},
         "--scene, --model, --movie and --room each choose what to show: give one"},
        {DISPLAY,
         {"--movie", "m_logo", "--model", "hero"},
         "--scene, --model, --movie and --room each choose what to show: give one"},
        {DISPLAY, {"--movie"}, "--movie needs a value"},
        {DISPLAY, {"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {DISPLAY, {"--mode", "640x480x8", "--windowed"}, "8-bit screens need --fullscreen"},
        {DISPLAY,
         {"--scene", "3d", "--frames", "5", "--paced"},
         "--paced paces the frames of the play scene: it needs --scene play and --frames"},
        {DISPLAY, {"--bogus"}, "unknown argument '--bogus'"},
        {DISPLAY,
         {"--room", "garage"},
         "--room takes Garage, NidWalls, Workshop, LivingRoom, BobRoom, Kitchen, Hallway or Attic, "
         "not 'garage'"},
        {DISPLAY,
         {"--room", "Attic", "--movie", "x"},
         "--scene, --model, --movie and --room each choose what to show: give one"},
        {DISPLAY,
         {"--texture-level", "1"},
         "--texture-level sets the level a room is shown at: it needs --room"},
        {DISPLAY,
         {"--room", "Attic", "--texture-level", "3"},
         "--texture-level takes a whole number from 0 to 2, not '3'"},
        {SIM, {"clock", "--seed", "3"}, "the clock scenario has no use for --seed"},
        {SIM, {"clock", "--level", "3"}, "the clock scenario has no use for --level"},
        {SIM, {"music", "--level", "8"}, "--level takes a whole number from 0 to 7, not '8'"},
        {SIM, {"music", "--count", "0"}, "--count takes a whole number from 1 to 1000, not '0'"},
        {SETUP, {"--bogus"}, "unknown argument '--bogus'"},
        {SETUP, {"--uninstall", "extra"}, "--uninstall takes nothing after it, not 'extra'"},
        {PICTURES, {}, "no FOLDER given"},
        {PICTURES, {"--seed"}, "--seed needs a value"},
        {PICTURES,
         {"--seed", "x", "out"},
         "--seed takes a whole number from 0 to 4294967295, not 'x'"},
        {PICTURES,
         {"--seed", "4294967296", "out"},
         "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        {PICTURES, {"--bogus", "out"}, "unknown argument '--bogus'"},
        {PICTURES, {"out", "more"}, "one FOLDER only, not 'more' as well"},
        {DATA, {"load-groups"}, "load-groups needs GROUP... or --all"},
        {DATA,
         {"load-groups", "3", "-1"},
         "load-groups takes groups from 0 to 2147483647, not '-1'"},
        {DATA, {"check-content"}, "check-content needs one TREE"},
        {DATA, {"room"}, "room needs a room class NAME"},
        {DATA,
         {"room", "Cellar"},
         "room takes Garage, NidWalls, Workshop, LivingRoom, BobRoom, Kitchen, Hallway or Attic, "
         "not 'Cellar'"},
        {DATA,
         {"room", "Attic", "--texture-level", "3"},
         "--texture-level takes 0, 1 or 2, not '3'"},
        {DATA, {"room", "Attic", "2"}, "room takes NAME [--texture-level 0|1|2]"},
        {CONTENT, {}, "no command given"},
        {CONTENT, {"paint"}, "unknown command 'paint'"},
        {CONTENT, {"build"}, "build needs the TREE first"},
        {CONTENT, {"build", "t"}, "build needs --recipes and --parameters"},
        {CONTENT,
         {"build", "t", "--jobs", "0"},
         "--jobs takes a whole number from 1 to 256, not '0'"},
        {CONTENT, {"build", "t", "--seed"}, "--seed needs a value"},
        {CONTENT, {"build", "t", "--colour", "red"}, "unknown argument '--colour'"},
        {CONTENT, {"list", "--recipes"}, "list takes only --recipes DIR"},
        {SOUND, {}, "no command given"},
        {SOUND, {"hum"}, "unknown command 'hum'"},
        {SOUND, {"wav-check"}, "wav-check needs one FILE"},
        {SOUND, {"volume", "1"}, "volume needs POWER and DISTANCE"},
        {SOUND, {"volume", "loud", "30"}, "volume: POWER takes a number, not 'loud'"},
        {SOUND, {"volume", "1", "far"}, "volume: DISTANCE takes a number, not 'far'"},
        {SOUND, {"play", "--out", "o.wav"}, "play needs a NAME"},
        {SOUND, {"play", "hum"}, "play needs --out FILE.wav"},
        {SOUND, {"play", "hum", "--out"}, "--out needs a value"},
        {SOUND,
         {"play", "hum", "--left", "30", "--out", "o.wav"},
         "--left and --right place the sound together: give both"},
        {SOUND,
         {"play", "hum", "--right", "near", "--out", "o.wav"},
         "--right takes a number, not 'near'"},
        {SOUND, {"play", "hum", "--loud"}, "unknown argument '--loud'"},
        {SHELL, {}, "no command given"},
        {SHELL, {"menu"}, "unknown command 'menu'"},
        {SHELL,
         {"menu-dump", "--levels", "9"},
         "--levels takes a whole number from 0 to 8, not '9'"},
        {SHELL, {"menu-dump", "--all"}, "unknown argument '--all'"},
        {SHELL, {"dialog"}, "dialog needs an ID"},
        {SHELL, {"dialog", "119"}, "no dialog '119' (111 to 118, 123, 125, 126, 128, 129)"},
        {SHELL, {"dialog", "111", "--keys", "click:1,press:2"}, "--keys: no key 'press:2'"},
        {SHELL, {"dialog", "111", "--keys", "joy:256"}, "--keys: no key 'joy:256'"},
        {SHELL, {"dialog", "111", "--screenshot"}, "--screenshot needs a value"},
        {SHELL, {"options-dump"}, "options-dump needs one FILE"},
        {SHELL,
         {"script-walk", "--scene", "8", "--win"},
         "--scene takes a whole number from 0 to 7, not '8'"},
        {SHELL,
         {"script-walk", "--scene", "1"},
         "script-walk needs --scene N and --win or --lose K"},
        {SHELL, {"script-walk", "--lose", "4"}, "--lose takes a whole number from 1 to 3, not '4'"},
        {SHELL, {"sav-dump"}, "sav-dump needs one FILE"},
        {SHELL, {"hiscore-dump", "a", "b"}, "hiscore-dump needs one FILE"},
        {SHELL,
         {"screen", "map8", "--screenshot", "x.png"},
         "no screen 'map8' (title, map0-7, cashout0-7, highscores, highscores0-7, about0-3)"},
        {SHELL, {"screen", "title"}, "screen needs --screenshot FILE.png"},
        {SHELL,
         {"screen", "title", "--size", "800x600"},
         "--size is 640x480 or 320x240, not '800x600'"},
    };
    // Every row is a fresh process, and a failed expectation does not stop the loop, so one run of
    // the test shows all rows that went wrong.
    for (const auto& c : cases) {
        // No display either: a mistake is found before a window is looked for.
        const ToolResult run = RunTool(c.tool.path, c.args, ".", NO_DISPLAY);
        // A child ended by a signal or killed at the time limit is reported as -1, so a crash or a
        // hang cannot pass for a refused command line.
        EXPECT_EQ(run.code, 2) << c.what;
        // For tvek-data without arguments the error text must begin "tvek-data: no command given",
        // then a line break, then "usage: tvek-data". The line break right after the message means
        // that extra words at its end fail too, while the rest of the usage is left open.
        EXPECT_EQ(
            run.err.rfind(std::string(c.tool.name) + ": " + c.what + "\nusage: " + c.tool.name, 0),
            0u)
            << run.err;
        // The usage shown after a mistake belongs on standard error; printing it on standard
        // output, as help does, would fail here.
        EXPECT_EQ(run.out, "") << c.what;
    }
}

} // namespace
