#pragma once
// The game's movies as short storyboards: a few drawn scenes of the house and its bugs, each
// with its French caption along the bottom and the same words spoken by the narrator on the
// movie's sound track.
//
// 320 x 240 at 10 frames a second. A scene lasts as long as its narration plus a breath before
// and after (two seconds at least); the picture moves all the while (the bugs fly, flap and
// bob). Every frame uses one fixed palette: entries 10 to 225 a cube of six levels of red, green
// and blue, 226 to 245 twenty greys, so no palette changes within a movie.
//
// Pictures, by name (StoryPictures()): the house at dusk, the nest in the walls, each room of a
// level, the characters at their places, the robot bugs, the endings; "logo" and "credits" are
// title cards whose caption is their text.
#include "content/movies/SmackerWriter.h"
#include "content/voices/Speech.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int STORY_WIDTH = 320;
inline constexpr int STORY_HEIGHT = 240;
// Milliseconds a frame: 10 frames a second.
inline constexpr std::int32_t STORY_FRAME_RATE = 100;
inline constexpr double STORY_LEAD = 0.4;     // seconds of a scene before its narration
inline constexpr double STORY_TAIL = 0.6;     // and after it
inline constexpr double STORY_LEAST = 2.0;    // the shortest scene
inline constexpr int STORY_CAPTION_TOP = 184; // the caption band, to the bottom

struct StoryScene {
    std::string picture;
    std::string caption; // UTF-8; spoken, and shown wrapped over at most three lines
};

const std::vector<std::string>& StoryPictures();

struct Storyboard {
    std::vector<SmackerFrame> frames;
    std::vector<std::uint8_t> sound; // 22050 Hz, 8-bit mono
    std::vector<int> sceneFrames;    // each scene's first frame
};

// Throws std::runtime_error for an unknown picture, a caption too long for three lines or no
// scene at all.
Storyboard DrawStoryboard(const std::vector<StoryScene>& scenes, const SpeakerVoice& narrator);
// The Smacker file of the storyboard.
std::vector<std::uint8_t> MakeStoryboardMovie(const std::vector<StoryScene>& scenes,
                                              const SpeakerVoice& narrator);
