/*
 * Collects what the declarations ask for into one entry per file, then makes the bytes of an entry
 * from its recipe row. DeclaredSources builds the list, and BuildSource hands an entry to one
 * builder function, chosen by its control file name, its movie name or else its extension. A
 * builder checks that the assets sharing the file agree, reads its options, and passes them to the
 * shape, picture, sound or movie makers. Options have to be read before CheckAllRead runs, because
 * it faults those still unread. Faults go through Recipe::Fail, so they name the row.
 */
#include "content/generator/Sources.h"

#include "audio/movies/MovieNames.h"
#include "audio/music/MusicTracks.h"
#include "audio/sound/Sound.h"
#include "content/movies/StandInMovie.h"
#include "content/movies/Storyboard.h"
#include "content/music/StandInMusic.h"
#include "content/pictures/Painters.h"
#include "content/scenes/Figures.h"
#include "content/scenes/Scene3DS.h"
#include "content/sounds/StandInWave.h"
#include "content/voices/Speech.h"
#include "data/collision/Proxy.h"
#include "data/files/ControlFileName.h"
#include "data/files/GameData.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/images/WindowImage.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Goes through unsigned char because std::tolower is undefined for a negative value other than
// EOF, which a plain char above 127 can be.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Uses the stream operator of GameData, so fault messages, Names and DescribeDeclaration name an
// asset alike.
std::string Printed(const GameData& asset) {
    std::ostringstream out;
    out << asset;
    return out.str();
}

// Keeps the order of the texture set. A model without a set and one with an empty set both give an
// empty list, and Scene treats both as untextured.
std::vector<std::string> TextureNames(const TexturedModel& model) {
    std::vector<std::string> names;
    if (const TextureSet* set = model.GetTextureSet())
        for (unsigned i = 0; i < set->Count(); ++i)
            names.push_back(set->GetTexture(i)->Name());
    return names;
}

// A comma-separated list; none for an empty text.
std::vector<std::string> CommaWords(const std::string& text) {
    // Empty words are dropped, so "a,,b," gives a and b. Spaces are kept as part of a word.
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(text);
    while (std::getline(in, word, ','))
        if (!word.empty()) words.push_back(word);
    return words;
}

// The builders' sizes when a recipe gives none.
Vector DefaultSize(const std::string& builder) {
    // A builder not listed here gets the cube of 20 and no fault; an unknown name is not rejected
    // at this point.
    if (builder == "room") return Vector(600, 260, 500);
    if (builder == "furniture" || builder == "furnishing") return Vector(80, 75, 60);
    if (builder == "figure" || builder == "insect" || builder == "robot") return Vector(5, 5, 5);
    if (builder == "humanoid") return Vector(170, 170, 170);
    if (builder == "ball") return Vector(4, 4, 4);
    return Vector(20, 20, 20);
}

// Works in two passes over the assets: the first learns what the scene must hold (hull, textures,
// animations), the second checks every textured model against that. Only then is the shape built
// and written.
std::vector<std::uint8_t> Scene(const DeclaredSource& source, const Recipe& recipe,
                                std::uint64_t seed) {
    ShapeOptions o = ShapeOptionsOf(recipe, seed);
    // The hull is wanted only when all assets are proxies; one model or animation among them turns
    // it off. The test for an empty list is needed because the loop below would leave the flag
    // true for no assets.
    o.hull = !source.assets.empty();
    for (GameData* asset : source.assets)
        o.hull = o.hull && dynamic_cast<Proxy*>(asset) != nullptr;

    // The textures of the models that read the scene: every model's set must hold them all.
    bool fullModel = false;
    // The first model on the list that has textures. Its names become the textures of the scene
    // and the measure for the other models.
    const TexturedModel* textured = nullptr;
    std::vector<SceneAnimation> animations;
    for (GameData* asset : source.assets) {
        if (auto* model = dynamic_cast<TexturedModel*>(asset)) {
            if (dynamic_cast<FullModel*>(model)) fullModel = true;
            if (!TextureNames(*model).empty() && !textured) textured = model;
        }
        if (auto* animation = dynamic_cast<FullAnimation*>(asset))
            animations.push_back({animation->Name(), static_cast<int>(animation->Steps())});
    }
    if (textured) o.textures = TextureNames(*textured);
    // The check runs one way. If the first textured model has a and b, a model with a, b and c
    // passes, while one with only a, or with no textures at all, is a fault.
    for (GameData* asset : source.assets) {
        auto* model = dynamic_cast<TexturedModel*>(asset);
        if (!model || !textured) continue;
        const std::vector<std::string> names = TextureNames(*model);
        for (const std::string& t : o.textures)
            if (std::find(names.begin(), names.end(), t) == names.end())
                recipe.Fail(Printed(*asset) + " has no texture " + t + " of " + Printed(*textured) +
                            ", which reads the same scene");
    }
    // Sorted by name, so that the order of the declarations does not decide the order in which
    // Write receives the animations.
    std::sort(animations.begin(), animations.end(),
              [](const SceneAnimation& a, const SceneAnimation& b) { return a.name < b.name; });

    // A ContentError passes through unchanged, as its message already names the row; any other
    // exception is turned into a fault of this recipe. The ContentError clause must stay first to
    // keep the two apart.
    try {
        const ShapeScene shapes = BuildShape(recipe.Builder(), o);
        // All options were read by ShapeOptionsOf above. Standing after BuildShape, this check
        // lets a fault of the shape itself be reported ahead of an unread option.
        recipe.CheckAllRead();
        Scene3DS scene;
        shapes.Write(scene, animations, fullModel);
        return scene.Bytes();
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        recipe.Fail(e.what());
    }
}

