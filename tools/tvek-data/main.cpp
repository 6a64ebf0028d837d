// tvek-data: the data library from the command line, for the content pipeline and for checks.
// Its own mistakes and failures are said plainly (see toolkit/CommandLine.h); the game's
// checks keep the game's fatal path, with the file being read named after the message.
// It sees every asset the game declares (load-groups, check-content).
#include "CheckLevels.h"

#include "content/generator/TreeChecks.h"
#include "data/collision/FixedProxy.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/ControlFile.h"
#include "data/files/InstallPaths.h"
#include "data/files/ParameterBlocks.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "rooms/RoomAssets.h"
#include "toolkit/CommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tool::Arguments;
using tool::CommandLine;
using tool::FileContext;

constexpr const char* PROGRAM = "tvek-data";

// pack [--method 0|16|256] IN OUT
int Pack(const CommandLine& line, const Arguments& args) {
    // The method used when the option is left out.
    int method = 256;
    std::size_t at = 0;
    if (!args.empty() && args[0] == "--method") {
        if (args.size() < 2) return line.Mistake("--method needs a value");
        if (args[1] != "0" && args[1] != "16" && args[1] != "256")
            return line.Mistake("--method takes 0, 16 or 256, not '" + std::string(args[1]) + "'");
        // The text is one of the three strings accepted above, so the conversion cannot fail.
        method = std::stoi(std::string(args[1]));
        at = 2;
    }
    // The option counts only in first place and takes two arguments. For "--method 16 a b" there
    // are 4 arguments and at is 2, which leaves the two paths; with no option at is 0.
    if (args.size() - at != 2) return line.Mistake("pack needs IN and OUT");
    const std::string in(args[at]), out(args[at + 1]);
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(in, bytes)) return line.Failure("pack: cannot read " + in);
    // The reader refuses a header with a zero size, so no container can hold nothing.
    if (bytes.empty())
        return line.Failure("pack: " + in +
                            " is empty; a data container cannot hold an empty payload");
    // Declared before the stream so that it is still in force while the stream is opened, written
    // and destroyed, and a fatal error in any of these can name the output.
    FileContext context(PROGRAM, "writing", out);
    BinaryFileOutStream stream(out, method);
    stream.Write(bytes.data(), bytes.size());
    return 0;
}

// unpack IN OUT
int Unpack(const CommandLine& line, const Arguments& args) {
    if (args.size() != 2) return line.Mistake("unpack needs IN and OUT");
    const std::string in(args[0]), out(args[1]);
    std::vector<std::uint8_t> bytes;
    {
        // The block ends the reading context and destroys the stream before the output is touched.
        // A failed write is then reported by this command itself, and a container that cannot be
        // read leaves OUT as it was.
        FileContext context(PROGRAM, "reading", in);
        BinaryFileInStream stream(in);
        stream.ReadToEnd(bytes);
    }
    if (!platform::WriteFileAtomic(out, bytes.data(), bytes.size()))
        return line.Failure("unpack: cannot write " + out);
    return 0;
}

// ctl-dump NAME: the tokens of ..\Assets\ControlFiles\NAME.txt, one a line, with line numbers.
int CtlDump(const CommandLine& line, const Arguments& args) {
    if (args.size() != 1) return line.Mistake("ctl-dump needs one NAME");
    const std::string name(args[0]);
    // ControlFile takes the bare name, so the path is put together here only to name the file in a
    // message.
    FileContext context(PROGRAM, "reading",
                        std::string(CONTROL_FILES_DIRECTORY) + "\\" + name + ".txt");
    ControlFile file(name.c_str());
    file.TypeName("token");
    while (file.MoreToRead()) {
        // The line is taken after MoreToRead has skipped to the token and before the token is
        // consumed, as either read below moves the file on.
        const std::uint32_t at = file.Line();
        const char c = file.Peek();
        // Commas and parentheses are tokens of their own and are consumed by asking for exactly
        // the character just peeked. Everything else is read as a word.
        if (c == ',' || c == '(' || c == ')') {
            const char token[2] = {c, '\0'};
            file.ReadToken(token);
            std::printf("%u\t%c\n", at, c);
        } else {
            // ReadString hands over an array that the caller must free; the array form of
            // unique_ptr does it on each pass.
            std::unique_ptr<char[]> word(file.ReadString());
            std::printf("%u\t%s\n", at, word.get());
        }
    }
    return 0;
}

