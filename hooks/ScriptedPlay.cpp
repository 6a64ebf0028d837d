#include "hooks/ScriptedPlay.h"

#include "framework/objects/Scene.h"
#include "framework/time/FrameTiming.h"
#include "hooks/InputTrack.h"
#include "hooks/LevelPilot.h"
#include "hooks/TestHooks.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

// Past the script's last step, the level has this long to end (game time).
constexpr float GRACE_SECONDS = 60.0f;
// The hero's intro has this long (game time) to end. Its start line ends on the game's time too
// (with a fixed frame time the sounds are mixed on it), so a busy machine that runs the frames
// slowly never cuts it short.
constexpr float INTRO_LIMIT = 60.0f;

// The player's input as the settings left it, kept while the pilot flies.
struct PlayerInput {
    bool joystickPresent, rudderPresent, joystickInUse, keyboardInUse;
    std::uint32_t masks[3];
};

struct ScriptedPlay {
    std::optional<LevelScript> pending;
    // The script is to lose its level (the step `lose`), not to win it.
    bool pendingToLose = false, toLose = false;
    std::unique_ptr<InputTrack> track;
    std::unique_ptr<LevelPilot> pilot;
    PlayerInput player{};
    Scene* scene = nullptr;
    std::int32_t level = 0;
    float startedAt = 0.0f;
    // Below 0 until the script's last step is seen done, then the game time of that frame.
    float finishedAt = -1.0f;
};

ScriptedPlay& Play() {
    static auto* play = new ScriptedPlay;
    return *play;
}

std::string Arm(const std::string& file, bool toLose) {
    try {
        // A read that throws leaves an earlier pending script and its flag as they were.
        Play().pending = ReadLevelScript(file);
    } catch (const LevelScriptError& e) {
        return e.what();
    }
    Play().pendingToLose = toLose;
    return {};
}

// Needs gUserInput set, which the caller checks. The settings are saved before anything is
// overwritten, as GiveInputBack has no other source for them.
void TakeInput() {
    ScriptedPlay& p = Play();
    UserInput& input = *gUserInput;
    p.player = {input.joystickPresent,
                input.rudderPresent,
                input.joystickInUse,
                input.keyboardInUse,
                {input.ButtonMask(0), input.ButtonMask(1), input.ButtonMask(2)}};
    p.track = std::make_unique<InputTrack>(std::vector<InputStep>{});
    input.joystickPresent = input.rudderPresent = input.joystickInUse = true;
    input.keyboardInUse = false;
    for (int i = 0; i < 3; ++i)
        input.SetButtonMask(i, UserInput::DefaultButtonMask(i));
    input.Reset();
}

void GiveInputBack() {
    ScriptedPlay& p = Play();
    // The pilot was built on the track, so it goes before the track does.
    p.pilot.reset();
    p.track.reset();
    if (UserInput* input = gUserInput) {
        input->joystickPresent = p.player.joystickPresent;
        input->rudderPresent = p.player.rudderPresent;
        input->joystickInUse = p.player.joystickInUse;
        input->keyboardInUse = p.player.keyboardInUse;
        for (int i = 0; i < 3; ++i)
            input->SetButtonMask(i, p.player.masks[i]);
        input->Reset();
    }
}

std::string GameTime() {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f",
                  static_cast<double>(gameClock.Milliseconds()) / 1000.0);
    return text;
}

[[noreturn]] void NotWon(const std::string& reason) {
    ScriptedPlay& p = Play();
    const std::string name = p.pilot ? p.pilot->Script().name : std::string();
    StopTestScript((p.toLose ? "lose " : "play ") + name + ": level " + std::to_string(p.level) +
                   (p.toLose ? " not lost at " : " not won at ") + GameTime() + " s: " + reason);
}

} // namespace

TestHookCalls ScriptedPlayCalls() {
    TestHookCalls calls;
    calls.playLevelScript = [](const std::string& file) { return Arm(file, false); };
    calls.loseLevelScript = [](const std::string& file) { return Arm(file, true); };
    calls.levelScriptCues = [] {
        const ScriptedPlay& p = Play();
        // A running pilot answers first, even with another script armed behind it; -1 says that
        // neither exists.
        return p.pilot ? p.pilot->CuesPassed() : p.pending ? 0 : -1;
    };
    return calls;
}

void ScriptedPlayBeforeTick() {
    ScriptedPlay& p = Play();
    if (p.pilot && Scene::Current() != p.scene) NotWon("the level was left before its end");
    if (!p.pilot && p.pending && gUserInput && Scene::Current()) {
        TakeInput();
        // The move leaves the optional engaged, so it is reset next; otherwise this block would
        // start again once the pilot is gone.
        p.pilot = std::make_unique<LevelPilot>(std::move(*p.pending), *p.track);
        p.pending.reset();
        // Copied, so that a script armed during this level cannot change the ending expected of
        // this one.
        p.toLose = p.pendingToLose;
        p.scene = Scene::Current();
        p.level = gGameControl ? gGameControl->CurrentScene() : 0;
        p.startedAt = gameClock.Seconds();
        p.finishedAt = -1.0f;
    }
    if (!p.pilot) return;
    LevelPilot& pilot = *p.pilot;
    const float now = gameClock.Seconds();
    if (!pilot.Failure().empty()) NotWon(pilot.Failure());
    if (!pilot.Begun() && now - p.startedAt > INTRO_LIMIT) NotWon("no hero to fly after 60 s");
    // Latched once: a script done at 95 s gives the level until 155 s before the stop below.
    if (pilot.Finished() && p.finishedAt < 0.0f) p.finishedAt = now;
    if (p.finishedAt >= 0.0f && now - p.finishedAt > GRACE_SECONDS)
        NotWon("the script ended and the level did not within 60 s");
    pilot.Frame();
}

void ScriptedPlayAfterTick() {
    ScriptedPlay& p = Play();
    if (!p.pilot) return;
    const std::int32_t outcome = p.pilot->Outcome();
    // Values below LEVEL_WON count as still running, so this test leans on the order of the
    // outcome constants.
    if (outcome < LEVEL_WON) return;
    if (p.toLose) {
        if (outcome == LEVEL_WON) NotWon("won");
        GiveInputBack();
    } else if (outcome == LEVEL_WON) {
        GiveInputBack();
    } else {
        NotWon(outcome == LEVEL_LOST               ? "lost"
               : outcome == LEVEL_LOST_TO_VOZIRIZA ? "lost to Voziriza"
                                                   : "lost to Vudade");
    }
}