// The options that texture patterns and window pictures have in common. The caller runs
// CheckAllRead afterwards, once it has added its own.
PaintOptions Paint(const Recipe& recipe, std::uint64_t seed) {
    PaintOptions o;
    const std::vector<Rgb> colours = recipe.Colours("colours");
    // Must come before the copy, which would otherwise write past the end of o.colours. With fewer
    // colours given, the remaining places keep their defaults.
    if (colours.size() > o.colours.size()) recipe.Fail("at most 4 colours");
    std::copy(colours.begin(), colours.end(), o.colours.begin());
    o.lines = recipe.Lines("lines");
    o.seed = seed;
    return o;
}

// An exact comparison, so builder and picture names in a recipe must match in case too.
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every declaration of a picture must agree on what the file holds.
template <class ImageKind>
const ImageKind& OnlyImage(const DeclaredSource& source, const Recipe& recipe) {
    // Needs at least one asset, since first is dereferenced after the loop. DeclaredSources
    // ensures this for pictures: it creates their entries only together with an asset.
    const ImageKind* first = nullptr;
    for (GameData* asset : source.assets) {
        auto* image = dynamic_cast<ImageKind*>(asset);
        if (!image) recipe.Fail(Printed(*asset) + " cannot read a picture file");
        // Comparing each image with the first is enough, because images equal to the first are
        // equal to each other.
        if (first && (image->Width() != first->Width() || image->Height() != first->Height() ||
                      image->ImageCount() != first->ImageCount()))
            recipe.Fail(Printed(*asset) + " and " + Printed(*first) +
                        " declare the file differently");
        if (!first) first = image;
    }
    if (first->BitDepth() != 8) recipe.Fail("stand-in pictures are 8-bit");
    return *first;
}