// con-check DIR: loads every parameter block from DIR and prints its name and size.
int ConCheck(const CommandLine& line, const Arguments& args) {
    if (args.size() != 1) return line.Mistake("con-check needs one DIR");
    const std::string directory(args[0]);
    for (const ParameterBlock& block : PARAMETER_BLOCKS) {
        // The buffer is made to the size the table gives for this block, and the same size goes to
        // the loader. The contents are dropped after each pass, since only the success of the load
        // matters here.
        std::vector<std::uint8_t> record(block.size);
        FileContext context(PROGRAM, "reading", directory + "\\" + block.name + ".con");
        LoadControlFile(directory, block.name, record.data(), record.size());
        // Printed only after the load has returned, so when a block stops the run, the last name
        // printed is the last block that loaded.
        std::printf("%s %zu\n", block.name, block.size);
    }
    return 0;
}

// Compares without regard to case, but lowers only the text, so tail must be given in lower case.
// For "A.SIM" and ".sim", n is 4 and the comparison starts at index 1. A text shorter than the
// tail is refused first, which keeps the index from wrapping. The cast to unsigned char is needed
// because tolower is undefined for negative values.
bool EndsWith(std::string_view text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
            return false;
    return true;
}

// model-info FILE: what a .sim, .ful or .anm file holds.
int ModelInfo(const CommandLine& line, const Arguments& args) {
    if (args.size() != 1) return line.Mistake("model-info needs one FILE");
    const std::string path(args[0]);
    const bool full = EndsWith(path, ".ful");
    if (!full && !EndsWith(path, ".sim") && !EndsWith(path, ".anm"))
        return line.Mistake("model-info takes a .sim, .ful or .anm file, not " + path);
    FileContext context(PROGRAM, "reading", path);
    // Keyframe files have their own reader and report, so they leave here; what follows deals only
    // with the two model kinds.
    if (EndsWith(path, ".anm")) {
        KeySet keys;
        ReadKeyframeFile(path.c_str(), keys);
        std::printf("keyframes %s\nsubframes %u\nsteps %u\ntransforms %d\nbytes %u\n", path.c_str(),
                    keys.Frames(), keys.Steps(), keys.TransformCount(), keys.MemorySize());
        return 0;
    }
    const ModelFile model = ModelFile::Read(path, full ? ModelFile::FULL : ModelFile::SIMPLE);
    std::printf("%s %s\nmaterials %zu\nmeshes %zu\n", full ? "full-model" : "simple-model",
                path.c_str(), model.materials.size(), model.meshes.size());
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        // The list of radii may be shorter than the list of meshes; a mesh without an entry is
        // shown with radius 0.
        const float radius = i < model.radii.size() ? model.radii[i] : 0.0f;
        // A mesh slot can be null. It keeps its number in the listing, so the mesh numbers printed
        // for the subframes below still match.
        if (!model.meshes[i]) {
            std::printf("  mesh %zu empty radius %g\n", i, radius);
            continue;
        }
        int triangles = 0;
        // Three indices make a triangle: a group of 36 indices adds 12.
        for (const MeshGroupRecord& group : model.meshes[i]->groups)
            triangles += static_cast<int>(group.indices.size() / 3);
        std::printf("  mesh %zu groups %zu triangles %d radius %g\n", i,
                    model.meshes[i]->groups.size(), triangles, radius);
    }
    // The largest of the mesh radii, or 0 when the model has none.
    float radius = 0.0f;
    for (float r : model.radii)
        if (r > radius) radius = r;
    std::printf("groups %d\ntriangles %d\nradius %g\n", model.GroupCount(), model.TriangleCount(),
                radius);
    if (full) {
        std::printf("subframes %zu\n", model.subframes.size());
        for (std::size_t i = 0; i < model.subframes.size(); ++i) {
            const SubframeRecord& s = model.subframes[i];
            // The markers for no parent and no mesh are printed as -1, which cannot be mistaken
            // for an index.
            std::printf("  subframe %zu parent %d meshes", i,
                        s.parent == SubframeRecord::NO_PARENT ? -1 : s.parent);
            for (int k = 0; k < s.meshCount; ++k)
                std::printf(" %d", s.meshes[k] == SubframeRecord::NO_MESH ? -1 : s.meshes[k]);
            std::printf("\n");
        }
    }
    return 0;
}

