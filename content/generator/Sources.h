#pragma once
// What the game declares, file by file, and the recipe kinds that write each artist file.
//
// Every file-based asset on the GameData list names its source ("..\Assets\<directory>\<file>"
// and its source extension); assets that name the same file (ignoring case, as the game's files
// do) share it: a full model, its animations and a simple model of the same file read one 3D
// Studio scene. Every declared control file is a source too.
//
// Recipe kinds, by the source's extension:
//   .3ds  the scene of a shape builder (content/scenes/Figures.h): a simple model's meshes, a
//         full model's subframes, an interval for each of its full animations, a proxy's
//         collision mesh (the first), materials showing the model's textures
//   .mbm  one picture of a texture pattern per image of the render image (Painters.h)
//   .bmp  a window picture, or a texture pattern, at the window image's size; or a level map
//         ("map level=N", LevelMaps.h)
//   .txt  a control file: "copy" (file=, under the recipes folder) or "text" (lines=)
//   .wav  a sound's stand-in wave, made from its name by "sound" (content/sounds), a room
//         track's tune by "music level=L track=T" (both from 0, content/music), or a voice line
//         by "voice speaker=NAME [seconds=S]": the words of the sound's name in the words
//         folder's voices.txt, spoken in French in that character's voice (content/voices),
//         lasting exactly S seconds when given
//   .smk  a movie the game names, written straight into the video folder (nothing converts
//         it): "story scenes=A,B,..." a storyboard of drawn scenes, each captioned and narrated
//         with the words of "<movie>.<n>" in movies.txt (content/movies); "movie" its name as a
//         title card, a bouncing ball, changing colours
#include "content/generator/ContentWords.h"
#include "content/generator/RecipeTable.h"
#include "content/scenes/Figures.h"
#include "content/words/Words.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameData;

struct DeclaredSource {
    std::string extension; // lower case, with the dot
    // Under "..\Assets", as the first declaration writes it; a movie's is "Video\<name>.smk",
    // under the tree.
    std::string relative;
    std::vector<GameData*> assets;
    std::string controlFile; // the name, for a control file
    std::string movie;       // the name, for a movie

    std::string GamePath() const {
        return movie.empty() ? "..\\Assets\\" + relative : "..\\" + relative;
    }
    // "SimpleModel:x, FullAnimation:y", "control file x" or "movie x".
    std::string Names() const;
};

struct SourceContext;
// Draws a level map by its recipe (LevelMaps.h); a program that makes maps links it and gives
// it, so that the generator alone does not pull in the levels' own declarations.
using LevelMapMaker =
    std::function<std::vector<std::uint8_t>(const Recipe& recipe, const SourceContext& context)>;

// What a source drawn from other sources reads (the level maps): the whole recipe book, the
// folder of the words files, the run's seed and the map maker.
struct SourceContext {
    const RecipeBook* book = nullptr;
    std::string words;
    std::uint64_t seed = 1;
    LevelMapMaker levelMap;

    // The words of the maps ("maps.txt"), read on first use. Throws WordsError.
    const Words& Maps() const;

private:
    mutable std::optional<Words> maps;
};

// The sources of every declaration, in the order of their first declaration.
std::vector<DeclaredSource> DeclaredSources();

// The bytes of the source by its recipe. Throws ContentError naming the recipe.
std::vector<std::uint8_t> BuildSource(const DeclaredSource& source, const Recipe& recipe,
                                      const std::string& recipesFolder, const ContentWords& words,
                                      std::uint64_t seed, const SourceContext* context = nullptr);

// A control file's text by its recipe ("copy" or "text"). Throws ContentError naming the recipe.
std::vector<std::uint8_t> ControlFileText(const Recipe& recipe, const std::string& folder);

// The shape options a .3ds recipe gives (without the textures, which its models declare).
// Throws ContentError naming the recipe.
ShapeOptions ShapeOptionsOf(const Recipe& recipe, std::uint64_t seed);

// What a conversion reads of a declaration besides its source: class, names, sizes, textures,
// steps. Part of the data file's fingerprint.
std::string DescribeDeclaration(GameData& asset);
