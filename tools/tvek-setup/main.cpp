// The installer and uninstaller of the game's tree, the program the disc keeps as
// "install/setup". Installing copies nothing: the tree is used where it lies, and installing
// registers it, as the game and the launcher read the registry:
//
//     setup               Directory\Exe = <tree>/Exe, INSTALL OPTIONS 1 and 2 (movies and data
//                         installed), and the uninstall command line "<this program>" --uninstall
//     setup --uninstall   removes those keys again (and the company key once it is empty)
//
// <tree> is the folder above the one that holds this program. Saved games and options stay.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/registry/Registry.h"
#include "toolkit/CommandLine.h"

namespace {

constexpr const char* COMPANY_KEY = "SOFTWARE\\Corvane, Inc.";
constexpr const char* PRODUCT_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug";
constexpr const char* DIRECTORY_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory";
constexpr const char* OPTIONS_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS";
constexpr const char* UNINSTALL_KEY =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TolvekBugDeinstall";

constexpr const char* USAGE =
    "usage: setup [--uninstall]\n"
    "Registers the game tree above this program's folder in the registry file, or with\n"
    "--uninstall removes the registration.\n";

int Fail(const tool::CommandLine& line, const std::string& what) {
    return line.Failure(what + " (registry file " + platform::RegistryFilePath() + ")");
}

int Install(const tool::CommandLine& line) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return Fail(line, "cannot find where this program lies");
    const std::string tree = self.parent_path().parent_path().string();
    const std::string exe = tree + "/Exe";
    if (exe.find_first_of("\r\n") != std::string::npos)
        return Fail(line, "the folder name holds a line break");
    std::string uninstall(1, '"');
    uninstall += self.string();
    uninstall += "\" --uninstall";
    if (!platform::RegistryWriteValue(DIRECTORY_KEY, "Exe", exe) ||
        !platform::RegistryWriteValue(OPTIONS_KEY, "1", "1") ||
        !platform::RegistryWriteValue(OPTIONS_KEY, "2", "1") ||
        !platform::RegistryWriteValue(UNINSTALL_KEY, "UninstallString", uninstall)) {
        return Fail(line, "cannot write the registry");
    }
    std::printf("Tolvek Bug installed: %s\n", exe.c_str());
    return 0;
}

int Uninstall(const tool::CommandLine& line) {
    if (!platform::RegistryReadable()) return Fail(line, "cannot read the registry");
    if (!platform::RegistryDeleteKey(PRODUCT_KEY) || !platform::RegistryDeleteKey(UNINSTALL_KEY))
        return Fail(line, "cannot write the registry");
    if (platform::RegistrySubkeys(COMPANY_KEY).empty() &&
        platform::RegistryValueNames(COMPANY_KEY).empty() &&
        !platform::RegistryDeleteKey(COMPANY_KEY)) {
        return Fail(line, "cannot write the registry");
    }
    std::printf("Tolvek Bug uninstalled\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("setup", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    if (args.empty()) return Install(line);
    if (args[0] != "--uninstall")
        return line.Mistake("unknown argument '" + std::string(args[0]) + "'");
    if (args.size() > 1)
        return line.Mistake("--uninstall takes nothing after it, not '" + std::string(args[1]) +
                            "'");
    return Uninstall(line);
}