// bsp-query FILE point X Y Z | sphere X Y Z R | line X1 Y1 Z1 X2 Y2 Z2: asks the tree of a
// ".bsp" file, unplaced, through the proxy's own tests, and prints "violation" or "clear".
int BspQuery(const CommandLine& line, const Arguments& args) {
    struct Query {
        const char* kind;
        std::vector<const char*> names;
    };
    // The names serve both as the count of numbers a query needs and as the words of its messages.
    // Their order is the order in which the values land in v, so the indices used in the tests
    // below depend on it.
    static const Query QUERIES[] = {
        {"point", {"X", "Y", "Z"}},
        {"sphere", {"X", "Y", "Z", "R"}},
        {"line", {"X1", "Y1", "Z1", "X2", "Y2", "Z2"}},
    };
    if (args.size() < 2) return line.Mistake("bsp-query needs FILE and a query");
    const Query* query = nullptr;
    for (const Query& q : QUERIES)
        if (args[1] == q.kind) query = &q;
    if (!query) {
        return line.Mistake("bsp-query asks point, sphere or line, not '" + std::string(args[1]) +
                            "'");
    }
    // Gathers the names for the message, each with a space before it, so a sphere query reads
    // "needs X Y Z R".
    std::string shape;
    for (const char* name : query->names)
        shape += std::string(" ") + name;
    // FILE and the kind of query take the first two places; a sphere therefore needs 6 arguments
    // in all.
    if (args.size() - 2 != query->names.size())
        return line.Mistake(std::string("bsp-query ") + query->kind + " needs" + shape);
    // Every number is parsed before the file is opened, so a mistyped value is reported without
    // reading the tree.
    std::vector<float> v;
    for (std::size_t i = 0; i < query->names.size(); ++i) {
        const auto value = tool::ParseReal(args[2 + i]);
        if (!value) {
            return line.Mistake(std::string("bsp-query: ") + query->names[i] +
                                " takes a number, not '" + std::string(args[2 + i]) + "'");
        }
        v.push_back(static_cast<float>(*value));
    }
    FixedProxy proxy(0, "bsp-query", "FILE");
    {
        // The context covers only the load; the tests below work on the tree in memory.
        FileContext context(PROGRAM, "reading", args[0]);
        proxy.LoadFile(std::string(args[0]));
    }
    bool violation = false;
    // The kind was matched against the table above, so the last branch can only be a line, with
    // its start in v[0] to v[2] and its end in v[3] to v[5].
    if (args[1] == "point")
        violation = proxy.IsPositionViolation(Position(v[0], v[1], v[2]));
    else if (args[1] == "sphere")
        violation = proxy.IsSphereViolation(Position(v[0], v[1], v[2]), v[3]);
    else
        violation = proxy.IsLineViolation(Position(v[0], v[1], v[2]), Position(v[3], v[4], v[5]));
    std::printf("%s\n", violation ? "violation" : "clear");
    return 0;
}

// Reads a signed field of 2 or 4 bytes at a byte offset. The caller must have checked that the
// payload reaches at + size. Copying the bytes avoids a misaligned read. For 2 bytes on a
// little-endian machine they fill the low half of value, and the cast then extends the sign: FF FF
// is 65535 in value and comes back as -1.
std::int32_t Field(const std::vector<std::uint8_t>& payload, std::size_t at, int size) {
    std::int32_t value = 0;
    std::memcpy(&value, &payload[at], static_cast<std::size_t>(size));
    return size == 2 ? static_cast<std::int16_t>(value) : value;
}

