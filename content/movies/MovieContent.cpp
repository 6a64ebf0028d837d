// tvek-movie-content FOLDER: writes the stand-in movie of every movie the game names into FOLDER
// (the game tree's Video folder), as "<name>.smk".
#include "content/movies/StandInMovie.h"
#include "tools/common/CommandLine.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr const char* USAGE = "usage: tvek-movie-content FOLDER\n"
                              "Writes a stand-in Smacker movie for every movie the game names\n"
                              "into FOLDER, as NAME.smk.\n"
                              "  -h, --help  this text\n";

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("tvek-movie-content", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    if (args.size() != 1 || args[0].starts_with("-"))
        return line.Mistake(args.empty() ? "no FOLDER given" : "one FOLDER only");
    const std::string folder(args[0]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string failed;
    if (!WriteStandInMovies(folder, failed)) return line.Failure("cannot write " + failed);
    return 0;
}
