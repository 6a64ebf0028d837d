#pragma once
// Where the game's files are. Every path is relative to the current directory, which the
// installation's registry entry makes the program's own "Exe" directory. The data and video
// directories are the installed siblings, or folders on the game CD when the installer left them
// there.
#include <string>

inline constexpr const char* INSTALL_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory";
inline constexpr const char* INSTALL_OPTIONS_KEY =
    "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS";

// Never on the CD.
inline constexpr const char* ASSETS_DIRECTORY = "..\\Assets";
inline constexpr const char* CONTROL_FILES_DIRECTORY = "..\\Assets\\ControlFiles";
inline constexpr const char* CONTROL_DIRECTORY = "..\\Control";

inline constexpr const char* DEFAULT_DATA_DIRECTORY = "..\\Data";
inline constexpr const char* DEFAULT_VIDEO_DIRECTORY = "..\\Video";

// The file whose presence on a CD-ROM drive marks the game disc.
inline constexpr const char* CD_IDENT_FILE = "ident\\6214907.318.txt";

// Once, at start-up, before any file is read: finds the CD, then reads the install options.
void FindInstallPaths();

// The root of the game CD followed by "install\" into cdRoot; false (and empty) without it.
bool FindGameCd(std::string& cdRoot);
// Changes to the installed "Exe" directory and picks the data and video directories.
void ReadInstallOptions(const std::string& cdRoot);

const std::string& DataDirectory();
const std::string& VideoDirectory();
