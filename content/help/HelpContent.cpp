// tvek-help-content --words DIR FOLDER: writes the help file of every help file the game opens
// into FOLDER (the game tree's help folder) from the words of DIR/help.txt, rewriting only those
// whose bytes changed.
#include "content/help/HelpTopics.h"
#include "platform/files/Files.h"
#include "toolkit/CommandLine.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr const char* USAGE = "usage: tvek-help-content --words DIR FOLDER\n"
                              "Writes a help file for every help file the game opens into\n"
                              "FOLDER, from the words of DIR/help.txt.\n"
                              "  -h, --help  this text\n";

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("tvek-help-content", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    if (args.size() != 3 || args[0] != "--words" || args[2].starts_with("-"))
        return line.Mistake("give --words DIR and one FOLDER");
    std::vector<StandInHelpFile> files;
    try {
        files = StandInHelpFiles(Words::Read(std::string(args[1]) + "/help.txt"));
    } catch (const WordsError& e) {
        return line.Failure(e.what());
    }
    const std::string folder(args[2]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const StandInHelpFile& file : files) {
        const std::string path = folder + "/" + file.name;
        const std::string bytes = HelpFileBytes(file);
        std::vector<std::uint8_t> old;
        if (platform::ReadFile(path, old) && std::string(old.begin(), old.end()) == bytes) continue;
        if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return line.Failure("cannot write " + path);
    }
    return 0;
}
