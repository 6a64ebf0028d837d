#pragma once
// The pilot of a level script (hooks/LevelScript.h): once a frame, before the tick, it looks at
// the scene's hero, the things of the classes the script names and what the Director was mailed,
// and sets the stand-in joystick (hooks/InputTrack.h). That is all it touches: it never mails a
// letter or moves a thing.
//
// While a pilot flies, the Director tells it of the letters it reads, the waves it starts and the
// level's end (TheDirectorCalls); the pilot keeps them with their game times, for the script's
// `until` steps and for whoever prints them.
#include "hooks/LevelScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class InputTrack;
class Thing;
class Tolvek;

class LevelPilot {
public:
    struct Event {
        enum Kind { LETTER, WAVE, OUTCOME };
        Kind kind;
        // The letter, the wave, or the outcome (GameControl's: 0 won, 1 lost, 2 lost to
        // Voziriza, 3 lost to Vudade).
        std::int32_t number;
        // Game time in milliseconds.
        std::int64_t atMs;
    };

    // The track must outlive the pilot. The pilot hooks itself into the Director's calls until
    // it goes; one pilot at a time.
    LevelPilot(LevelScript script, InputTrack& track);
    ~LevelPilot();
    LevelPilot(const LevelPilot&) = delete;
    LevelPilot& operator=(const LevelPilot&) = delete;

    // Sets the stick for the coming tick.
    void Frame();

    // Every step done.
    bool Finished() const { return next >= script.steps.size(); }
    std::size_t StepsDone() const { return next; }
    // The line of the step in force; 0 before the first and after the last.
    int StepLine() const { return begun && !Finished() ? script.steps[next].line : 0; }
    // The hero's intro is over and the first step has begun.
    bool Begun() const { return begun; }
    // "FILE:LINE: `STEP` not done after S s" once a step has failed; the stick then stays
    // centred.
    const std::string& Failure() const { return failure; }
    // The `cue` steps passed so far (each pass of a loop counts again).
    int CuesPassed() const { return cues; }
    // -1 while the level runs, else its outcome.
    std::int32_t Outcome() const { return outcome; }
    const std::vector<Event>& Events() const { return events; }
    const LevelScript& Script() const { return script; }

private:
    static void OnLetter(std::int32_t code);
    static void OnWave(std::int32_t wave);
    static void OnOutcome(std::int32_t outcome);
    void Record(Event::Kind kind, std::int32_t number);

    void Begin();
    // A while or an end: the next step chosen; false once the loop has run out of time.
    bool Loop(const LevelStep& step);
    // One frame of the step in force; true when it is done.
    bool Run(const LevelStep& step, Tolvek& hero);
    bool Until(const LevelStep& step);
    bool Attack(const LevelStep& step, Tolvek& hero);
    bool Shoot(const LevelStep& step, Tolvek& hero);
    // Steers for the point: true once within the radius. A strafe that makes no way climbs
    // unless `chasing` (the point moves with a thing that flies off).
    bool FlyTo(Tolvek& hero, float x, float y, float z, float radius, bool chasing = false);
    // Turns for the point: true once it lies ahead.
    bool FaceTo(Tolvek& hero, float x, float y, float z);
    // The stick for the flight mode of the button held, towards the point.
    void SteerHeld(Tolvek& hero, int button, float x, float y, float z);
    // The point the step aims at; false when the thing it follows is gone.
    bool Aim(const LevelStep& step, Tolvek& hero, float& x, float& y, float& z);
    void Set(float x, float y, std::uint32_t buttons);
    void Fail(const LevelStep& step, float seconds);

    LevelScript script;
    InputTrack& track;
    std::vector<Event> events;
    std::string failure;
    std::int32_t outcome = -1;

    std::size_t next = 0;
    bool begun = false;
    int cues = 0;
    // The step in force: when it began, the frames it has run, its phase and count.
    float stepStart = 0.0f;
    int stepFrames = 0;
    int phase = 0;
    int count = 0;
    float phaseStart = 0.0f;
    // The flight mode fly chose (the button held, -1 none) and since when.
    int flyButton = -1;
    float flyButtonSince = 0.0f;
    // A fly's way made over the last second, and the height it climbs to when blocked.
    float progressSince = 0.0f;
    float progressGround = 0.0f;
    float clearTo = -1.0e9f;
    float clearSince = 0.0f;
    // The thing a fly or face at a class follows (its serial; -1 none).
    std::int32_t followed = -1;
    // The last fly or face target, for hold.
    bool haveAim = false;
    float aimX = 0.0f, aimY = 0.0f, aimZ = 0.0f;
    // shoot: turning and levelling for the shot (rather than closing in).
    bool aiming = false;
    // When each loop's first pass began, by the index of its while; negative when not running.
    std::vector<float> loopSince;
    // How many `until letter N` steps have passed, by letter.
    std::vector<std::pair<std::int32_t, int>> lettersWaited;
};
