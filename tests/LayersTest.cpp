// Every include of the program's folders points down. The top-level folders stand in the order of
// TVEK_FOLDERS in the root CMakeLists.txt, lowest first; inside a folder, its CMakeLists.txt lists
// its parts (sub-folders) lowest first in TVEK_PARTS, parts joined by '+' sharing a floor. A file
// includes its own folder, a lower one, or, inside its folder, its own part or a lower one. A part
// the list leaves out stands alone: it includes no sibling and no sibling includes it. The tests,
// benchmarks and fuzz targets stand above everything and are not held to the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A floor number for each name; names on one floor share it.
using Floors = std::map<std::string, int>;

struct Layers {
    Floors folders;
    std::map<std::string, Floors> parts; // by folder
};

Floors FloorsOf(const std::vector<std::string>& words) {
    Floors floors;
    for (std::size_t n = 0; n < words.size(); ++n) {
        std::stringstream names(words[n]);
        for (std::string name; std::getline(names, name, '+');)
            floors[name] = static_cast<int>(n);
    }
    return floors;
}

// The words of `set(VARIABLE ...)` in a CMake file; none when it does not set it.
std::vector<std::string> CMakeList(const fs::path& file, const std::string& variable) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::string opening = "set(" + variable;
    const std::size_t at = all.find(opening);
    if (at == std::string::npos) return {};
    const std::size_t end = all.find(')', at);
    std::stringstream body(all.substr(at + opening.size(), end - at - opening.size()));
    std::vector<std::string> words;
    for (std::string word; body >> word;)
        words.push_back(word);
    return words;
}

// The first two components of a path from the root, the second empty for a file at the top.
std::pair<std::string, std::string> FolderAndPart(const std::string& path) {
    const fs::path p(path);
    auto it = p.begin();
    const std::string folder = it->string();
    ++it;
    const fs::path rest(*it);
    ++it;
    return {folder, it == p.end() ? std::string() : rest.string()};
}

// What is wrong with `include` (a path from the root) in `file`; nothing when it points down.
std::optional<std::string> Fault(const Layers& layers, const std::string& file,
                                 const std::string& include) {
    const auto [fromFolder, fromPart] = FolderAndPart(file);
    const auto [toFolder, toPart] = FolderAndPart(include);
    const auto from = layers.folders.find(fromFolder);
    const auto to = layers.folders.find(toFolder);
    if (to == layers.folders.end()) return "reaches " + toFolder + "/, outside the program";
    if (to->second > from->second) return "runs up from " + fromFolder + "/ to " + toFolder + "/";
    if (fromFolder != toFolder || fromPart == toPart) return std::nullopt;
    const auto floors = layers.parts.find(fromFolder);
    const auto floorOf = [&](const std::string& part) -> std::optional<int> {
        if (floors == layers.parts.end()) return std::nullopt;
        const auto found = floors->second.find(part.empty() ? "." : part);
        if (found == floors->second.end()) return std::nullopt;
        return found->second;
    };
    const std::string fromName = fromFolder + "/" + fromPart, toName = toFolder + "/" + toPart;
    const std::optional<int> low = floorOf(toPart), high = floorOf(fromPart);
    if (!low || !high) return fromName + " and " + toName + " are not both among TVEK_PARTS";
    if (*low > *high) return "runs up from " + fromName + " to " + toName;
    return std::nullopt;
}

const std::set<std::string> ABOVE_ALL = {"tests", "bench", "fuzz"};

