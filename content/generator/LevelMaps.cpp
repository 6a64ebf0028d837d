/*
 * Turns a map recipe into a bitmap: LevelMapFile reads the options and captions, has PlanOfLevel
 * make the layout text and the plan, then paints both. PlanOfLayout gives the layout reader a
 * callback that goes from a class name to a declaration (ShapeOf) and from there to triangles on
 * the ground (Footprint). Layouts and shapes are both looked up in the same RecipeBook, which
 * marks their recipes as found.
 */
#include "content/generator/LevelMaps.h"

#include "content/generator/ContentTree.h"
#include "content/generator/Sources.h"
#include "content/scenes/Figures.h"
#include "data/collision/Proxy.h"
#include "data/files/ControlFile.h"
#include "data/files/GameData.h"
#include "level/LayoutRecords.h"
#include "level/MomCupboard.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "render/models/TexturedModel.h"
#include "rooms/RoomAssets.h"
#include "rooms/RoomTables.h"

#include <cctype>
#include <cstring>

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives the backslash form of the path; RecipeBook::Find folds case and slashes itself, but
// Footprint's own comparison has to lower the case.
std::string SourceOf(GameData& asset) {
    return std::string(asset.Directory()) + "\\" + asset.File() + asset.SourceExtension();
}

// The declaration whose shape gives a class of the level its footprint: the room's and each
// piece of furniture's collision proxy, the model of Mom's cupboard (a goal prop laid out as
// furniture). Asking for the room's assets declares them where nothing did yet.
GameData& ShapeOf(int level, std::string_view className) {
    RoomAssets& assets = AssetsOfRoom(level);
    const RoomTable& room = assets.Table();
    if (className == room.className) return assets.Proxy();
    // The row number in the room's table is also the proxy's index, so the two must keep the same
    // order.
    for (std::size_t row = 0; row < room.furniture.size(); ++row)
        if (className == room.furniture[row].className)
            return assets.FurnitureProxy(static_cast<int>(row));
    if (className == "MomCupboard") return MomCupboard::Model();
    throw ContentError("the map of level " + std::to_string(level) + " finds no shape for " +
                       std::string(className));
}

// The triangles of a declaration's shape seen from above, as its source's recipe makes it.
std::vector<PlanTriangle> Footprint(GameData& asset, const RecipeBook& book, std::uint64_t seed) {
    const std::string source = SourceOf(asset);
    // As the scene's writer sees the source: a hull when only proxies read it, else the model
    // in the textures it wears.
    bool proxiesOnly = true;
    std::vector<std::string> textures;
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        // Several declarations may share one source, and their spellings may differ in case.
        if (!x->IsFileBased() || Lower(SourceOf(*x)) != Lower(source)) continue;
        // One reader that is not a Proxy is enough to turn the hull off for good.
        proxiesOnly = proxiesOnly && dynamic_cast<Proxy*>(x) != nullptr;
        const auto* model = dynamic_cast<TexturedModel*>(x);
        // The first textured model with a non-empty set supplies the names; the sets of later ones
        // are ignored.
        if (model && model->GetTextureSet() && textures.empty())
            for (unsigned i = 0; i < model->GetTextureSet()->Count(); ++i)
                textures.push_back(model->GetTextureSet()->GetTexture(i)->Name());
    }
    const Recipe* recipe = book.Find(source);
    if (!recipe) throw ContentError("the maps find no recipe for " + source);
    ShapeOptions options = ShapeOptionsOf(*recipe, SourceSeed(seed, source));
    options.hull = proxiesOnly;
    options.textures = textures;
    ShapeScene shape;
    // Whatever the builder throws leaves as a ContentError with the recipe's place. Fail never
    // returns, so the shape is complete below.
    try {
        shape = BuildShape(recipe->Builder(), options);
    } catch (const std::exception& e) {
        recipe->Fail(e.what());
    }
    std::vector<PlanTriangle> triangles;
    for (std::size_t i = 0; i < shape.Parts().size(); ++i) {
        const ScenePart& part = shape.Parts()[i];
        // Points are relative to their part. A corner (10, 50, -5) of a part at (100, 0, 20) lands
        // on the plan at (110, 15): x and z are shifted and the height is dropped. Upright faces
        // shrink to slivers without area and stay in the list.
        const Vector at = shape.WorldOffset(static_cast<int>(i));
        const std::vector<Vector>& points = part.mesh.Points();
        for (const ShapeFace& face : part.mesh.Faces()) {
            PlanTriangle t;
            for (std::size_t c = 0; c < 3; ++c) {
                const Vector& p = points[face.corners[c]];
                t[c] = {p.x + at.x, p.z + at.z};
            }
            triangles.push_back(t);
        }
    }
    return triangles;
}

} // namespace