// image-info FILE: the header fields of a ".wmg" or ".rmg" file and whether its payload holds
// the pixels they announce.
int ImageInfo(const CommandLine& line, const Arguments& args) {
    if (args.size() != 1) return line.Mistake("image-info needs one FILE");
    const std::string path(args[0]);
    const bool window = EndsWith(path, ".wmg");
    if (!window && !EndsWith(path, ".rmg"))
        return line.Mistake("image-info takes a .wmg or .rmg file, not " + path);
    std::vector<std::uint8_t> payload;
    {
        FileContext context(PROGRAM, "reading", path);
        BinaryFileInStream in(path);
        in.ReadToEnd(payload);
    }
    // Takes the size the payload had to reach, not the offset of the field that is missing.
    const auto shortOf = [&](std::size_t bytes) {
        return line.Failure("image-info: the payload ends at byte " +
                            std::to_string(payload.size()) + ", before the header's " +
                            std::to_string(bytes));
    };
    std::uint64_t expected = 0;
    if (window) {
        // The last field read from this header starts at 18 and is 2 bytes long, so 20 bytes cover
        // all the reads below.
        if (payload.size() < 20) return shortOf(20);
        const std::int32_t width = Field(payload, 4, 4), height = Field(payload, 8, 4);
        const std::int32_t widthBytes = Field(payload, 12, 4);
        const std::int32_t planes = Field(payload, 16, 2), bits = Field(payload, 18, 2);
        std::printf("kind WindowImage\nsize %d %d\nwidthBytes %d\nplanes %d\nbits %d\n", width,
                    height, widthBytes, planes, bits);
        // Checked after the header is printed, so a refused file still shows its values, and
        // before the sums below, where a negative size would turn into a huge unsigned number.
        if (width < 1 || height < 1) return line.Failure("image-info: bad size");
        const std::uint64_t rows = static_cast<std::uint64_t>(height);
        // At 8 bits each row is rounded up to a multiple of 4 bytes: width 10 and height 5 give
        // (10 + 3) / 4 * 4 = 12 bytes a row, 60 for the rows and 1104 in all. Other depths are
        // counted without padding: the same size at 24 bits gives 150 bytes and 170 in all.
        expected = bits == 8 ? 20 + 1024 + (static_cast<std::uint64_t>(width) + 3) / 4 * 4 * rows
                             : 20 + static_cast<std::uint64_t>(bits) * width * rows / 8;
    } else {
        // The last fixed field starts at 44 and is 4 bytes long.
        if (payload.size() < 48) return shortOf(48);
        const std::int32_t width = Field(payload, 0, 4), height = Field(payload, 4, 4);
        const std::int32_t depth = Field(payload, 16, 4), rgb = Field(payload, 20, 4);
        const std::int32_t bytesPerLine = Field(payload, 24, 4),
                           paletteSize = Field(payload, 44, 4);
        // This has to come before the size is used as an offset, because a negative value would
        // wrap when made unsigned.
        if (paletteSize < 0 || paletteSize > 256)
            return line.Failure("image-info: bad palette size " + std::to_string(paletteSize));
        // The image count stands right after the palette, so its place depends on the palette's
        // size: with 256 entries it is at 48 + 1024 = 1072, and the payload must reach 1076.
        const std::size_t countAt = 48 + 4 * static_cast<std::size_t>(paletteSize);
        if (payload.size() < countAt + 4) return shortOf(countAt + 4);
        const std::int32_t count = Field(payload, countAt, 4);
        std::printf("kind RenderImage\nsize %d %d\ndepth %d\nrgb %d\nbytesPerLine %d\n"
                    "masks %08x %08x %08x %08x\npalette %d\nimages %d\n",
                    width, height, depth, rgb, bytesPerLine,
                    static_cast<unsigned>(Field(payload, 28, 4)),
                    static_cast<unsigned>(Field(payload, 32, 4)),
                    static_cast<unsigned>(Field(payload, 36, 4)),
                    static_cast<unsigned>(Field(payload, 40, 4)), paletteSize, count);
        // Leaves depths of 8, 16, 24 and 32, so the division by 8 below is exact.
        if (width < 1 || height < 1 || depth % 8 != 0 || depth < 8 || depth > 32 || count < 1)
            return line.Failure("image-info: bad picture format");
        // The 52 is the 48 bytes of fixed fields and the 4 of the count. One 64 by 64 image of
        // depth 16 without a palette gives 52 + 2 * 64 * 64 = 8244. The product starts with a
        // 64-bit factor so that all of it is worked out in 64 bits.
        expected = 52 + 4 * static_cast<std::uint64_t>(paletteSize) +
                   static_cast<std::uint64_t>(count) * (depth / 8) * height * width;
    }
    std::printf("payload %zu\n", payload.size());
    // The match must be exact: bytes left over after the pixels are a failure as much as missing
    // ones.
    if (payload.size() != expected) {
        return line.Failure("image-info: the payload holds " + std::to_string(payload.size()) +
                            " bytes, the header announces " + std::to_string(expected));
    }
    return 0;
}

