/*
 * Compares an install tree with the game's own lists of assets, parameter blocks, control files
 * and movies, and loads asset groups for real. CheckContent only inspects files: it picks a fault
 * function by the kind of file, and each of these answers with an empty string or the reason.
 * LoadGroups goes further and runs the game's loading inside a DataDisplay, which sets up the
 * window, interfaces and sound that this needs and takes them down again at the end. The GameData
 * list is shared by the whole program, so the groups are loaded one after another.
 */
#include "content/generator/TreeChecks.h"

#include "audio/movies/MovieNames.h"
#include "audio/sound/SoundSystem.h"
#include "content/generator/ContentTree.h"
#include "data/files/BinaryFileStream.h"
#include "data/files/ControlFileName.h"
#include "data/files/GameData.h"
#include "data/files/InstallPaths.h"
#include "data/files/ParameterBlocks.h"
#include "platform/files/Files.h"
#include "platform/video/Movie.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Uses the asset's own stream output, so a fault names the asset as the game prints it.
std::string Printed(const GameData& asset) {
    std::ostringstream out;
    out << asset;
    return out.str();
}

// A data file the game reads through its container: the header must announce what the file
// holds. Empty when the file serves, else what is wrong.
std::string ContainerFault(const std::string& path) {
    if (!platform::FileExists(path)) return "missing";
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) return "unreadable";
    // Must come before the copies below, which read the header fields without further tests.
    if (bytes.size() < BinaryFileStream::HEADER_SIZE) return "unreadable: shorter than a header";
    std::uint16_t magic;
    std::int32_t payload, uncompressed;
    // The header is packed: the magic at 0, the method at 2, the payload size at 3 and the
    // uncompressed size at 7. The two sizes lie at odd offsets, so they are copied with memcpy and
    // not read through a pointer.
    std::memcpy(&magic, bytes.data(), 2);
    std::memcpy(&payload, bytes.data() + 3, 4);
    std::memcpy(&uncompressed, bytes.data() + 7, 4);
    const int method = bytes[2];
    if (magic != BinaryFileStream::MAGIC) return "unreadable: not a data container";
    if (method != BinaryFileStream::STORED && method != BinaryFileStream::LZ)
        return "unreadable: unknown compression";
    // The sign is tested first because a negative size cast to size_t would become a huge number.
    // The payload must fill the rest of the file exactly, so both a cut file and trailing bytes
    // are faults.
    if (payload < 0 ||
        static_cast<std::size_t>(payload) != bytes.size() - BinaryFileStream::HEADER_SIZE)
        return "unreadable: the header announces " + std::to_string(payload) +
               " bytes of payload, the file holds " +
               std::to_string(bytes.size() - BinaryFileStream::HEADER_SIZE);
    // Stored data must have equal sizes. For LZ only a positive size is asked for, since nothing
    // is decompressed here.
    if (uncompressed <= 0 || (method == BinaryFileStream::STORED && uncompressed != payload))
        return "unreadable: bad uncompressed size";
    return "";
}

// Files that are not containers (control files): present and readable.
std::string PlainFault(const std::string& path) {
    if (!platform::FileExists(path)) return "missing";
    std::vector<std::uint8_t> bytes;
    return platform::ReadFile(path, bytes) ? "" : "unreadable";
}

// A sound's data file: a RIFF file of the WAVE form (the game's reader checks the rest).
std::string WaveFault(const std::string& path) {
    if (!platform::FileExists(path)) return "missing";
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) return "unreadable";
    // The length test guards the two comparisons. Bytes 4 to 7, the RIFF size, are passed over and
    // not checked.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "unreadable: not a wave file";
    return "";
}

// A movie: a Smacker file the player opens (decoding its frames is the fuzzer's business).
std::string MovieFault(const std::string& path) {
    if (!platform::FileExists(path)) return "missing";
    return platform::Movie::OpenFile(path) ? "" : "unreadable: not a Smacker movie";
}

} // namespace

