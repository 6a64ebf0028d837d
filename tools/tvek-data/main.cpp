// tvek-data: the data library from the command line, for the content pipeline and for checks.
// Every failure goes through the game's fatal path: the message on stderr, exit code 1. The
// program sees every asset the game declares (load-groups, check-content).
#include "content/generator/TreeChecks.h"
#include "data/collision/FixedProxy.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/ControlFile.h"
#include "data/files/InstallPaths.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// pack [--method 0|16|256] IN OUT
int Pack(const Arguments& args) {
    int method = 256;
    std::size_t at = 0;
    if (args.size() == 4 && args[0] == "--method") {
        if (args[1] != "0" && args[1] != "16" && args[1] != "256")
            Fatal("pack: method must be 0, 16 or 256, not ", args[1]);
        method = std::stoi(args[1]);
        at = 2;
    } else if (args.size() != 2) {
        Fatal("usage: tvek-data pack [--method 0|16|256] IN OUT");
    }
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(args[at], bytes)) Fatal("pack: cannot read ", args[at]);
    BinaryFileOutStream out(args[at + 1], method);
    out.Write(bytes.data(), bytes.size());
    return 0;
}

// unpack IN OUT
int Unpack(const Arguments& args) {
    if (args.size() != 2) Fatal("usage: tvek-data unpack IN OUT");
    std::vector<std::uint8_t> bytes;
    {
        BinaryFileInStream in(args[0]);
        bytes.resize(static_cast<std::size_t>(in.UncompressedSize()));
        in.Read(bytes.data(), bytes.size());
    }
    if (!platform::WriteFileAtomic(args[1], bytes.data(), bytes.size()))
        Fatal("unpack: cannot write ", args[1]);
    return 0;
}

// ctl-dump NAME: the tokens of ..\Assets\ControlFiles\NAME.txt, one a line, with line numbers.
int CtlDump(const Arguments& args) {
    if (args.size() != 1) Fatal("usage: tvek-data ctl-dump NAME");
    ControlFile file(args[0].c_str());
    file.TypeName("token");
    while (file.MoreToRead()) {
        const std::uint32_t line = file.Line();
        const char c = file.Peek();
        if (c == ',' || c == '(' || c == ')') {
            const char token[2] = {c, '\0'};
            file.ReadToken(token);
            std::printf("%u\t%c\n", line, c);
        } else {
            std::unique_ptr<char[]> word(file.ReadString());
            std::printf("%u\t%s\n", line, word.get());
        }
    }
    return 0;
}

// con-check DIR: loads every parameter block from DIR and prints its name and size.
int ConCheck(const Arguments& args) {
    if (args.size() != 1) Fatal("usage: tvek-data con-check DIR");
    for (const ParameterBlock& block : PARAMETER_BLOCKS) {
        std::vector<std::uint8_t> record(block.size);
        LoadControlFile(args[0], block.name, record.data(), record.size());
        std::printf("%s %zu\n", block.name, block.size);
    }
    return 0;
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
            return false;
    return true;
}

