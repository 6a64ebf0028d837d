// tvek-convert: the game's converters from the command line, for the content pipeline and for
// checking a 3D Studio source. Usage errors go to stderr with exit code 2; a fault of the source
// goes through the game's fatal path (the message on stderr, exit code 1).
#include "data/collision/BSPBuilder.h"
#include "data/convert/ArtistModel.h"
#include "render/models/ModelConverter.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: tvek-convert COMMAND ...\n"
    "  model [--textures NAME,...] [--ignore-textures] [--log FILE] SRC.3ds OUT.sim|OUT.ful\n"
    "                              a simple or full model; --textures names the model's texture\n"
    "                              set in order, --log writes the scene's hierarchy\n"
    "  anim SRC.3ds NAME OUT.anm   the keyframe animation of the interval node *NAME\n"
    "  bsp SRC.3ds OUT.bsp         the collision tree of the first mesh\n"
    "  dump SRC.3ds                the meshes and the hierarchy of the scene\n";

using Arguments = std::vector<std::string>;

// Hands back 2 so that a command can end with return Usage(...), and main passes that on as the
// exit code.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "tvek-convert: %s\n%s", problem.c_str(), USAGE);
    return 2;
}

// The size is tested first, because text.size() - n would wrap round for a text shorter than the
// tail. For "a.sim" and ".sim" it compares from 5 - 4 = 1. Case counts: ".SIM" does not match.
bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Nothing is trimmed, and an empty name between two commas keeps its place, so later names keep
// their indexes: "a,,b" gives "a", "" and "b". An empty list gives no names.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        names.push_back(name);
    return names;
}

int Model(const Arguments& args) {
    std::vector<std::string> textures;
    bool ignoreTextures = false;
    std::string logPath;
    std::size_t at = 0;
    // Options must stand before the two paths, since the loop stops at the first argument without
    // "--". A --textures or --log with nothing after it falls through to the unknown-option error.
    for (; at < args.size() && args[at].rfind("--", 0) == 0; ++at) {
        if (args[at] == "--ignore-textures") {
            ignoreTextures = true;
        } else if ((args[at] == "--textures" || args[at] == "--log") && at + 1 < args.size()) {
            if (args[at] == "--log")
                logPath = args[at + 1];
            else
                textures = SplitNames(args[at + 1]);
            // Steps over the option's value; the loop's own ++at then moves on to the next option.
            ++at;
        } else {
            return Usage("model: unknown option " + args[at]);
        }
    }
    // Here at is the index of the source, so exactly two arguments must be left. An option written
    // after the paths is counted as a path and refused here.
    if (args.size() - at != 2) return Usage("model takes a source and an output");
    const std::string& source = args[at];
    const std::string& output = args[at + 1];
    const bool full = EndsWith(output, ".ful");
    if (!full && !EndsWith(output, ".sim"))
        return Usage("model: the output must end in .sim or .ful");
    // The index handed out is the name's place in --textures: with "wood,steel", steel gets 1.
    // Names must match exactly, and without a list each lookup returns false.
    const TextureLookup lookup = [&](std::string_view name, unsigned& index) {
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (textures[i] == name) {
                index = static_cast<unsigned>(i);
                return true;
            }
        return false;
    };
    // The log is gathered on each run but reaches a file only when --log named one.
    std::ostringstream log;
    const ModelTotals totals =
        full ? WriteFullModelFile(source, output, lookup, ignoreTextures, &log)
             : WriteSimpleModelFile(source, output, lookup, ignoreTextures, &log);
    if (!logPath.empty()) WriteConversionLog(logPath, log.str());
    std::printf("%s %s\nfaces %d\nvertices %d\n", full ? "full-model" : "simple-model",
                output.c_str(), totals.faces, totals.vertices);
    if (full) std::printf("subframes %d\n", totals.subframes);
    return 0;
}

int Anim(const Arguments& args) {
    if (args.size() != 3) return Usage("anim takes a source, an animation name and an output");
    // The writer takes the animation's name before the source, unlike the command line, hence
    // args[1] ahead of args[0].
    const KeyframeTotals totals = WriteKeyframeFile(args[1], args[0], args[2]);
    std::printf("keyframes %s\nsteps %u\nbytes %u\n", args[2].c_str(), totals.steps,
                totals.memorySize);
    return 0;
}

int Bsp(const Arguments& args) {
    if (args.size() != 2) return Usage("bsp takes a source and an output");
    ConvertBSP(args[0], args[1]);
    std::printf("bsp %s\n", args[1].c_str());
    return 0;
}

int Dump(const Arguments& args) {
    if (args.size() != 1) return Usage("dump takes a source");
    ArtistModel model;
    model.Load(Database3DS::Open(args[0]));
    model.Dump(std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string command = argv[1];
    // Leaves out the program and the command, so each command counts its arguments from 0. The
    // argc test above keeps argv + 2 within the array's end; a bare command gives an empty list.
    const Arguments args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (command == "model") return Model(args);
    if (command == "anim") return Anim(args);
    if (command == "bsp") return Bsp(args);
    if (command == "dump") return Dump(args);
    return Usage("unknown command " + command);
}
