#pragma once
// The level's conductor: an invisible Agent, made first by the level's builder, that keeps the
// level's goal counters, starts the waves of its wave-plan file, and ends the level won or lost
// through GameControl. It acts only through letters (the table in Director.cpp); its motive index
// is the level, and its signal 0 is raised once the level's goal is reached.
//
// Others find it as the newest Director of the current scene (NewestDirector).
//
// The head-up display is reached through TheDirectorCalls, which ask the Communicator the
// Director was given (none: nothing), and Mom through TheHouseCalls
// (world/groups/CharacterClasses.h).
//
// A level ends once: after the first CompleteLevel, WAVE_IS_LOST and WAVE_IS_WON are checked for
// their sender and otherwise ignored, so that a win and a loss due in one tick cannot both reach
// GameControl.
#include "audio/sound/MonoSound.h"
#include "data/files/ControlFileName.h"
#include "framework/objects/Pool.h"
#include "level/WavePlanFile.h"
#include "shell/ShellGlobals.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <vector>

class Communicator;
class GameControl;
class MotiveState;

// The calls the Director makes above it: into the head-up display (the Communicator's own, which
// the program fills, program/Seams.h, unless a test or tool records them instead) and to the level
// pilot. An empty slot does nothing.
struct DirectorCalls {
    // Redraws the hero's counters.
    void (*showCounters)(Communicator* communicator) = nullptr;
    // The audio hint of the scene 0..7, or of the value the hint letter carries.
    void (*giveAudioHint)(Communicator* communicator, std::int32_t hint) = nullptr;
    // Told of each letter as the Director reads it, of each wave as it starts and of the level's
    // end with its outcome: the scripted player's ears (hooks/LevelPilot.h).
    void (*letterRead)(std::int32_t code) = nullptr;
    void (*waveStarted)(std::int32_t wave) = nullptr;
    void (*levelCompleted)(std::int32_t outcome) = nullptr;
};
DirectorCalls& TheDirectorCalls();

// The wave-plan files by level.
extern const char* const WAVE_PLAN_NAMES[8];

class Director : public DirectorMember {
public:
    static const ClassID& ClassId() { return DIRECTOR_CLASS_ID; }

    // Where Mom enters the kitchen at the sixth cheese.
    static constexpr float MOM_X = 0.0f, MOM_Y = 78.5f, MOM_Z = -561.0f;

    // Fatal "Invalid level called for director" when GameControl's scene is outside 0..7.
    Director(GameControl* control, Communicator* communicator);
    ~Director() override;

    void MotiveBeginHandler(Motive& motive) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;

    // Reads a wave-plan file into the waves. A negative count of waves or of plans reads as 0;
    // the waves grow as they are read, so a count larger than the file ends in the file's error.
    void ReadDoorPlans(const char* name);
    // Gives each plan of wave n to the robot door of its rank (in the order they were built). A
    // wave the plan does not hold is fatal ("Array index out of range"); standard error names
    // the wave-plan file and the wave.
    void StartWave(std::int32_t n);

    std::int32_t Level() const;
    bool LevelEnded() const { return levelEnded; }
    const WavePlans& Waves() const { return waves; }

    GameControl* const control;
    Communicator* const communicator;
    std::int32_t robobugsDefeated = 0;
    std::int32_t foodEaten = 0;
    Pool matches{5, 0};
    Pool earwax{10, 0};
    Pool cheese{7, 0};
    float levelTime;

    static const MotiveState& MotiveDefinition(std::int32_t level);

private:
    void GoalReached();
    void WinAfter(float seconds);
    void LoseAfter(float seconds, const ClassID& cause);
    void PoolLetter(Pool& pool, const char* noDoor);
    void EnterPassage();
    void CompleteLevel(std::int32_t outcome);

    WavePlans waves;
    // The wave-plan file read, named when the level starts a wave it does not plan.
    const char* wavePlanName = nullptr;
    bool levelEnded = false;
};

// The start-up step: the class "Director" (with the level's classes), "Vezivo", whose count it
// reads, and the call that makes Mom (TheHouseCalls).
void RegisterDirectorClass();

// The sound nobody plays, loaded with group 8.
MonoSound& LoserSound();

// What a won level reads of the scene: the newest Director's time and robot bugs defeated, the
// newest hero's counters (Links().levelEnd, program/Seams.h).
LevelEndReport ReportLevelEnd();
// The window's activation: DIRECTOR_SHOW_COUNTERS to the current scene's newest Director after
// 2.0 s, from no sender; nothing without a scene or a Director.
void TellDirectorOfActivation();
