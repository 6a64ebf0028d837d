// What a turn of play costs with its present, by the way the window is shown, timed from outside:
//
//   shell_PresentBench [--turns N] [--runs N] [--program PATH]...
//
// For each program (the build's own by default; give several to compare builds in one run, each
// case alternating between them) and each case, N runs (3) of a new game played unpaced
// (TVEK_FRAME_MS), timed over N turns (300) between marks of the test script: the median
// processor time of a turn (all the program's threads) and the share of it the window's presents
// took (the "presents" the trace gives at each mark; "-" for a program without it). The cases:
//
//   window 640x480      windowed, high resolution, SDL's dummy driver (1024 x 768 desktop)
//   full 1024x768       full screen as the first start has it, dummy driver
//   full 1920x1080 sw   full screen on a 1920 x 1080 virtual X display (xvfb-run), SDL's
//                       software renderer with its framebuffer acceleration off
//   full 1920x1080 sdl  the same through SDL's own choices (an OpenGL renderer where Mesa has one)
//
// Then, paced at the game's 60 frames a second, full screen on the 1920 x 1080 virtual display
// (both ways): the processor time of the program and of the X server together, per second of
// play, as a share of one core.
//
// Each run uses a scratch copy of the install tree's Exe folder and registry, the tree's other
// folders read through links; the windowed case first has the program switch to a window through
// its screen dialog, which leaves the choice in that copy's "options" file.
#include "bench/BenchMain.h"

#include <dirent.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Tree {
    explicit Tree(const std::string& name)
        : path(fs::temp_directory_path() /
               ("tvek-present-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path / "Exe");
        for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
            fs::create_directory_symlink(fs::path(TVEK_GAME_DIR) / folder, path / folder);
        std::ofstream(path / "registry")
            << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe=" << (path / "Exe").string()
            << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
    }
    ~Tree() { fs::remove_all(path); }
    fs::path path;
};

// /proc/PID/stat's fields after the command: parent, and user and system time in ms.
bool ReadStat(pid_t pid, pid_t& parent, double& cpuMs, std::string& command) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    command = stat.substr(open + 1, close - open - 1);
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 4) parent = static_cast<pid_t>(std::atoi(field.c_str()));
        if (n == 14) user = std::atof(field.c_str());
        if (n == 15) system = std::atof(field.c_str());
    }
    cpuMs = (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return true;
}

// The processor time of the process started (itself, or its children named like the program and
// the X server when it is xvfb-run), in ms.
struct Usage {
    double program = 0;
    double server = 0;
};

Usage UsageOf(pid_t started, const std::string& programName) {
    Usage usage;
    pid_t parent = 0;
    double cpu = 0;
    std::string command;
    if (ReadStat(started, parent, cpu, command) && command == programName.substr(0, 15)) {
        usage.program = cpu;
        return usage;
    }
    DIR* dir = ::opendir("/proc");
    if (!dir) return usage;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || !ReadStat(pid, parent, cpu, command) || parent != started) continue;
        if (command == programName.substr(0, 15)) usage.program = cpu;
        if (command == "Xvfb") usage.server = cpu;
    }
    ::closedir(dir);
    return usage;
}

struct Line {
    std::string text;
    double at = 0; // ms from the launch
    Usage usage;
};

struct Run {
    std::vector<Line> lines;
    int code = -1;
};

Run RunProgram(const Tree& tree, const std::string& program, const std::string& script,
               const std::vector<std::string>& extraEnv, const std::string& xDisplay) {
    std::ofstream(tree.path / "script") << script;
    // Each run names a new game afresh: no saved game asks to be overwritten.
    for (const auto& entry : fs::directory_iterator(tree.path / "Exe"))
        if (entry.path().extension() == ".sav") fs::remove(entry.path());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_RENDER_DRIVER=", 0) == 0 ||
            entry.rfind("SDL_FRAMEBUFFER_ACCELERATION=", 0) == 0 ||
            entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("TVEK_REGISTRY=" + (tree.path / "registry").string());
    env.push_back("TVEK_SCRIPT=" + (tree.path / "script").string());
    env.push_back("TVEK_TRACE=1");
    env.push_back("TVEK_SEED=7");
    if (xDisplay.empty()) env.push_back("SDL_VIDEODRIVER=dummy");
    if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& extra : extraEnv)
        env.push_back(extra);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args;
    if (!xDisplay.empty())
        args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + xDisplay + "x24 -nolisten tcp"};
    args.push_back(program);
    args.push_back("-noMovies");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, (tree.path / "Exe").c_str());
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    Run run;
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    const std::string programName = fs::path(program).filename().string();
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("trace: ", 0) != 0) continue;
            const bool mark = line.rfind("trace: mark ", 0) == 0;
            run.lines.push_back({line.substr(7), ms, mark ? UsageOf(pid, programName) : Usage{}});
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// What a run measured between "mark play" and "mark played".
struct Span {
    bool ok = false;
    double wallMs = 0, programMs = 0, serverMs = 0;
    double presentMs = -1; // -1: the program does not say
};

