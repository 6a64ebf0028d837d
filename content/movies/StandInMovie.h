#pragma once
// Stand-in movies, made from nothing but their names: 320 x 240, three seconds at 15 frames a
// second. Each shows its name as a title card in large block letters over a band gradient,
// a ball that travels and bounces across the picture, and a bar that grows with the frames; its
// colours (palette entries 10 to 245 only) shift every eight frames. A name's hash chooses the
// colours and the ball's path, so the movies can be told apart at a glance, and the same name
// always gives the same frames.
#include "content/movies/SmackerWriter.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr int STAND_IN_FRAMES = 45;
// Hundredths of a millisecond per frame: 15 frames a second.
inline constexpr std::int32_t STAND_IN_FRAME_RATE = -6667;
// The palette entries the pictures use.
inline constexpr int FIRST_MOVIE_COLOR = 10;
inline constexpr int LAST_MOVIE_COLOR = 245;

std::vector<SmackerFrame> DrawStandInMovie(std::string_view name);
// The Smacker file of the movie of this name.
std::vector<std::uint8_t> MakeStandInMovie(std::string_view name);