// load-groups GROUP... | --all: loads and frees each data group through GameData, from the tree
// the registry names (as the game finds it).
int LoadGroupsCommand(const CommandLine& line, const Arguments& args) {
    std::vector<int> groups;
    // The option is recognised only when it stands alone; beside other arguments it goes to the
    // number parser below.
    if (args.size() == 1 && args[0] == "--all") {
        groups = DeclaredGroups();
    } else {
        if (args.empty()) return line.Mistake("load-groups needs GROUP... or --all");
        for (std::string_view arg : args) {
            // The upper bound is the largest int, so the cast below loses nothing. A group given
            // twice is kept twice and counted twice in the total.
            const auto group = tool::ParseInteger(arg, 0, 0x7FFFFFFF);
            if (!group)
                return line.Mistake("load-groups takes groups from 0 to 2147483647, not '" +
                                    std::string(arg) + "'");
            groups.push_back(static_cast<int>(*group));
        }
    }
    // The install paths must be found before any group is loaded, and only after all arguments
    // have been accepted.
    FindInstallPaths();
    const int loaded = LoadGroups(groups, stdout);
    std::printf("%zu groups, %d assets loaded and freed\n", groups.size(), loaded);
    return 0;
}

// check-content TREE: every declared file the tree lacks or cannot serve; exit 1 when any.
int CheckContentCommand(const CommandLine& line, const Arguments& args) {
    if (args.size() != 1) return line.Mistake("check-content needs one TREE");
    // A tree that is not there is one fault, not one for every file it would hold.
    std::error_code error;
    // The overload with an error code makes a path that cannot be examined count as no directory
    // instead of throwing. A path that names a plain file is refused too.
    if (!std::filesystem::is_directory(std::string(args[0]), error))
        return line.Failure("check-content: no tree at " + std::string(args[0]));
    const std::vector<std::string> faults = CheckContent(std::string(args[0]));
    for (const std::string& fault : faults)
        std::printf("%s\n", fault.c_str());
    std::printf("%zu faults\n", faults.size());
    // The faults are the command's result and go to standard output; a script can tell from the
    // exit code alone whether there were any.
    return faults.empty() ? 0 : tool::EXIT_FAILED;
}

// The names of a set's textures, each marked '+' when drawn at the level, '-' when its faces show
// their material colour.
std::string SetText(TextureSet* set, int level) {
    // Each piece of text begins with a space, so callers can put the result straight after a
    // colon.
    if (!set) return " (no textures: material colours)";
    std::string text;
    for (unsigned i = 0; i < set->Count(); ++i) {
        const Texture& t = *set->GetTexture(i);
        text += std::string(" ") + t.Name() + (IsDrawnAtLevel(t, level) ? "+" : "-");
    }
    return text;
}

