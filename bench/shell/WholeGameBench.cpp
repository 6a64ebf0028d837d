// The whole game played headless by the real program, timed from outside: the run of the
// end-to-end test (tests/game/WholeGameScript.h), a new game from the logo through the eight
// levels won by their level scripts and the ending, back to the prolog's play where the game
// quits, at a fixed frame time of 20 ms (no turn waits for its frame time), on SDL's dummy
// drivers. Without the movies ("-noMovies") and with them (each skipped once it plays), N runs
// (3) each on a scratch install tree of its own: the wall time of each, and the median.
//
//   shell_WholeGameBench [--runs N] [--program PATH]
//
// A run counts only when the program ends with code 0 having reached the end of the game (its
// trace's "state 10").
#include "bench/BenchMain.h"
#include "tests/game/WholeGameScript.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Scratch {
    explicit Scratch(int run)
        : path(fs::temp_directory_path() / ("tvek-whole-game-bench-" + std::to_string(::getpid()) +
                                            "-" + std::to_string(run))) {
        fs::remove_all(path);
        fs::create_directories(path);
        whole_game::MakeScratchTree(path, TVEK_GAME_DIR);
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path path;
};

// The wall time of one run in seconds, or a negative number when it did not play the game
// through.
double TimeRun(const std::string& program, const whole_game::RunKind& kind, int run) {
    const Scratch scratch(run);
    const fs::path scripts = fs::path(TVEK_FIXTURES) / "play";
    std::ofstream(scratch.path / "script") << whole_game::GameScript(kind, 8, scripts);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& entry : whole_game::RunEnvironment(scratch.path, kind))
        env.push_back(entry);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {program};
    if (!kind.movies) args.push_back("-noMovies");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The trace goes to a file, read once the run is over.
    const fs::path errFile = scratch.path / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, (scratch.path / "Exe").c_str());
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                       err.find("trace: state 10 ") != std::string::npos;
    if (!ended) {
        std::fprintf(stderr,
                     "shell_WholeGameBench: the run did not play the game through; "
                     "its last words:\n%s\n",
                     err.substr(err.size() > 2000 ? err.size() - 2000 : 0).c_str());
        return -1;
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int TimeAndPrint(int argc, char** argv) {
    int runs = 3;
    std::string program = TVEK_PROGRAM;
    for (int n = 1; n + 1 < argc; n += 2) {
        if (std::strcmp(argv[n], "--runs") == 0) runs = std::max(1, std::atoi(argv[n + 1]));
        if (std::strcmp(argv[n], "--program") == 0) program = fs::absolute(argv[n + 1]).string();
    }
    std::printf("the whole game, headless, 20 ms frames unpaced: wall time of %d runs, s\n", runs);
    int failed = 0;
    for (const bool movies : {false, true}) {
        const whole_game::RunKind kind{movies, false};
        std::vector<double> times;
        std::string each;
        for (int r = 0; r < runs; ++r) {
            const double seconds = TimeRun(program, kind, r);
            if (seconds < 0) {
                ++failed;
                each += " (failed)";
                continue;
            }
            times.push_back(seconds);
            char text[32];
            std::snprintf(text, sizeof text, " %.2f", seconds);
            each += text;
        }
        std::printf("%-16s median %7.2f   runs:%s\n", movies ? "with movies" : "-noMovies",
                    Median(times), each.c_str());
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}

} // namespace

Bench ThisBench() {
    return {.run = TimeAndPrint};
}