// model-info FILE: what a .sim, .ful or .anm file holds.
int ModelInfo(const Arguments& args) {
    if (args.size() != 1) Fatal("usage: tvek-data model-info FILE");
    const std::string& path = args[0];
    if (EndsWith(path, ".anm")) {
        KeySet keys;
        ReadKeyframeFile(path.c_str(), keys);
        std::printf("keyframes %s\nsubframes %u\nsteps %u\ntransforms %d\nbytes %u\n", path.c_str(),
                    keys.Frames(), keys.Steps(), keys.TransformCount(), keys.MemorySize());
        return 0;
    }
    const bool full = EndsWith(path, ".ful");
    if (!full && !EndsWith(path, ".sim"))
        Fatal("model-info: expected a .sim, .ful or .anm file: ", path);
    const ModelFile model = ModelFile::Read(path, full ? ModelFile::FULL : ModelFile::SIMPLE);
    std::printf("%s %s\nmaterials %zu\nmeshes %zu\n", full ? "full-model" : "simple-model",
                path.c_str(), model.materials.size(), model.meshes.size());
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        const float radius = i < model.radii.size() ? model.radii[i] : 0.0f;
        if (!model.meshes[i]) {
            std::printf("  mesh %zu empty radius %g\n", i, radius);
            continue;
        }
        int triangles = 0;
        for (const MeshGroupRecord& group : model.meshes[i]->groups)
            triangles += static_cast<int>(group.indices.size() / 3);
        std::printf("  mesh %zu groups %zu triangles %d radius %g\n", i,
                    model.meshes[i]->groups.size(), triangles, radius);
    }
    float radius = 0.0f;
    for (float r : model.radii)
        if (r > radius) radius = r;
    std::printf("groups %d\ntriangles %d\nradius %g\n", model.GroupCount(), model.TriangleCount(),
                radius);
    if (full) {
        std::printf("subframes %zu\n", model.subframes.size());
        for (std::size_t i = 0; i < model.subframes.size(); ++i) {
            const SubframeRecord& s = model.subframes[i];
            std::printf("  subframe %zu parent %d meshes", i,
                        s.parent == SubframeRecord::NO_PARENT ? -1 : s.parent);
            for (int k = 0; k < s.meshCount; ++k)
                std::printf(" %d", s.meshes[k] == SubframeRecord::NO_MESH ? -1 : s.meshes[k]);
            std::printf("\n");
        }
    }
    return 0;
}

float Number(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') Fatal("bsp-query: not a number: ", text);
    return value;
}

Position Point(const Arguments& args, std::size_t at) {
    return Position(Number(args[at]), Number(args[at + 1]), Number(args[at + 2]));
}

// bsp-query FILE point X Y Z | sphere X Y Z R | line X1 Y1 Z1 X2 Y2 Z2: asks the tree of a
// ".bsp" file, unplaced, through the proxy's own tests, and prints "violation" or "clear".
int BspQuery(const Arguments& args) {
    const char* usage =
        "usage: tvek-data bsp-query FILE point X Y Z | sphere X Y Z R | line X1 Y1 Z1 X2 Y2 Z2";
    if (args.size() < 2) Fatal(usage);
    const std::string& kind = args[1];
    const std::size_t count = args.size() - 2;
    if (!(kind == "point" && count == 3) && !(kind == "sphere" && count == 4) &&
        !(kind == "line" && count == 6))
        Fatal(usage);
    FixedProxy proxy(0, "bsp-query", "FILE");
    proxy.LoadFile(args[0]);
    bool violation = false;
    if (kind == "point")
        violation = proxy.IsPositionViolation(Point(args, 2));
    else if (kind == "sphere")
        violation = proxy.IsSphereViolation(Point(args, 2), Number(args[5]));
    else
        violation = proxy.IsLineViolation(Point(args, 2), Point(args, 5));
    std::printf("%s\n", violation ? "violation" : "clear");
    return 0;
}

std::int32_t Field(const std::vector<std::uint8_t>& payload, std::size_t at, int size) {
    if (at + static_cast<std::size_t>(size) > payload.size())
        Fatal("image-info: the payload ends at byte ", payload.size());
    std::int32_t value = 0;
    std::memcpy(&value, &payload[at], static_cast<std::size_t>(size));
    return size == 2 ? static_cast<std::int16_t>(value) : value;
}

