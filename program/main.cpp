// The game program. It runs from its install tree's Exe folder, the one the registry names (the
// launcher starts it there, scripts/run too); its arguments are the game's command line:
// "-noMovies" skips every movie.
#include <string>

#include "program/GameMain.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int n = 1; n < argc; ++n) {
        if (n > 1) commandLine += ' ';
        commandLine += argv[n];
    }
    WinMain(commandLine);
}