TEST(LayersTest, EachIncludeIsJudgedByItsFolderAndPart) {
    Layers layers;
    layers.folders = FloorsOf({"base", "engine", "game"});
    layers.parts["engine"] = FloorsOf({"low", "left+right", "high"});
    layers.parts["game"] = FloorsOf({".", "program"});
    struct Case {
        const char* file;
        const char* include;
        bool good;
    };
    const Case cases[] = {
        {"engine/high/A.cpp", "base/B.h", true},
        {"engine/high/A.cpp", "engine/low/B.h", true},
        {"engine/high/A.cpp", "engine/high/B.h", true},
        {"engine/left/A.cpp", "engine/right/B.h", true},
        {"engine/right/A.cpp", "engine/left/B.h", true},
        {"engine/solo/A.cpp", "engine/solo/B.h", true},
        {"game/program/main.cpp", "game/Game.h", true},
        {"game/program/main.cpp", "engine/high/B.h", true},
        {"base/A.cpp", "engine/low/B.h", false},
        {"engine/low/A.cpp", "game/B.h", false},
        {"engine/low/A.cpp", "engine/left/B.h", false},
        {"engine/left/A.cpp", "engine/high/B.h", false},
        {"engine/solo/A.cpp", "engine/low/B.h", false},
        {"engine/low/A.cpp", "engine/solo/B.h", false},
        {"game/Game.cpp", "game/program/B.h", false},
        {"engine/low/A.cpp", "tests/Helper.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Fault(layers, c.file, c.include).has_value(), c.good)
            << c.file << " includes " << c.include;
}

// An include of a program's file: the file and the header, both as paths from the root.
struct Include {
    std::string file;
    std::string header;
};

// Every include between the program's files (the tests, benchmarks and fuzz targets left out);
// a file whose folder is not among the layers is a fault.
std::vector<Include> ScanIncludes(const fs::path& root, const Layers& layers,
                                  std::vector<std::string>& faults) {
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string folder = top.path().filename().string();
        // A folder of the build has a CMakeLists.txt of its own (the build's output has none).
        if (!fs::exists(top.path() / "CMakeLists.txt") || ABOVE_ALL.count(folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (!layers.folders.count(folder)) {
                faults.push_back(file + ": its folder is not among TVEK_FOLDERS");
                break;
            }
            std::ifstream in(entry.path());
            std::smatch match;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, match, includeLine)) continue;
                // A name beside the file is the file's own part; others are from the root.
                const fs::path beside = entry.path().parent_path() / match[1].str();
                const std::string header =
                    fs::exists(beside)
                        ? fs::relative(fs::canonical(beside), fs::canonical(root)).generic_string()
                        : match[1].str();
                if (header.find('/') == std::string::npos) continue; // a system header
                includes.push_back({file, header});
            }
        }
    }
    return includes;
}

Layers ReadLayers(const fs::path& root) {
    Layers layers;
    layers.folders = FloorsOf(CMakeList(root / "CMakeLists.txt", "TVEK_FOLDERS"));
    for (const auto& [folder, floor] : layers.folders)
        layers.parts[folder] = FloorsOf(CMakeList(root / folder / "CMakeLists.txt", "TVEK_PARTS"));
    return layers;
}

// The circles among the files of one room (the files of one directory): a class's header and
// source are one node, which includes another when either of its files does. Each circle is
// given once, as its classes in order of their paths ("a/A a/B").
std::vector<std::string> Circles(const std::vector<Include>& includes) {
    const auto node = [](const std::string& path) {
        return fs::path(path).replace_extension().generic_string();
    };
    std::map<std::string, std::set<std::string>> next;
    for (const Include& include : includes) {
        const std::string from = node(include.file), to = node(include.header);
        if (from == to || fs::path(from).parent_path() != fs::path(to).parent_path()) continue;
        next[from].insert(to);
        next.try_emplace(to);
    }
    const auto reached = [&next](const std::string& start) {
        std::set<std::string> seen;
        std::vector<std::string> open = {start};
        while (!open.empty()) {
            const std::string at = open.back();
            open.pop_back();
            for (const std::string& to : next[at])
                if (seen.insert(to).second) open.push_back(to);
        }
        return seen;
    };
    std::map<std::string, std::set<std::string>> reach;
    for (const auto& [from, tos] : next)
        reach[from] = reached(from);
    std::set<std::string> placed;
    std::vector<std::string> circles;
    for (const auto& [from, reachable] : reach) {
        if (placed.count(from) || !reachable.count(from)) continue;
        std::string circle;
        for (const std::string& other : reachable) {
            if (!reach[other].count(from)) continue;
            placed.insert(other);
            circle += (circle.empty() ? "" : " ") + other;
        }
        circles.push_back(circle);
    }
    return circles;
}

