// tvek-content: writes the stand-in content of the game's install tree from what the game
// declares, and runs the game's converters on it. Its manners are the tools' (see
// toolkit/CommandLine.h); a converter's own check ends in the game's fatal path.
#include "content/generator/ContentTree.h"
#include "content/generator/LevelMaps.h"
#include "content/generator/Sources.h"
#include "content/generator/Swatches.h"
#include "content/generator/TableText.h"
#include "content/voices/Speech.h"
#include "platform/surfaces/PngFile.h"
#include "toolkit/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tool::ArgumentReader;
using tool::Arguments;
using tool::CommandLine;

// Repeats defaults and option names that are set elsewhere, in DefaultJobs and in the parsing of
// Build, List and Swatches, so a change there needs one here as well.
constexpr const char* USAGE =
    "usage: tvek-content build TREE --recipes DIR --parameters DIR [--words DIR] [--jobs N]\n"
    "                          [--seed N] [--converters FILE...]\n"
    "       tvek-content list [--recipes DIR]\n"
    "       tvek-content swatches --recipes DIR FILE.png [FOLDER...]\n"
    "Writes the stand-in content of the game's install tree from what the game declares.\n"
    "  build   makes the tree or brings it up to date: the parameter blocks from their tables,\n"
    "          the artists' sources from the recipes, the data files through the game's\n"
    "          converters in N workers (default: TVEK_JOBS, else one per core); --converters\n"
    "          names the files whose change converts everything again; --words names the\n"
    "          folder of the words files (default: \"words\" beside the recipes folder)\n"
    "  list    every declared source, what reads it and, with --recipes, its recipe\n"
    "  swatches  a sheet of the textures (of the folders named, as Garage or Shared),\n"
    "          each shown two by two so that a seam would show, one folder a row\n"
    "  -h, --help  this text\n";

