// tvek-content: writes the stand-in content of the game's install tree from what the game
// declares, and runs the game's converters on it.
//
//   tvek-content build TREE --recipes DIR --parameters DIR [--jobs N] [--seed N]
//                [--converters FILE...]
//   tvek-content list [--recipes DIR]
//
// build makes or brings up to date the tree (see ContentTree.h); --jobs is the number of
// conversion workers (default: TVEK_JOBS, else the number of cores). list prints every declared
// source with what reads it and, with --recipes, the recipe that writes it.
#include "content/generator/ContentTree.h"
#include "content/generator/Sources.h"
#include "content/generator/TableText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: tvek-content build TREE --recipes DIR --parameters DIR [--jobs N] [--seed N]\n"
    "                          [--converters FILE...]\n"
    "       tvek-content list [--recipes DIR]\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "tvek-content: %s\n%s", problem.c_str(), USAGE);
    return 2;
}

bool Number(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return *text && !*end && value >= low && value <= high;
}

int DefaultJobs() {
    long long jobs = 0;
    if (const char* text = std::getenv("TVEK_JOBS"); text && Number(text, 1, 256, jobs))
        return static_cast<int>(jobs);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int Build(int argc, char** argv) {
    if (argc < 3 || argv[2][0] == '-') return Usage("build takes the tree first");
    ContentOptions options;
    options.tree = argv[2];
    options.jobs = DefaultJobs();
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        long long n = 0;
        if (arg == "--recipes" && value) {
            options.recipes = argv[++i];
        } else if (arg == "--parameters" && value) {
            options.parameters = argv[++i];
        } else if (arg == "--jobs" && value) {
            if (!Number(argv[++i], 1, 256, n)) return Usage("--jobs takes 1 to 256");
            options.jobs = static_cast<int>(n);
        } else if (arg == "--seed" && value) {
            if (!Number(argv[++i], 0, 0x7FFFFFFFFFFFFFFFll, n))
                return Usage("--seed takes a number");
            options.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--converters") {
            while (i + 1 < argc && argv[i + 1][0] != '-')
                options.converters.push_back(argv[++i]);
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    if (options.recipes.empty() || options.parameters.empty())
        return Usage("build needs --recipes and --parameters");
    const ContentReport r = BuildContentTree(options);
    std::printf("tvek-content: %s: %d parameter blocks (%d written), %d sources (%d written), "
                "%d data files (%d converted), %d removed\n",
                options.tree.c_str(), r.blocks, r.blocksWritten, r.sources, r.sourcesWritten,
                r.dataFiles, r.converted, r.removed);
    return 0;
}

int List(int argc, char** argv) {
    RecipeBook book;
    if (argc == 4 && std::strcmp(argv[2], "--recipes") == 0)
        book = RecipeBook(argv[3]);
    else if (argc != 2)
        return Usage("list takes only --recipes DIR");
    for (const DeclaredSource& source : DeclaredSources()) {
        const Recipe* recipe = book.Find(source.relative);
        std::printf("%s\t%s\t%s\n", source.relative.c_str(), source.Names().c_str(),
                    recipe ? (recipe->Where() + " " + recipe->Builder()).c_str() : "no recipe");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    try {
        if (command == "build") return Build(argc, argv);
        if (command == "list") return List(argc, argv);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "tvek-content: %s\n", e.what());
        return 1;
    }
    return Usage("unknown command " + command);
}
