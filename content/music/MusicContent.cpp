// tvek-music-content TREE: writes the stand-in room music into a game tree: the 64 sources in
// TREE/Assets/Music and their data files in TREE/Data, converted by the game's own code.
#include "content/music/StandInMusic.h"
#include "render/display/GlobalInterfaces.h"
#include "tools/common/CommandLine.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr const char* USAGE =
    "usage: tvek-music-content TREE\n"
    "Writes the 64 stand-in music tracks of the rooms into the game tree\n"
    "TREE: the sources into Assets/Music, the data files into Data.\n"
    "  -h, --help  this text\n";

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("tvek-music-content", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    if (args.size() != 1 || args[0].starts_with("-"))
        return line.Mistake(args.empty() ? "no TREE given" : "one TREE only");
    namespace fs = std::filesystem;
    const fs::path tree(args[0]);
    std::error_code error;
    // Directories that already exist are no error here, so the tool can run again on a finished
    // tree.
    for (const char* dir : {"Exe", "Data", "Assets/Music"})
        fs::create_directories(tree / dir, error);
    // WriteStandInTracks is given no path, so the tree reaches it through the working directory.
    // Exe must exist before this step, and a relative TREE no longer resolves after it.
    fs::current_path(tree / "Exe", error);
    if (error) return line.Failure("cannot enter " + (tree / "Exe").string());
    // The sound card stands in the globals before the tracks are written and is released before
    // main returns, not left to the destruction of globals at exit.
    Globals().directSound = std::make_unique<platform::SoundCard>(
        platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, false});
    WriteStandInTracks();
    Globals().directSound.reset();
    return 0;
}
