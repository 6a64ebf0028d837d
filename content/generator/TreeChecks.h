#pragma once
// Checks of an install tree against what the game declares (tvek-data load-groups and
// check-content, and the tests).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Window;

// A 640 x 480 16-bit window, the screen format assets load for, with the global interfaces
// behind it and the sound system on a stereo card that opens no device; on SDL's dummy driver
// unless SDL_VIDEODRIVER says otherwise. One at a time.
class DataDisplay {
public:
    DataDisplay();
    ~DataDisplay();
    DataDisplay(const DataDisplay&) = delete;
    DataDisplay& operator=(const DataDisplay&) = delete;

private:
    std::unique_ptr<Window> window;
};

// Every data group that some asset on the GameData list belongs to, ascending.
std::vector<int> DeclaredGroups();

// Loads each group as the game does (request, sync), counts the assets it loaded, frees it again
// (release, sync) and prints "group G: N assets" to `out`. Runs from the current directory, the
// tree's Exe, in a DataDisplay of its own. A fault of a file ends in the game's fatal path.
// Returns the number of assets loaded in all.
int LoadGroups(const std::vector<int>& groups, std::FILE* out);

// Every file the game reads that the tree lacks or cannot serve: each declared asset's data
// file, each parameter block, each declared control file. A data file or block must open and
// carry a container header whose sizes match the file; a sound's file must be a RIFF wave file.
// One line per fault, naming the file and what declares it.
std::vector<std::string> CheckContent(const std::string& tree);
