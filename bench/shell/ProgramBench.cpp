// The game program timed from outside, as a player starts it, under the SDL video driver in force
// (dummy unless set):
//
//   shell_ProgramBench [--runs N] [--turns N] [--display WxH] [--program PATH]...
//
// start-up: from launching the program with "-noMovies" to the title screen (the trace's first
// "state 14"), N runs (5), the median and the spread, and the median of the program's peak
// resident memory (the whole run: start, title, quit).
// With --display, start-up alone, on a virtual X display of that size (one Xvfb for the whole
// run, on a core of its own when the benchmark may use two) and with the dummy driver, taking
// turns run by run, with the ratio of the medians. Several --programs (builds to compare, the
// build's own by default) take turns too.
// frames: a new game played unpaced (TVEK_FRAME_MS: no turn waits for its frame time), the mean
// time of a turn of the running loop (state 1) and of the paused loop (state 2), over N turns
// (300) each, timed between marks of the test script: the wall-clock time and the program's
// processor time (all its threads; on a busy machine the wall-clock time also holds the waits for
// a core).
//
// It runs the program of the build's install tree on a scratch copy of its Exe folder and
// registry, the tree's other folders read through links, as the end-to-end tests do.
#include "bench/BenchMain.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Tree {
    Tree() : path(fs::temp_directory_path() / ("tvek-bench-" + std::to_string(::getpid()))) {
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

// The time each trace line arrived, from the launch, by its text (the first of each), and the
// processor time the program had used by then (user and system, in clock ticks' resolution).
struct Run {
    std::map<std::string, double> at;
    std::map<std::string, double> cpu;
    int code = -1;
    double peakMb = 0; // the most resident memory the program held
};

// The processor time of a process so far, in milliseconds.
double ProcessorMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) user = std::atof(field.c_str());
        if (n == 15) system = std::atof(field.c_str());
    }
    return (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The video the program runs under: the one in force (dummy unless set), the dummy driver, or
// the X display of that number.
struct Video {
    enum { IN_FORCE, DUMMY, X } kind = IN_FORCE;
    int display = -1;
};

Run RunProgram(const Tree& tree, const std::string& program, const std::string& script,
               std::vector<std::string> extraEnv, Video video = {}) {
    std::ofstream(tree.path / "script") << script;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (video.kind != Video::IN_FORCE &&
            (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
             entry.rfind("WAYLAND_DISPLAY=", 0) == 0))
            continue;
        env.push_back(entry);
    }
    env.push_back("TVEK_REGISTRY=" + (tree.path / "registry").string());
    env.push_back("TVEK_SCRIPT=" + (tree.path / "script").string());
    env.push_back("TVEK_TRACE=1");
    for (const std::string& extra : extraEnv)
        env.push_back(extra);
    if (video.kind == Video::X)
        env.push_back("DISPLAY=:" + std::to_string(video.display));
    else if (video.kind == Video::DUMMY || !std::getenv("SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=dummy");
    if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program, noMovies = "-noMovies";
    char* argv[] = {path.data(), noMovies.data(), nullptr};

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, (tree.path / "Exe").c_str());
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    Run run;
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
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
            if (line.rfind("trace: ", 0) == 0) {
                run.at.emplace(line.substr(7), ms);
                run.cpu.emplace(line.substr(7), ProcessorMs(pid));
            } else {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Pins this process, and what it starts from now on, to core n.
void PinTo(int core) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// A virtual X display of its own for the benchmark's run, on core xCore (then the benchmark goes
// back to programCore); stopped at the end.
struct VirtualDisplay {
    VirtualDisplay(const std::string& size, int xCore, int programCore) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string server = "/usr/bin/Xvfb", screen = "-screen", zero = "0",
                    geometry = size + "x24", noTcp = "-nolisten", tcp = "tcp", noReset = "-noreset",
                    displayFd = "-displayfd", fd = std::to_string(fds[1]);
        // Not reset as each program leaves (a keymap compiled anew, while the next one starts).
        char* argv[] = {server.data(), screen.data(), zero.data(),    geometry.data(),
                        noTcp.data(),  tcp.data(),    noReset.data(), displayFd.data(),
                        fd.data(),     nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        PinTo(xCore);
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        PinTo(programCore);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid = -1;
            ::close(fds[0]);
            return;
        }
        // The server writes its display's number once it takes clients.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) display = std::atoi(number.c_str());
    }
    ~VirtualDisplay() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    int display = -1;
};

// Start-up on the virtual display and with the dummy driver, run by run in turns, for each
// program.
int CompareStartUps(const std::vector<std::string>& programs, const std::string& size, int runs) {
    // The last core allowed for the X server, the one before for the programs (one core shared
    // when there is only one).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    const int xCore = cores.back();
    const int programCore = cores.size() > 1 ? cores[cores.size() - 2] : xCore;
    const VirtualDisplay x(size, xCore, programCore);
    if (x.display < 0) {
        std::fprintf(stderr, "shell_ProgramBench: no virtual X display (Xvfb)\n");
        return 1;
    }
    const Tree tree;
    struct Figures {
        std::vector<double> ms, cpu, mb, server;
    };
    // [program][0: dummy, 1: X]
    std::vector<std::array<Figures, 2>> figures(programs.size());
    for (int n = 0; n < runs; ++n)
        for (std::size_t p = 0; p < programs.size(); ++p)
            for (int onX = 0; onX < 2; ++onX) {
                Video video;
                video.kind = onX ? Video::X : Video::DUMMY;
                video.display = x.display;
                const double serverBefore = ProcessorMs(x.pid);
                const Run run = RunProgram(tree, programs[p], "state 14\nbutton 2\n", {}, video);
                if (onX) figures[p][onX].server.push_back(ProcessorMs(x.pid) - serverBefore);
                const auto title = run.at.find("state 14 start screen");
                if (run.code != 0 || title == run.at.end()) {
                    std::fprintf(stderr, "shell_ProgramBench: %s did not reach its title\n",
                                 programs[p].c_str());
                    return 1;
                }
                figures[p][onX].ms.push_back(title->second);
                figures[p][onX].cpu.push_back(run.cpu.at(title->first));
                figures[p][onX].mb.push_back(run.peakMb);
            }
    std::printf("start-up to the title screen (-noMovies), %d runs each in turns; programs on core "
                "%d, X server on core %d: median (min-max) ms, the program's processor time by "
                "then (median), median peak memory\n",
                runs, programCore, xCore);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s\n", programs[p].c_str());
        for (int onX = 0; onX < 2; ++onX) {
            const Figures& f = figures[p][onX];
            std::printf("  %-22s %7.1f ms (%.1f-%.1f)  %6.1f ms  %6.1f MB\n",
                        onX ? ("X " + size).c_str() : "dummy", Median(f.ms),
                        *std::min_element(f.ms.begin(), f.ms.end()),
                        *std::max_element(f.ms.begin(), f.ms.end()), Median(f.cpu), Median(f.mb));
        }
        std::printf("  X / dummy              %7.2f; the X server's processor time a run (to the "
                    "exit): %.1f ms\n",
                    Median(figures[p][1].ms) / Median(figures[p][0].ms),
                    Median(figures[p][1].server));
    }
    return 0;
}

