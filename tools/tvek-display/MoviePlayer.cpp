/*
 * Plays one movie as the current movie, which the constructor loads and the destructor stops; a
 * caller repeats ShowNextFrame until it returns false.
 */
#include "MoviePlayer.h"

#include "audio/movies/Video.h"
#include "platform/window/MainWindow.h"
#include "toolkit/CommandLine.h"

#include <chrono>
#include <cstdio>
#include <thread>

MoviePlayer::MoviePlayer(std::string name_) : name(std::move(name_)) {
    const tool::FileContext context("tvek-display", "playing", "..\\Video\\" + name + ".smk");
    LoadAMovie(name.c_str(), *this);
}

MoviePlayer::~MoviePlayer() {
    StopMovie(*this);
}

// Needs a current movie, so it belongs before the frames have run out.
void MoviePlayer::Report() const {
    const platform::Movie* movie = CurrentMovie()->Movie();
    std::printf("tvek-display: movie %s, %d frames at %.1f frames a second\n", name.c_str(),
                movie->FrameCount(), 1000.0 / movie->FrameMilliseconds());
    std::fflush(stdout);
}

bool MoviePlayer::ShowNextFrame(platform::MainWindow& window, bool& quit) {
    if (!CurrentMovie()) return false;
    // Messages are pumped during the wait, so that a quit can end it.
    while (!quit && !CurrentMovie()->FrameDue()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!window.PumpMessages()) quit = true;
    }
    if (quit) return false;
    ContinueMovie(*this);
    // A quit seen here still returns true, because the frame was shown; the caller must look at
    // quit as well.
    if (!window.PumpMessages()) quit = true;
    return true;
}