TEST(LayersTest, CirclesAreFoundAmongTheFilesOfOneRoom) {
    struct Case {
        std::vector<Include> includes;
        std::vector<std::string> circles;
    };
    const Case cases[] = {
        {{{"a/A.cpp", "a/B.h"}, {"a/B.cpp", "a/A.h"}}, {"a/A a/B"}},
        {{{"a/A.h", "a/B.h"}, {"a/B.cpp", "a/C.h"}, {"a/C.cpp", "a/A.h"}}, {"a/A a/B a/C"}},
        {{{"a/A.cpp", "a/B.h"}, {"a/B.cpp", "a/A.h"}, {"a/C.cpp", "a/D.h"}, {"a/D.cpp", "a/C.h"}},
         {"a/A a/B", "a/C a/D"}},
        {{{"a/A.cpp", "a/A.h"}}, {}},
        {{{"a/A.cpp", "a/B.h"}, {"a/B.cpp", "a/C.h"}, {"a/A.cpp", "a/C.h"}}, {}},
        // Across rooms the floors judge (a file of the lower room includes a higher one).
        {{{"x/high/A.cpp", "x/low/B.h"}, {"x/low/B.cpp", "x/high/A.h"}}, {}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const Include& include : c.includes)
            shown += include.file + " includes " + include.header + "; ";
        EXPECT_EQ(Circles(c.includes), c.circles) << shown;
    }
}

TEST(LayersTest, NoIncludeOfTheProgramRunsUp) {
    const fs::path root = TVEK_SOURCE_DIR;
    const Layers layers = ReadLayers(root);
    ASSERT_FALSE(layers.folders.empty());
    std::vector<std::string> faults;
    const std::vector<Include> includes = ScanIncludes(root, layers, faults);
    for (const Include& include : includes)
        if (const auto fault = Fault(layers, include.file, include.header))
            faults.push_back(include.file + " includes " + include.header + ": " + *fault);
    // Guards against a scan that finds nothing to judge.
    EXPECT_GT(includes.size(), 1000u);
    std::sort(faults.begin(), faults.end());
    std::string report;
    for (const std::string& fault : faults)
        report += fault + "\n";
    EXPECT_TRUE(faults.empty()) << report;
}

// The folders whose rooms are held to it so far; the others still have circles of their own.
const std::set<std::string> WITHOUT_CIRCLES = {"shell", "level", "hooks", "program"};

TEST(LayersTest, NoFilesOfARoomIncludeEachOtherInACircle) {
    const fs::path root = TVEK_SOURCE_DIR;
    std::vector<std::string> faults;
    std::vector<Include> held;
    for (const Include& include : ScanIncludes(root, ReadLayers(root), faults))
        if (WITHOUT_CIRCLES.count(FolderAndPart(include.file).first)) held.push_back(include);
    ASSERT_FALSE(held.empty());
    const std::vector<std::string> circles = Circles(held);
    std::string report;
    for (const std::string& circle : circles)
        report += "a circle of includes: " + circle + "\n";
    EXPECT_TRUE(circles.empty()) << report;
}

// The test kit is what tests, benchmarks and the tools share to run the game headless: the game
// never reaches it (it stands above every folder of the game and the launcher), and it reaches
// no tool.
TEST(LayersTest, TheTestKitStandsAboveTheGameAndBelowTheTools) {
    const fs::path root = TVEK_SOURCE_DIR;
    const Floors floors = FloorsOf(CMakeList(root / "CMakeLists.txt", "TVEK_FOLDERS"));
    ASSERT_TRUE(floors.count("testkit"));
    const int kit = floors.at("testkit");
    for (const char* folder :
         {"platform", "framework", "data", "render", "world", "audio", "shell", "rooms", "effects",
          "robobugs", "characters", "level", "hooks", "program", "launcher"}) {
        ASSERT_TRUE(floors.count(folder)) << folder;
        EXPECT_LT(floors.at(folder), kit) << folder;
    }
    ASSERT_TRUE(floors.count("tools"));
    EXPECT_GT(floors.at("tools"), kit);
}

} // namespace