// The last argument of setenv, 0, keeps a driver that the caller has already chosen. The
// interfaces are created before the window and the sound system comes last; the destructor undoes
// this in reverse.
DataDisplay::DataDisplay() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A stereo card that mixes on demand: positional sounds load as pairs, as the game loads
    // them, and no sound device is opened.
    CreateGlobalInterfaces(
        Globals(), {}, platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND});
    const ScreenMode mode(1, 16, 1, 1, 1, 0, true, false, 1, false);
    window = std::make_unique<Window>(mode, 0, false, WindowProc);
    // The globals only borrow the pointer; the member owns the window.
    Globals().window = window.get();
    SetDataScreenMode({mode.bitDepth, 0, 1});
    InitSoundSystem();
}

// Sound goes first, while the window and interfaces still exist. The global pointer is cleared
// before the window is destroyed so that it never points to a dead object, and the interfaces are
// released last.
DataDisplay::~DataDisplay() {
    ShutdownSoundSystem();
    Globals().window = nullptr;
    window.reset();
    Globals().windowHandle = nullptr;
    ReleaseGlobalInterfaces(Globals());
}

// The set drops repeated groups and gives them in ascending order.
std::vector<int> DeclaredGroups() {
    std::set<int> groups;
    for (GameData* x = GameData::First(); x; x = x->Next())
        groups.insert(x->Group());
    return {groups.begin(), groups.end()};
}

// The display lives until the function returns, so it outlasts the final release and sync.
int LoadGroups(const std::vector<int>& groups, std::FILE* out) {
    DataDisplay display;
    int total = 0;
    for (int group : groups) {
        RequestGroup(group);
        SyncGameData();
        // The count takes in every loaded asset on the list, not just those of this group. It is
        // right only because the previous group was released and synced before this one was
        // requested.
        int loaded = 0;
        for (GameData* x = GameData::First(); x; x = x->Next())
            if (x->IsLoaded()) ++loaded;
        ReleaseGroup(group);
        SyncGameData();
        std::fprintf(out, "group %d: %d assets\n", group, loaded);
        total += loaded;
    }
    return total;
}

std::vector<std::string> CheckContent(const std::string& tree) {
    std::vector<std::string> faults;
    std::set<std::string> seen;
    // Adds nothing for an empty fault, so the loops can pass each result straight in. A line reads
    // "missing: path (who)".
    auto check = [&](const std::string& gamePath, const std::string& fault,
                     const std::string& who) {
        if (!fault.empty()) faults.push_back(fault + ": " + gamePath + " (" + who + ")");
    };
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (!x->IsFileBased()) continue;
        const std::string gamePath = x->DataPath();
        // Several assets may share one data file. It is checked once, and a fault names the first
        // asset on the list that uses it.
        if (!seen.insert(TreeFile(tree, gamePath)).second) continue;
        const std::string file = TreeFile(tree, gamePath);
        // The extension is compared exactly; whatever is not ".wav" is checked as a container.
        const bool wave = std::strcmp(x->DataExtension(), ".wav") == 0;
        check(gamePath, wave ? WaveFault(file) : ContainerFault(file), Printed(*x));
    }
    for (const ParameterBlock& block : PARAMETER_BLOCKS) {
        const std::string gamePath = std::string(CONTROL_DIRECTORY) + "\\" + block.name + ".con";
        check(gamePath, ContainerFault(TreeFile(tree, gamePath)), "parameter block");
    }
    // Control files are plain text without a header, so being present and readable is all that is
    // asked of them.
    for (const ControlFileName* c = ControlFileName::First(); c; c = c->Next()) {
        const std::string gamePath =
            std::string(CONTROL_FILES_DIRECTORY) + "\\" + c->Name() + ".txt";
        check(gamePath, PlainFault(TreeFile(tree, gamePath)), "control file");
    }
    // Movies are looked up in the default video folder and actually opened, which goes further
    // than a look at the first bytes.
    for (const char* name : AllMovieNames()) {
        const std::string gamePath = std::string(DEFAULT_VIDEO_DIRECTORY) + "\\" + name + ".smk";
        check(gamePath, MovieFault(TreeFile(tree, gamePath)), "movie");
    }
    return faults;
}
