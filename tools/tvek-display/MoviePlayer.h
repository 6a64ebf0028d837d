#pragma once
// tvek-display's movie: one of the video directory's movies played through the game's movie
// manager, as the main loop plays it, one frame at each frame's time.
#include "audio/movies/MovieManager.h"

#include <string>

namespace platform {
class MainWindow;
}

class MoviePlayer : public MovieSettings {
public:
    // Loads the movie (the game's fatal path when it cannot).
    explicit MoviePlayer(std::string name);
    ~MoviePlayer();

    // Prints the movie's name, frames and rate.
    void Report() const;
    // Waits for the next frame, shows it and lets the window present it; false when the movie
    // had ended (nothing shown) or quit became true while waiting.
    bool ShowNextFrame(platform::MainWindow& window, bool& quit);

    void DisableAll() override {}
    void EnableAll() override {}

private:
    std::string name;
};