std::vector<std::uint8_t> RenderPictures(const DeclaredSource& source, const Recipe& recipe,
                                         std::uint64_t seed) {
    const RenderImage& image = OnlyImage<RenderImage>(source, recipe);
    if (!Listed(TexturePatterns(), recipe.Builder()))
        recipe.Fail("unknown texture pattern " + recipe.Builder());
    const PaintOptions options = Paint(recipe, seed);
    recipe.CheckAllRead();
    std::vector<std::uint8_t> bytes;
    // The file is one BitmapFile result after another, with nothing between them. An image count
    // of 3 paints frames 0, 1 and 2, and each call also gets the total of 3.
    for (int frame = 0; frame < image.ImageCount(); ++frame) {
        const std::vector<std::uint8_t> one = BitmapFile(PaintTexture(
            recipe.Builder(), image.Width(), image.Height(), frame, image.ImageCount(), options));
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::vector<std::uint8_t> WindowPicture(const DeclaredSource& source, const Recipe& recipe,
                                        std::uint64_t seed, const SourceContext* context) {
    const WindowImage& image = OnlyImage<WindowImage>(source, recipe);
    // The map branch returns before Paint and CheckAllRead, so the options of a map row are left
    // to the map maker, which gets the whole recipe.
    if (recipe.Builder() == "map") {
        if (image.Width() != 640 || image.Height() != 480) recipe.Fail("a level map is 640 by 480");
        // The context defaults to null, and levelMap is empty unless the program supplied a maker;
        // calling an empty std::function would throw std::bad_function_call, which the handler
        // below does not turn into a recipe fault.
        if (!context || !context->book || !context->levelMap)
            recipe.Fail("this generator draws no level maps");
        try {
            return context->levelMap(recipe, *context);
        } catch (const WordsError& e) {
            recipe.Fail(e.what());
        }
    }
    PaintOptions options = Paint(recipe, seed);
    // Transparency comes from the declaration, not from the recipe.
    options.transparent = image.IsTransparent();
    recipe.CheckAllRead();
    // Window pictures are looked up first, so a name in both lists draws the window picture. A
    // texture pattern used here is painted as frame 0 of 1.
    if (Listed(WindowPictures(), recipe.Builder()))
        return BitmapFile(PaintWindow(recipe.Builder(), image.Width(), image.Height(), options));
    if (Listed(TexturePatterns(), recipe.Builder()))
        return BitmapFile(
            PaintTexture(recipe.Builder(), image.Width(), image.Height(), 0, 1, options));
    recipe.Fail("unknown picture " + recipe.Builder());
}

} // namespace

std::vector<std::uint8_t> ControlFileText(const Recipe& recipe, const std::string& folder) {
    std::string text;
    if (recipe.Builder() == "copy") {
        const std::string name = recipe.Text("file", "");
        if (name.empty()) recipe.Fail("copy needs file=");
        // Opened in binary so that the bytes, line ends included, are copied just as they are
        // stored.
        std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
        if (!in) recipe.Fail("cannot read " + name + " in " + folder);
        // Inserting an empty file's buffer sets failbit on this stream, but str() still returns
        // the empty text, so an empty file is copied as an empty file.
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    } else if (recipe.Builder() == "text") {
        // The last line gets its line end too: lines "a" and "b" become the six bytes a, CR, LF,
        // b, CR, LF.
        for (const std::string& line : recipe.Lines("lines"))
            text += line + "\r\n"; // the text files of the era
    } else {
        recipe.Fail("a control file is made by copy or text, not " + recipe.Builder());
    }
    recipe.CheckAllRead();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// A voice line: the words of the sound's name (the first declaration's, as the file is named)
// spoken by its character, as long as seconds= says when the game waits for the line.
std::vector<std::uint8_t> VoiceLine(const DeclaredSource& source, const Recipe& recipe,
                                    const ContentWords& words) {
    // SoundWave has checked by now that all assets are sounds. front() needs a non-empty list,
    // which holds because DeclaredSources creates an asset's entry together with that asset.
    const std::string name = source.assets.front()->File();
    try {
        const SpeakerVoice& voice = Speaker(recipe.Text("speaker", ""));
        const std::string text = ContentWords::Spoken(words.Voices(), name);
        // Without seconds= the speech keeps the length Speak gives it; with it, SpeakWithin is
        // given the length to meet.
        if (!recipe.Has("seconds")) {
            recipe.CheckAllRead();
            return WaveFileBytes(Speak(voice, text));
        }
        const float seconds = recipe.Number("seconds", 0.0f);
        // Written as the negation of the valid range so that NaN, which fails every comparison, is
        // refused as well. 0 is refused, 60 is accepted.
        if (!(seconds > 0.0f && seconds <= 60.0f))
            recipe.Fail("seconds must lie above 0 and at most 60: " + recipe.Text("seconds", ""));
        recipe.CheckAllRead();
        return WaveFileBytes(SpeakWithin(voice, text, seconds));
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        recipe.Fail(e.what());
    }
}

// A sound is made from its name (the first declaration's, as the file is named), lasting as long
// as the name says unless seconds= says otherwise; a room track is the tune of its level and
// track; a voice line is spoken.
std::vector<std::uint8_t> SoundWave(const DeclaredSource& source, const Recipe& recipe,
                                    const ContentWords& words) {
    if (recipe.Builder() != "sound" && recipe.Builder() != "music" && recipe.Builder() != "voice")
        recipe.Fail("a sound is made by sound, music or voice, not " + recipe.Builder());
    // All assets are checked, not just the first, since every one of them will read the same file.
    for (GameData* asset : source.assets)
        if (!dynamic_cast<Sound*>(asset)) recipe.Fail(Printed(*asset) + " cannot read a wave file");
    if (recipe.Builder() == "voice") return VoiceLine(source, recipe, words);
    if (recipe.Builder() == "sound") {
        const std::string name = source.assets.front()->File();
        // Has only looks the option up and does not mark it as read; the Number call below is what
        // reads the value.
        if (!recipe.Has("seconds")) {
            recipe.CheckAllRead();
            return MakeStandInWave(name);
        }
        // The 0 is never used as a length: Has was true, and the range test refuses 0 anyway.
        const float seconds = recipe.Number("seconds", 0.0f);
        if (!(seconds > 0.0f && seconds <= 60.0f))
            recipe.Fail("seconds must lie above 0 and at most 60: " + recipe.Text("seconds", ""));
        recipe.CheckAllRead();
        return WaveFileBytes(StandInSamples(DescribeStandIn(name, seconds)));
    }
    // Only "music" gets this far. Both options are demanded here because Integer would otherwise
    // quietly take 0, which is a valid level and track.
    if (!recipe.Has("level") || !recipe.Has("track")) recipe.Fail("music needs level= and track=");
    // Both numbers count from 0, hence the upper limits of one less than the counts.
    const int level = recipe.Integer("level", 0, 0, MUSIC_LEVELS - 1);
    const int track = recipe.Integer("track", 0, 0, TRACKS_PER_LEVEL - 1);
    recipe.CheckAllRead();
    return MakeStandInTrack(level, track);
}

// A storyboard's scenes: the pictures its recipe names, in order, and the words of
// "<movie>.1", "<movie>.2" ... in movies.txt, as many as there are pictures.
std::vector<StoryScene> StoryScenes(const std::string& movie, const Recipe& recipe,
                                    const ContentWords& words) {
    std::vector<StoryScene> scenes;
    for (const std::string& picture : CommaWords(recipe.Text("scenes", ""))) {
        if (!Listed(StoryPictures(), picture)) recipe.Fail("no story picture " + picture);
        // The number is taken before the scene is added, so it starts at 1. For scenes=A,B the
        // keys end in .1 and .2.
        const std::string key = movie + "." + std::to_string(scenes.size() + 1);
        scenes.push_back({picture, ContentWords::Spoken(words.Movies(), key)});
    }
    // Reached with an empty list both when scenes= is missing and when it holds nothing but
    // commas.
    if (scenes.empty()) recipe.Fail("story needs scenes=");
    // With two scenes this looks for an entry ending in .3, which would be words no picture shows.
    // Only the next number is tried, so an entry beyond a gap goes unnoticed.
    const std::string extra = movie + "." + std::to_string(scenes.size() + 1);
    if (words.Movies().Has(extra))
        recipe.Fail(words.Movies().File() + " has [" + extra + "] but the recipe only " +
                    std::to_string(scenes.size()) + " scenes");
    return scenes;
}

std::vector<std::uint8_t> MovieFile(const DeclaredSource& source, const Recipe& recipe,
                                    const ContentWords& words) {
    // This builder reads no options, so CheckAllRead refuses a row that gives one.
    if (recipe.Builder() == "movie") {
        recipe.CheckAllRead();
        return MakeStandInMovie(source.movie);
    }
    if (recipe.Builder() != "story")
        recipe.Fail("a movie is made by story or movie, not " + recipe.Builder());
    // Faults in the words or in the drawing come out as faults of this row, by the same two
    // clauses as in Scene.
    try {
        const std::vector<StoryScene> scenes = StoryScenes(source.movie, recipe, words);
        recipe.CheckAllRead();
        return MakeStoryboardMovie(scenes, Speaker("narrator"));
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        recipe.Fail(e.what());
    }
}

} // namespace

// Leaves hull and textures alone, since they depend on the assets; Scene sets them afterwards.
// Most options pass the field's own default as the fallback, so a missing option changes nothing.
ShapeOptions ShapeOptionsOf(const Recipe& recipe, std::uint64_t seed) {
    ShapeOptions o;
    o.size = recipe.Size("size", DefaultSize(recipe.Builder()));
    o.colour = recipe.Colour("colour", o.colour);
    o.trim = recipe.Colour("trim", o.trim);
    o.accent = recipe.Colour("accent", o.accent);
    o.style = recipe.Text("style", o.style);
    o.variants = recipe.Integer("variants", 1, 1, 16);
    // Needs o.variants from the line above. With variants=3, sizes=1,1.5,2 is accepted and
    // sizes=1,2 is a fault. Without sizes= the list stays empty.
    if (recipe.Has("sizes")) {
        for (const std::string& part : CommaWords(recipe.Text("sizes", ""))) {
            float size = 0.0f;
            if (!ParseFloat(part, size) || size <= 0.0f)
                recipe.Fail("sizes takes positive numbers: " + part);
            o.copySizes.push_back(size);
        }
        if (o.copySizes.size() != static_cast<std::size_t>(o.variants))
            recipe.Fail("sizes takes one size for each variant");
    }
    o.parts = recipe.Integer("parts", 1, 1, 16);
    const std::string& b = recipe.Builder();
    o.wings = recipe.Integer("wings", b == "figure" || b == "insect" ? 2 : 0, 0, 4);
    o.arms = recipe.Integer("arms", b == "humanoid" ? 2 : 0, 0, 2);
    // Both the default and the limit depend on the builder: an insect or robot has 6 legs and may
    // have 8, a humanoid has 2 and may have 6, and the rest have none and may have 6.
    o.legs = recipe.Integer("legs",
                            b == "insect" || b == "robot" ? 6
                            : b == "humanoid"             ? 2
                                                          : 0,
                            0, b == "insect" || b == "robot" ? 8 : 6);
    o.upright = recipe.Flag("upright", false);
    o.furnish = recipe.Integer("furnish", 3, 0, 16);
    o.flat = recipe.Flag("flat", false);
    // A room by role: its surfaces' and details' textures by name.
    if (recipe.Builder() == "room") {
        // These are read for rooms only, so floor= on another builder stays unread and is refused
        // by CheckAllRead in Scene.
        o.floor = recipe.Text("floor", "");
        o.ceiling = recipe.Text("ceiling", "");
        o.walls = CommaWords(recipe.Text("walls", ""));
        // A detail the recipe does not mention gets no entry in the map, rather than an empty
        // list.
        for (const std::string& kind : RoomDetails())
            if (recipe.Has(kind)) o.details[kind] = CommaWords(recipe.Text(kind, ""));
        o.tile = recipe.Size("tile", o.tile);
    }
    // Furnishings: textures and colours of parts; a file only proxies read gets the hull.
    for (const std::string& entry : CommaWords(recipe.Text("skin", ""))) {
        // Splits at the first colon: door:wood gives the part door and the texture wood. Both
        // sides must be non-empty.
        const auto colon = entry.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == entry.size())
            recipe.Fail("skin takes PART:TEXTURE, not " + entry);
        // emplace does not replace an existing entry and reports false, which is how a part named
        // twice is found.
        if (!o.skin.emplace(entry.substr(0, colon), entry.substr(colon + 1)).second)
            recipe.Fail("skin names the part " + entry.substr(0, colon) + " twice");
    }
    for (const std::string& entry : CommaWords(recipe.Text("paint", ""))) {
        const auto colon = entry.find(':');
        // ParseColour gets ok by reference and may clear it. It is skipped when the colon is
        // missing, because npos + 1 wraps to 0 and the whole entry would be read as a colour. The
        // r,g,b form cannot be used here, as the commas already separate the entries.
        bool ok = colon != std::string::npos && colon > 0;
        const Rgb colour = ok ? ParseColour(entry.substr(colon + 1), ok) : Rgb{};
        if (!ok) recipe.Fail("paint takes PART:#rrggbb or PART:NAME, not " + entry);
        o.paint[entry.substr(0, colon)] = colour;
    }
    // "part:count" pairs, comma-separated.
    const std::string meshes = recipe.Text("meshes", "");
    for (std::size_t at = 0; at < meshes.size();) {
        // For the last pair find gives npos, and min turns that into the end of the text. With
        // "0:2,1:3" the first pair ends at 3 and at becomes 4; the second ends at 7 and at becomes
        // 8, which ends the loop.
        const std::size_t end = std::min(meshes.find(',', at), meshes.size());
        const std::string pair = meshes.substr(at, end - at);
        int part = 0, count = 0;
        char tail = 0;
        // The extra %c catches trailing characters: "1:2" converts two values, "1:2x" three and
        // "1" one. An empty pair, as in "0:2,,1:3", converts none and is a fault, unlike in
        // CommaWords.
        if (std::sscanf(pair.c_str(), "%d:%d%c", &part, &count, &tail) != 2)
            recipe.Fail("meshes takes part:count pairs, not " + pair);
        o.meshes.push_back({part, count});
        at = end + 1;
    }
    // Files that must come out alike (a room and its collision shape) share a seed.
    o.seed = recipe.Has("seed") ? static_cast<std::uint64_t>(recipe.Integer("seed", 0, 0, 1 << 30))
                                : seed;
    return o;
}