// room NAME [--texture-level 0|1|2]: the room's class, then its furniture classes, as they
// register, each with its model and its textures at the level, then the textures drawn there.
int RoomCommand(const CommandLine& line, const Arguments& args) {
    if (args.empty()) return line.Mistake("room needs a room class NAME");
    // The argument is a view, which need not end in a null character; the temporary string
    // supplies one and lives until the call has returned.
    const RoomTable* table = FindRoomTable(std::string(args[0]).c_str());
    if (!table) {
        return line.Mistake("room takes Garage, NidWalls, Workshop, LivingRoom, BobRoom, Kitchen, "
                            "Hallway or Attic, not '" +
                            std::string(args[0]) + "'");
    }
    int level = 0;
    // The option is accepted only after NAME and with its value, which makes exactly three
    // arguments. Any other number of arguments except NAME alone is a mistake.
    if (args.size() == 3 && args[1] == "--texture-level") {
        const auto value = tool::ParseInteger(args[2], 0, 2);
        if (!value)
            return line.Mistake("--texture-level takes 0, 1 or 2, not '" + std::string(args[2]) +
                                "'");
        level = static_cast<int>(*value);
    } else if (args.size() != 1) {
        return line.Mistake("room takes NAME [--texture-level 0|1|2]");
    }
    // Class ids are set up first and the room classes registered next, before the assets and kinds
    // are looked up below.
    InitializeClassIDs();
    RegisterRoomClasses();
    RoomAssets& assets = AssetsOfRoom(table->level);
    const RoomKind& room = RoomKindOf(table->level);
    // Goes through a stream because that is how a ClassID gives its text. The string is returned
    // by value, and in the calls below it lives until printf is done with it.
    const auto id = [](const ClassID& c) {
        std::ostringstream text;
        text << c;
        return text.str();
    };
    std::printf("%s, data group %d, texture level %d\n", table->className, table->Group(), level);
    // Set 0 holds the room's own textures; furniture names its set by number in its row.
    std::printf("  %-28s %s\\%s, proxy %s:%s\n", id(room.id).c_str(), table->roomDirectory,
                table->model, table->proxy, SetText(&assets.Set(0), level).c_str());
    // The row number finds both the table's entry and the registered furniture kind, so the two
    // must stay in the same order.
    for (int row = 0; row < static_cast<int>(table->furniture.size()); ++row) {
        const FurnitureRow& f = table->furniture[static_cast<std::size_t>(row)];
        // A row marked as having no set must not be used as an index; it passes null instead,
        // which SetText describes as material colours.
        std::printf("  %-28s %s, proxy %s:%s\n", id(FurnitureKindOf(table->level, row).id).c_str(),
                    f.model, f.proxy,
                    SetText(f.set == NO_TEXTURE_SET ? nullptr : &assets.Set(f.set), level).c_str());
    }
    // Built from the room's whole list of textures rather than set by set, and keeps only those
    // drawn at the chosen level.
    std::string drawn;
    for (const Texture* t : TexturesOfRoom(table->level))
        if (IsDrawnAtLevel(*t, level)) drawn += std::string(" ") + t->Name();
    std::printf("drawn at texture level %d:%s\n", level, drawn.empty() ? " none" : drawn.c_str());
    return 0;
}

