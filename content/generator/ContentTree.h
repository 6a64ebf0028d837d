#pragma once
// The game's install tree of stand-in content, as the build makes it:
//
//   Exe/                 the game's current directory (the registry points here)
//   Data/                data files, made by the game's own converters (each asset's Convert)
//   Control/             the parameter blocks, from their tables
//   Assets/...           the artists' sources, from the recipes; Assets/ControlFiles the
//                        control files
//   Video/, help/        movies and help files (none is declared yet)
//   registry             the registry file of this tree: Directory\Exe and INSTALL OPTIONS 1, 2
//   content.manifest     what the last run wrote, with fingerprints
//
// Every run plans the whole tree first (tables, recipes, sources in memory) and fails before it
// writes anything when a declaration has no recipe, a recipe no declaration, or a table the
// wrong size. It then writes only what changed: a source or block whose bytes differ, a data
// file whose source, declaration or converters differ (or that is missing or was touched since),
// and removes what the declarations no longer name. Conversions run in worker processes, each
// converting the files of whole sources one at a time (lib3ds keeps process-wide state).
#include "content/generator/ParameterTable.h"
#include "content/generator/Sources.h"

#include <cstdint>
#include <string>
#include <vector>

struct ContentOptions {
    std::string tree;
    std::string recipes;
    std::string parameters;
    // The words files (content/words); empty: the folder "words" beside the recipes folder.
    std::string words;
    // Draws the level maps (LevelMaps.h); without it a map recipe fails.
    LevelMapMaker levelMap;
    // Files whose bytes stand for the converters (their libraries): when they change, every
    // data file is converted again.
    std::vector<std::string> converters;
    int jobs = 1;
    std::uint64_t seed = 1;
};

struct ContentReport {
    int blocks = 0, blocksWritten = 0;
    int sources = 0, sourcesWritten = 0;
    int dataFiles = 0, converted = 0;
    int removed = 0;
};

// Throws ContentError; a converter's own check ends its worker through the game's fatal path,
// and the run then fails naming the asset.
ContentReport BuildContentTree(const ContentOptions& options);

// Every parameter block's record, in catalogue order, each exactly its catalogue size; a block
// without a table or a table without a block is a fault.
std::vector<ParameterRecord> ReadParameterRecords(const std::string& folder);

// The file of the tree that a game path names ("..\Data\x.sim" from Exe), found ignoring case.
std::string TreeFile(const std::string& tree, const std::string& gamePath);

// The seed a source is made with in a run of the given seed: the same for a file on every run.
std::uint64_t SourceSeed(std::uint64_t seed, const std::string& relative);