int TimeAndPrint(int argc, char** argv) {
    int runs = 5, turns = 300;
    std::string display;
    std::vector<std::string> programs;
    for (int n = 1; n + 1 < argc; n += 2) {
        if (std::strcmp(argv[n], "--runs") == 0) runs = std::max(1, std::atoi(argv[n + 1]));
        if (std::strcmp(argv[n], "--turns") == 0) turns = std::max(1, std::atoi(argv[n + 1]));
        if (std::strcmp(argv[n], "--display") == 0) display = argv[n + 1];
        if (std::strcmp(argv[n], "--program") == 0)
            programs.push_back(fs::absolute(argv[n + 1]).string());
    }
    if (programs.empty()) programs.push_back(TVEK_PROGRAM);
    if (!display.empty()) return CompareStartUps(programs, display, runs);
    const std::string program = programs.front();
    const Tree tree;

    std::vector<double> startUp, peak;
    for (int n = 0; n < runs; ++n) {
        const Run run = RunProgram(tree, program, "state 14\nbutton 2\n", {});
        const auto title = run.at.find("state 14 start screen");
        if (run.code != 0 || title == run.at.end()) {
            std::fprintf(stderr, "shell_ProgramBench: the program did not reach its title\n");
            return 1;
        }
        startUp.push_back(title->second);
        peak.push_back(run.peakMb);
    }
    std::printf("start-up to the title screen (-noMovies), %d runs: median %.1f ms, "
                "min %.1f ms, max %.1f ms; peak memory %.1f MB\n",
                runs, Median(startUp), *std::min_element(startUp.begin(), startUp.end()),
                *std::max_element(startUp.begin(), startUp.end()), Median(peak));

    const std::string n = std::to_string(turns);
    const std::string script = "state 14\nbutton 0\nwait 3\ntype bench\nkey enter\nwait 3\n"
                               "key enter\nstate 1\nwait 30\nmark play\nwait " +
                               n +
                               "\nmark played\nkey escape\nstate 2\nwait 30\nmark pause\nwait " +
                               n + "\nmark paused\nmenu 40093\nwait 3\nkey enter\n";
    const Run run = RunProgram(tree, program, script, {"TVEK_FRAME_MS=20"});
    const auto spanOf = [&](const std::map<std::string, double>& times, const char* from,
                            const char* to) {
        const auto a = times.find(std::string("mark ") + from);
        const auto b = times.find(std::string("mark ") + to);
        return a == times.end() || b == times.end() ? -1.0 : (b->second - a->second) / turns;
    };
    const auto span = [&](const char* from, const char* to) { return spanOf(run.at, from, to); };
    const auto cpu = [&](const char* from, const char* to) { return spanOf(run.cpu, from, to); };
    if (run.code != 0 || span("play", "played") < 0 || span("pause", "paused") < 0) {
        std::fprintf(stderr, "shell_ProgramBench: the frames run did not finish (exit %d)\n",
                     run.code);
        return 1;
    }
    std::printf(
        "a turn of the running loop (state 1), unpaced: %.3f ms, %.3f ms of processor time, "
        "over %d turns\n",
        span("play", "played"), cpu("play", "played"), turns);
    std::printf("a turn of the paused loop (state 2), unpaced: %.3f ms, %.3f ms of processor time, "
                "over %d turns\n",
                span("pause", "paused"), cpu("pause", "paused"), turns);
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.run = TimeAndPrint};
}