// Control files and movies are tested first because their entries hold no assets and would give an
// empty text below.
std::string DeclaredSource::Names() const {
    if (!controlFile.empty()) return "control file " + controlFile;
    if (!movie.empty()) return "movie " + movie;
    std::string names;
    for (GameData* asset : assets)
        names += (names.empty() ? "" : ", ") + Printed(*asset);
    return names;
}

std::vector<DeclaredSource> DeclaredSources() {
    std::vector<DeclaredSource> sources;
    // Maps the lower-case path to a position in sources. Positions stay valid when the vector
    // grows, where pointers to its elements would not.
    std::map<std::string, std::size_t> byKey;
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (!x->IsFileBased()) continue;
        const std::string relative =
            std::string(x->Directory()) + "\\" + x->File() + x->SourceExtension();
        // emplace leaves an existing key alone and returns its entry, so at->second is the right
        // position either way. A\x.bmp and a\X.BMP thus share one entry, which keeps the spelling
        // of the first.
        const auto [at, added] = byKey.emplace(Lower(relative), sources.size());
        if (added) sources.push_back({Lower(x->SourceExtension()), relative, {}, {}, {}});
        sources[at->second].assets.push_back(x);
    }
    // Control files and then movies follow the assets and share the same key map, so a path
    // already taken adds no second entry.
    for (const ControlFileName* c = ControlFileName::First(); c; c = c->Next()) {
        const std::string relative = std::string("ControlFiles\\") + c->Name() + ".txt";
        if (byKey.emplace(Lower(relative), sources.size()).second)
            sources.push_back({".txt", relative, {}, c->Name(), {}});
    }
    for (const char* name : AllMovieNames()) {
        const std::string relative = std::string("Video\\") + name + ".smk";
        if (byKey.emplace(Lower(relative), sources.size()).second)
            sources.push_back({".smk", relative, {}, {}, name});
    }
    return sources;
}

