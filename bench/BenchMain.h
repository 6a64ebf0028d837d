#pragma once
// The one main of every benchmark program (BenchMain.cpp, linked into each). A program says in
// ThisBench how its process is readied before it measures, and how it runs:
//
// - dummyVideo, dummyAudio: SDL's dummy video or audio driver, unless the environment names one;
// - inGameTree: the build's install tree's Exe as the working directory;
// - oneCore: the process pinned to one core (OneCore.h);
// - then either `run`, a program that times and prints on its own, with its own options, whose
//   exit code is the program's; or Google Benchmark: `cases` (if any) takes the program's own
//   options out of the arguments and registers the cases (an exit code other than 0 ends the
//   program with it), and the main runs them, and the BENCHMARK ones, with the library's options.
struct Bench {
    bool dummyVideo = false;
    bool dummyAudio = false;
    bool inGameTree = false;
    bool oneCore = false;
    int (*cases)(int& argc, char** argv) = nullptr;
    int (*run)(int argc, char** argv) = nullptr;
};

// Each program's own.
Bench ThisBench();

// The whole number that follows the option `name` among the arguments, at least `minimum`; the
// fallback when the option is absent.
int IntOption(int argc, char** argv, const char* name, int fallback, int minimum = 1);

// The options of the programs that time ticks of a scene: --runs N runs of --ticks N timed ticks
// after --warm N untimed ones.
struct TickRuns {
    int runs, ticks, warm;
};
TickRuns TickRunsOf(int argc, char** argv, const TickRuns& fallback, int minimum = 1);
// "R runs of T ticks (33 ms each) after W untimed, microseconds a tick".
void PrintTickRuns(const TickRuns& t);