// image-info FILE: the header fields of a ".wmg" or ".rmg" file and whether its payload holds
// the pixels they announce.
int ImageInfo(const Arguments& args) {
    if (args.size() != 1) Fatal("usage: tvek-data image-info FILE");
    const std::string& path = args[0];
    std::vector<std::uint8_t> payload;
    {
        BinaryFileInStream in(path);
        payload.resize(static_cast<std::size_t>(in.UncompressedSize()));
        in.Read(payload.data(), payload.size());
    }
    auto endsWith = [&](const char* extension) {
        const std::size_t n = std::strlen(extension);
        if (path.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != extension[i])
                return false;
        return true;
    };
    std::uint64_t expected = 0;
    if (endsWith(".wmg")) {
        const std::int32_t width = Field(payload, 4, 4), height = Field(payload, 8, 4);
        const std::int32_t widthBytes = Field(payload, 12, 4);
        const std::int32_t planes = Field(payload, 16, 2), bits = Field(payload, 18, 2);
        std::printf("kind WindowImage\nsize %d %d\nwidthBytes %d\nplanes %d\nbits %d\n", width,
                    height, widthBytes, planes, bits);
        if (width < 1 || height < 1) Fatal("image-info: bad size");
        const std::uint64_t rows = static_cast<std::uint64_t>(height);
        expected = bits == 8 ? 20 + 1024 + (static_cast<std::uint64_t>(width) + 3) / 4 * 4 * rows
                             : 20 + static_cast<std::uint64_t>(bits) * width * rows / 8;
    } else if (endsWith(".rmg")) {
        const std::int32_t width = Field(payload, 0, 4), height = Field(payload, 4, 4);
        const std::int32_t depth = Field(payload, 16, 4), rgb = Field(payload, 20, 4);
        const std::int32_t line = Field(payload, 24, 4), paletteSize = Field(payload, 44, 4);
        if (paletteSize < 0 || paletteSize > 256)
            Fatal("image-info: bad palette size ", paletteSize);
        const std::int32_t count =
            Field(payload, 48 + 4 * static_cast<std::size_t>(paletteSize), 4);
        std::printf("kind RenderImage\nsize %d %d\ndepth %d\nrgb %d\nbytesPerLine %d\n"
                    "masks %08x %08x %08x %08x\npalette %d\nimages %d\n",
                    width, height, depth, rgb, line, static_cast<unsigned>(Field(payload, 28, 4)),
                    static_cast<unsigned>(Field(payload, 32, 4)),
                    static_cast<unsigned>(Field(payload, 36, 4)),
                    static_cast<unsigned>(Field(payload, 40, 4)), paletteSize, count);
        if (width < 1 || height < 1 || depth % 8 != 0 || depth < 8 || depth > 32 || count < 1)
            Fatal("image-info: bad picture format");
        expected = 52 + 4 * static_cast<std::uint64_t>(paletteSize) +
                   static_cast<std::uint64_t>(count) * (depth / 8) * height * width;
    } else {
        Fatal("image-info: not a .wmg or .rmg file: ", path);
    }
    std::printf("payload %zu\n", payload.size());
    if (payload.size() != expected)
        Fatal("image-info: the payload holds ", payload.size(), " bytes, the header announces ",
              expected);
    return 0;
}

// load-groups G... | --all: loads and frees each data group through GameData, from the tree the
// registry names (as the game finds it).
int LoadGroupsCommand(const Arguments& args) {
    const char* usage = "usage: tvek-data load-groups GROUP... | --all";
    std::vector<int> groups;
    if (args.size() == 1 && args[0] == "--all") {
        groups = DeclaredGroups();
    } else {
        for (const std::string& arg : args) {
            char* end = nullptr;
            const long group = std::strtol(arg.c_str(), &end, 10);
            if (arg.empty() || *end != '\0' || group < 0 || group > 0x7FFFFFFF) Fatal(usage);
            groups.push_back(static_cast<int>(group));
        }
    }
    if (groups.empty() && !(args.size() == 1 && args[0] == "--all")) Fatal(usage);
    FindInstallPaths();
    const int loaded = LoadGroups(groups, stdout);
    std::printf("%zu groups, %d assets loaded and freed\n", groups.size(), loaded);
    return 0;
}

// check-content TREE: every declared file the tree lacks or cannot serve; exit 1 when any.
int CheckContentCommand(const Arguments& args) {
    if (args.size() != 1) Fatal("usage: tvek-data check-content TREE");
    const std::vector<std::string> faults = CheckContent(args[0]);
    for (const std::string& fault : faults)
        std::printf("%s\n", fault.c_str());
    std::printf("%zu faults\n", faults.size());
    return faults.empty() ? 0 : 1;
}

struct Subcommand {
    const char* name;
    int (*run)(const Arguments&);
    const char* usage;
};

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
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const Subcommand& s : SUBCOMMANDS)
            if (std::strcmp(argv[1], s.name) == 0) return s.run(Arguments(argv + 2, argv + argc));
    }
    std::string usage = "usage: tvek-data COMMAND ...";
    for (const Subcommand& s : SUBCOMMANDS)
        usage += std::string("\n  ") + s.usage;
    Fatal(usage);
}