std::vector<std::uint8_t> BuildSource(const DeclaredSource& source, const Recipe& recipe,
                                      const std::string& recipesFolder, const ContentWords& words,
                                      std::uint64_t seed, const SourceContext* context) {
    // These two tests come first because such sources have no assets, which the functions below
    // rely on. The comparisons after them need the extension in lower case, as DeclaredSources
    // stores it.
    if (!source.controlFile.empty()) return ControlFileText(recipe, recipesFolder);
    if (!source.movie.empty()) return MovieFile(source, recipe, words);
    if (source.extension == ".3ds") return Scene(source, recipe, seed);
    if (source.extension == ".mbm") return RenderPictures(source, recipe, seed);
    if (source.extension == ".bmp") return WindowPicture(source, recipe, seed, context);
    if (source.extension == ".wav") return SoundWave(source, recipe, words);
    recipe.Fail("no recipe kind writes " + source.extension + " files yet (" + source.Names() +
                ")");
}

// The text feeds a fingerprint, so changing its wording, order or spacing changes the result even
// for assets that stayed the same.
std::string DescribeDeclaration(GameData& asset) {
    std::ostringstream out;
    out << asset << ' ' << asset.Directory() << '\\' << asset.File();
    if (auto* model = dynamic_cast<TexturedModel*>(&asset))
        for (const std::string& t : TextureNames(*model))
            out << " texture " << t;
    // The type tests are independent rather than alternatives, so an asset that matches several
    // adds a part for each, in this fixed order.
    if (auto* animation = dynamic_cast<KeyframeAnimation*>(&asset))
        out << " steps " << animation->Steps();
    if (auto* image = dynamic_cast<Image*>(&asset))
        out << " size " << image->Width() << 'x' << image->Height() << 'x' << image->BitDepth()
            << " images " << image->ImageCount();
    if (auto* window = dynamic_cast<WindowImage*>(&asset))
        out << " transparent " << window->IsTransparent();
    return out.str();
}

const Words& SourceContext::Maps() const {
    // If Read throws, maps stays empty and the next call tries again. After a success the words
    // are kept, so changing the folder in words later has no effect, and the returned reference
    // lasts only as long as this context.
    if (!maps) maps = Words::Read(words + "/maps.txt");
    return *maps;
}