// check-levels [LEVEL...]: each level's layout, wave plan and the blocks of its characters, read
// as the game reads them from the tree whose Exe is the current directory; a line a level, and
// exit code 1 when any level has a fault.
int CheckLevelsCommand(const CommandLine& line, const Arguments& args) {
    // All arguments are parsed before the first level is checked, so a mistake in the last one
    // prints no partial results. A level named twice is checked twice.
    std::vector<int> levels;
    for (std::string_view arg : args) {
        const auto level = tool::ParseInteger(arg, 0, CHECKED_LEVELS - 1);
        if (!level)
            return line.Mistake("check-levels takes levels from 0 to 7, not '" + std::string(arg) +
                                "'");
        levels.push_back(static_cast<int>(*level));
    }
    if (levels.empty())
        for (int level = 0; level < CHECKED_LEVELS; ++level)
            levels.push_back(level);
    // A file the game's check stops on ends that level, not the run: the game's message and the
    // file are on standard error, and the other levels are still checked.
    struct GameStopped {};
    // The hook throws so that control leaves the game's fatal path and returns to the loop below.
    // The exception type is local to this function, so the handler catches nothing else.
    const platform::ExitHook before = platform::SetExitHook([](int) { throw GameStopped{}; });
    bool faults = false;
    for (int level : levels) {
        // Starts empty for each level, since an empty text is what means OK.
        std::string fault;
        try {
            fault = CheckLevel(level);
        } catch (const GameStopped&) {
            fault = "the game stopped on it: its message is on standard error";
        }
        std::printf("level %d %s: %s\n", level, LevelName(level),
                    fault.empty() ? "OK" : fault.c_str());
        // Pushes the line out at once, so it keeps its place among the messages on standard error
        // even when output goes to a file.
        std::fflush(stdout);
        faults = faults || !fault.empty();
    }
    // The earlier hook goes back only after the last level, since every check in the loop relies
    // on the throwing one.
    platform::SetExitHook(before);
    return faults ? tool::EXIT_FAILED : 0;
}

// One command of the tool. Its run function gets the arguments after the command's name, and what
// it returns becomes the exit code of the process.
struct Subcommand {
    const char* name;
    int (*run)(const CommandLine&, const Arguments&);
    const char* usage;
};

// Both the dispatch in main and the help text are made from this table, so a command added here
// appears in both. Usage indents only the first line of an entry, so a second line has to bring
// its own spaces.
constexpr Subcommand SUBCOMMANDS[] = {
    {"pack", Pack, "pack [--method 0|16|256] IN OUT   wrap IN in a data container"},
    {"unpack", Unpack, "unpack IN OUT                     write the payload of a container"},
    {"ctl-dump", CtlDump, "ctl-dump NAME                     print the tokens of a control file"},
    {"con-check", ConCheck, "con-check DIR                     load every parameter block"},
    {"model-info", ModelInfo, "model-info FILE                   what a .sim, .ful or .anm holds"},
    {"bsp-query", BspQuery,
     "bsp-query FILE point X Y Z | sphere X Y Z R | line X1 Y1 Z1 X2 Y2 Z2\n"
     "                                    test a point, sphere or segment against a tree"},
    {"image-info", ImageInfo, "image-info FILE                   describe a .wmg or .rmg file"},
    {"load-groups", LoadGroupsCommand,
     "load-groups GROUP... | --all      load and free data groups of the installed tree"},
    {"check-content", CheckContentCommand,
     "check-content TREE                list the declared files a tree lacks"},
    {"room", RoomCommand,
     "room NAME [--texture-level 0|1|2] a room's classes and the textures drawn at the level"},
    {"check-levels", CheckLevelsCommand,
     "check-levels [LEVEL...]           whether each level (0 to 7, all by default) can be\n"
     "                                    played and won: its layout, waves and blocks"},
};

std::string Usage() {
    std::string usage = "usage: tvek-data COMMAND ARGUMENTS...\n"
                        "Packs, unpacks and inspects the game's data files.\n"
                        "commands:\n";
    for (const Subcommand& s : SUBCOMMANDS)
        usage += std::string("  ") + s.usage + "\n";
    usage += "  -h, --help                        this text\n";
    return usage;
}

} // namespace

int main(int argc, char** argv) {
    const Arguments args = tool::ArgumentsOf(argc, argv);
    const CommandLine line(PROGRAM, Usage(), std::cout, std::cerr);
    // Help is looked for before the test for an empty command line and before any command runs.
    if (CommandLine::AsksForHelp(args)) return line.Help();
    if (args.empty()) return line.Mistake("no command given");
    // The name must match in full, case included. The command's own arguments are copied without
    // it, so args[0] inside a command is the first word after its name.
    for (const Subcommand& s : SUBCOMMANDS)
        if (args[0] == s.name) return s.run(line, Arguments(args.begin() + 1, args.end()));
    return line.Mistake("unknown command '" + std::string(args[0]) + "'");
}