Span Measure(const Run& run) {
    Span span;
    const Line* from = nullptr;
    const Line* to = nullptr;
    double presentsFrom = -1, presentsTo = -1;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const Line& line = run.lines[i];
        const bool play = line.text == "mark play", played = line.text == "mark played";
        if (!play && !played) continue;
        (play ? from : to) = &line;
        if (i + 1 < run.lines.size() && run.lines[i + 1].text.rfind("presents ", 0) == 0)
            (play ? presentsFrom : presentsTo) = std::atof(run.lines[i + 1].text.c_str() + 9);
    }
    if (run.code != 0 || !from || !to) return span;
    span.ok = true;
    span.wallMs = to->at - from->at;
    span.programMs = to->usage.program - from->usage.program;
    span.serverMs = to->usage.server - from->usage.server;
    if (presentsFrom >= 0 && presentsTo >= 0) span.presentMs = presentsTo - presentsFrom;
    return span;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Case {
    const char* name;
    bool windowed;
    const char* display; // a virtual X display's size, or none (dummy)
    std::vector<std::string> env;
};

std::string PlayScript(int turns, bool paced) {
    const std::string n = std::to_string(turns);
    (void)paced;
    return "state 14\nbutton 0\nwait 3\ntype bench\nkey enter\nwait 3\nkey enter\nstate 1\n"
           "wait 30\nmark play\nwait " +
           n + "\nmark played\nkey escape\nstate 2\nmenu 40093\nwait 3\nkey enter\n";
}

// The screen dialog from the title: a window at high resolution, then quit.
const char* WINDOWED_SCRIPT = "state 14\nbutton 0\nwait 3\ntype bench\nkey enter\nwait 3\n"
                              "button 5\nwait 3\ncontrol 1010\ncontrol 1019\ncontrol 1\nwait 10\n"
                              "close\nwait 3\nkey enter\n";

int TimeAndPrint(int argc, char** argv) {
    int runs = 3, turns = 300;
    std::vector<std::string> programs;
    for (int n = 1; n + 1 < argc; n += 2) {
        if (std::strcmp(argv[n], "--runs") == 0) runs = std::max(1, std::atoi(argv[n + 1]));
        if (std::strcmp(argv[n], "--turns") == 0) turns = std::max(1, std::atoi(argv[n + 1]));
        if (std::strcmp(argv[n], "--program") == 0)
            programs.push_back(fs::absolute(argv[n + 1]).string());
    }
    if (programs.empty()) programs.push_back(TVEK_PROGRAM);
    const bool haveX = fs::exists("/usr/bin/xvfb-run");
    const std::vector<std::string> software = {"SDL_RENDER_DRIVER=software",
                                               "SDL_FRAMEBUFFER_ACCELERATION=0"};
    const Case cases[] = {
        {"window 640x480", true, "", {}},
        {"full 1024x768", false, "", {}},
        {"full 1920x1080 sw", false, "1920x1080", software},
        {"full 1920x1080 sdl", false, "1920x1080", {}},
    };
    std::printf("a play turn, unpaced, %d turns, median of %d runs: processor ms a turn (the "
                "present's share)\n",
                turns, runs);
    for (const Case& c : cases) {
        if (*c.display && !haveX) {
            std::printf("%-20s no xvfb-run\n", c.name);
            continue;
        }
        std::vector<std::vector<double>> perTurn(programs.size()), share(programs.size());
        std::vector<std::unique_ptr<Tree>> trees;
        for (std::size_t p = 0; p < programs.size(); ++p) {
            trees.push_back(std::make_unique<Tree>(std::to_string(p)));
            if (c.windowed &&
                RunProgram(*trees[p], programs[p], WINDOWED_SCRIPT, {}, c.display).code != 0) {
                std::fprintf(stderr, "shell_PresentBench: %s could not switch to a window\n",
                             programs[p].c_str());
                return 1;
            }
        }
        for (int r = 0; r < runs; ++r) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                std::vector<std::string> env = c.env;
                env.push_back("TVEK_FRAME_MS=20");
                const Span span = Measure(
                    RunProgram(*trees[p], programs[p], PlayScript(turns, false), env, c.display));
                if (!span.ok) {
                    std::fprintf(stderr, "shell_PresentBench: %s: a run did not finish\n", c.name);
                    return 1;
                }
                perTurn[p].push_back(span.programMs / turns);
                if (span.presentMs >= 0)
                    share[p].push_back(span.presentMs / std::max(span.programMs, 1e-9));
            }
        }
        std::printf("%-20s", c.name);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (share[p].empty())
                std::printf("  %8.3f ms (-)   ", Median(perTurn[p]));
            else
                std::printf("  %8.3f ms (%3.0f %%)", Median(perTurn[p]), 100 * Median(share[p]));
        }
        std::printf("\n");
    }
    if (!haveX) return 0;
    std::printf("full screen 1920x1080 paced at 60 frames a second, %d turns: program + X server, "
                "share of one core\n",
                turns);
    for (const Case& c : {cases[2], cases[3]}) {
        std::printf("%-20s", c.name);
        for (const std::string& program : programs) {
            const Tree tree("paced");
            const Span span =
                Measure(RunProgram(tree, program, PlayScript(turns, true), c.env, c.display));
            if (!span.ok || span.wallMs <= 0) {
                std::printf("  (did not finish)");
                continue;
            }
            std::printf("  %5.1f %% + %5.1f %%", 100 * span.programMs / span.wallMs,
                        100 * span.serverMs / span.wallMs);
        }
        std::printf("\n");
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.run = TimeAndPrint};
}