LevelPlan PlanOfLevel(int level, const RecipeBook& book, std::uint64_t seed) {
    const std::string source =
        std::string("ControlFiles\\") + LevelLayoutOf(level).fileName + ".txt";
    const Recipe* recipe = book.Find(source);
    if (!recipe) throw ContentError("the maps find no recipe for " + source);
    const std::vector<std::uint8_t> text = ControlFileText(*recipe, book.Folder());
    // The view points into the local text, which must live until the plan is read.
    return PlanOfLayout(level,
                        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                        book, seed);
}

LevelPlan PlanOfLayout(int level, std::string_view layoutText, const RecipeBook& book,
                       std::uint64_t seed) {
    const char* name = LevelLayoutOf(level).fileName;
    ControlFile layout(name, layoutText);
    try {
        // ShapeOf runs first, as an argument, so the room's assets are declared before Footprint
        // walks the list of declarations.
        return ReadLevelPlan(level, layout, [&](std::string_view className) {
            return Footprint(ShapeOf(level, className), book, seed);
        });
    } catch (const ContentError&) {
        // These already say which recipe or level is at fault; other exceptions get the layout's
        // name in front.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(std::string(name) + ": " + e.what());
    }
}

MapCaptions CaptionsOfLevel(int level, const Words& maps) {
    MapCaptions c;
    c.title = maps.Windows1252(Words::LevelKey(level, "title"));
    c.goal = maps.Windows1252(Words::LevelKey(level, "goal"));
    // By MarkKind.
    for (const char* kind : {"nid-door", "robot-door", "hero", "food", "matchbox", "trap",
                             "furnace", "stinkulator", "shield-button", "salt", "zapper"})
        c.legend.push_back(maps.Windows1252(std::string("legend.") + kind));
    // The first of each pair keeps its capital, while the words key is lower case: "Nid" reads
    // "character.nid".
    for (const char* character : {"Nid", "Dad", "Vudade", "Davur", "Voziriza", "Roriro"})
        c.characters.emplace_back(character, maps.Windows1252("character." + Lower(character)));
    c.north = maps.Windows1252("legend.north");
    return c;
}

std::vector<std::uint8_t> LevelMapFile(const Recipe& recipe, const RecipeBook& book,
                                       const Words& maps, std::uint64_t seed) {
    // Without this check a missing option would quietly draw level 0, the default given to
    // Integer.
    if (!recipe.Has("level")) recipe.Fail("a map needs level=");
    const int level = recipe.Integer("level", 0, 0, LAYOUT_LEVELS - 1);
    const std::vector<Rgb> colours = recipe.Colours("colours");
    // A missing option gives an empty list, so it fails here too.
    if (colours.size() != 3)
        recipe.Fail("a map takes 3 colours: the level's, the furniture's, the text's");
    // Must follow the last option read, since an option counts as known only once it was asked
    // for.
    recipe.CheckAllRead();
    MapCaptions captions;
    try {
        captions = CaptionsOfLevel(level, maps);
    } catch (const WordsError& e) {
        recipe.Fail(e.what());
    }
    // Stays outside the try block: its errors name their own recipe, not the map's.
    const LevelPlan plan = PlanOfLevel(level, book, seed);
    return BitmapFile(PaintLevelMap(plan, captions, {colours[0], colours[1], colours[2]}));
}