// A TVEK_JOBS that is not a number from 1 to 256 is passed over without a message, and the core
// count is used instead.
int DefaultJobs() {
    if (const char* text = std::getenv("TVEK_JOBS"))
        if (const auto jobs = tool::ParseInteger(text, 1, 256)) return static_cast<int>(*jobs);
    // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
    // worker.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Collects the options, hands them to BuildContentTree and prints its counts. Mistakes on the
// command line return before the tree is built, while a ContentError passes through to main, which
// reports it.
int Build(const CommandLine& line, const Arguments& args) {
    // Refusing a leading "-" catches a forgotten TREE: in "build --recipes DIR" the option itself
    // would otherwise become the tree's path.
    if (args.size() < 2 || args[1].substr(0, 1) == "-")
        return line.Mistake("build needs the TREE first");
    // The voice lines are spoken by a process forked now, while this one is small and alone.
    StartSpeaker();
    ContentOptions options;
    options.tree = std::string(args[1]);
    // The builder calls this for level maps. It captures nothing and takes the book, maps and seed
    // from the context, whose book pointer must be set because it is dereferenced.
    options.levelMap = [](const Recipe& recipe, const SourceContext& context) {
        return LevelMapFile(recipe, *context.book, context.Maps(), context.seed);
    };
    // Set before the options are read, so that --jobs can replace it.
    options.jobs = DefaultJobs();
    // Starts behind the command and TREE. The loop for --converters needs to look at the next word
    // without taking it, and args.size() - Left() is that word's index: with 8 words and 3 left it
    // is args[5].
    ArgumentReader reader(line, args, 2);
    while (!reader.Done()) {
        const std::string_view arg = reader.Next();
        // The three folder options share one path, and the conditional below picks the string that
        // receives the value. An option given twice keeps the later value.
        if (arg == "--recipes" || arg == "--parameters" || arg == "--words") {
            const auto value = reader.Value(arg);
            if (!value) return tool::EXIT_USAGE;
            (arg == "--recipes"      ? options.recipes
             : arg == "--parameters" ? options.parameters
                                     : options.words) = std::string(*value);
        } else if (arg == "--jobs") {
            // The same range that DefaultJobs accepts from the environment.
            const auto jobs = reader.Integer(arg, 1, 256);
            if (!jobs) return tool::EXIT_USAGE;
            options.jobs = static_cast<int>(*jobs);
        } else if (arg == "--seed") {
            // The upper bound is the largest signed 64-bit number, so the cast to unsigned keeps
            // every accepted seed unchanged.
            const auto seed = reader.Integer(arg, 0, 0x7FFFFFFFFFFFFFFFll);
            if (!seed) return tool::EXIT_USAGE;
            options.seed = static_cast<std::uint64_t>(*seed);
        } else if (arg == "--converters") {
            // Every word up to the next option.
            while (!reader.Done() && args[args.size() - reader.Left()].substr(0, 2) != "--")
                options.converters.emplace_back(reader.Next());
        } else {
            return line.Mistake("unknown argument '" + std::string(arg) + "'");
        }
    }
    // Can only be tested after the loop, since the options may come in any order.
    if (options.recipes.empty() || options.parameters.empty())
        return line.Mistake("build needs --recipes and --parameters");
    const ContentReport r = BuildContentTree(options);
    // Each total is paired with the number written or converted in this run.
    std::printf("tvek-content: %s: %d parameter blocks (%d written), %d sources (%d written), "
                "%d data files (%d converted), %d removed\n",
                options.tree.c_str(), r.blocks, r.blocksWritten, r.sources, r.sourcesWritten,
                r.dataFiles, r.converted, r.removed);
    return 0;
}

// Takes either no further words or exactly "--recipes DIR". Without the option the book stays as
// default constructed, and a source for which Find returns null is listed as "no recipe".
int List(const CommandLine& line, const Arguments& args) {
    RecipeBook book;
    if (args.size() == 3 && args[1] == "--recipes")
        book = RecipeBook(std::string(args[2]));
    else if (args.size() != 1)
        return line.Mistake("list takes only --recipes DIR");
    for (const DeclaredSource& source : DeclaredSources()) {
        const Recipe* recipe = book.Find(source.relative);
        const std::string made = recipe ? recipe->Where() + " " + recipe->Builder() : "no recipe";
        // Three columns separated by tabs: the path, the names the source reports, and the
        // recipe's place and builder.
        std::printf("%s\t%s\t%s\n", source.relative.c_str(), source.Names().c_str(), made.c_str());
    }
    return 0;
}

// The words are taken by position: 1 is --recipes, 2 the recipe folder, 3 the PNG and 4 onwards
// the texture folders. With no folders named the list stays empty, which PaintSwatches takes as
// all of them.
int Swatches(const CommandLine& line, const Arguments& args) {
    if (args.size() < 4 || args[1] != "--recipes")
        return line.Mistake("swatches needs --recipes DIR and FILE.png");
    const RecipeBook book{std::string(args[2])};
    std::vector<std::string> folders;
    for (std::size_t i = 4; i < args.size(); ++i)
        folders.emplace_back(args[i]);
    // There is no --seed here; the default of ContentOptions is used, the same one Build starts
    // from, so the two agree unless build is given another seed.
    const SwatchSheet sheet = PaintSwatches(book, folders, ContentOptions{}.seed);
    const std::string out(args[3]);
    if (!platform::WritePng565(out, sheet.pixels, sheet.width, sheet.height))
        return line.Failure("cannot write " + out);
    return 0;
}

} // namespace

// Help is answered before anything else, even without a command. Only ContentError becomes a
// failure message here; other exceptions are not caught.
int main(int argc, char** argv) {
    const Arguments args = tool::ArgumentsOf(argc, argv);
    const CommandLine line("tvek-content", USAGE, std::cout, std::cerr);
    if (CommandLine::AsksForHelp(args)) return line.Help();
    if (args.empty()) return line.Mistake("no command given");
    try {
        if (args[0] == "build") return Build(line, args);
        if (args[0] == "list") return List(line, args);
        if (args[0] == "swatches") return Swatches(line, args);
    } catch (const ContentError& e) {
        return line.Failure(e.what());
    }
    // Reached only when no command matched, since each of the commands returns from inside the
    // try.
    return line.Mistake("unknown command '" + std::string(args[0]) + "'");
}
