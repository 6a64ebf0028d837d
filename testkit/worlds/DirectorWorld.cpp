/*
 * Runs a Director against a GameControl standing in the level's play step and records what it
 * calls outside the scene. The constructor makes the game record and the control, then the
 * EffectWorld, then puts its own functions in place of the Director's calls and the level's end.
 * Those functions reach the event list through file-level state, so one DirectorWorld can record
 * at a time. Tick compares wins and game state before and after a world tick to record an outcome,
 * and the destructor puts the calls back.
 */
#include "testkit/worlds/DirectorWorld.h"

#include "characters/Mom.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "program/Seams.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <bit>

namespace {

// Where the Director's calls are recorded now, and the calls they stand in for.
std::vector<DirectorWorld::Event>* recorded = nullptr;
// Copied before the hooks go in and written back whole by the destructor.
DirectorCalls gameCalls;
// Raised by the levelEnd hook and set to 0 by a new world; Outcome needs it because the game
// states it checks tell of losses.
int wins = 0;

// Does nothing while no world is recording.
void Record(const char* what, int value) {
    if (recorded) recorded->push_back({what, value, EffectWorld::Now()});
}

} // namespace

// The static runs the body once per process, so a later world does not read the parameter blocks
// again here.
void RegisterDirectorWorldClasses() {
    static const bool registered = [] {
        RegisterGrubWorldClasses();
        RegisterDirectorClass();
        FillHouseSeams();
        RegisterRoboDoorClass();
        LoadBuckyBugParameters();
        LoadAttackSpitterParameters();
        LoadMomParameters(); // the sixth cheese calls Mom in
        return true;
    }();
    (void)registered;
}

AgentStandIn* NewAgentStandIn(const ClassID& id, std::int32_t intent) {
    return new AgentStandIn(id, Position(), {.intent = intent});
}

DirectorWorld::DirectorWorld(const Options& options) : level(options.level) {
    RegisterDirectorWorldClasses();
    delete currentGameInfo;
    currentGameInfo = new GameInfo;
    control = std::make_unique<GameControl>();
    // The level's play step.
    const Script& script = control->ScriptOf(level);
    std::uint16_t play = 0;
    while (play < script.Size() && script.Get(play).state != GAME_PLAY)
        ++play;
    // Before the window, whose display a jump would rebuild.
    control->SetScene(level, play);
    // This constructor already runs a tick; recorded is set after it, so that tick leaves no
    // events.
    world = std::make_unique<EffectWorld>(options.frameMs, options.furnished, options.level);

    recorded = &events;
    wins = 0;
    gameCalls = TheDirectorCalls();
    TheDirectorCalls().showCounters = [](Communicator*) { Record("counters", 0); };
    TheDirectorCalls().giveAudioHint = [](Communicator*, std::int32_t hint) {
        Record("hint", hint);
    };
    Links().levelEnd = [] {
        ++wins;
        LevelEndReport report = ReportLevelEnd();
        report.heroValid = true; // no hero in this world
        return report;
    };

    director = new Director(control.get(), nullptr);
    if (options.nidDoor)
        door = new NidDoorStandIn(Position(0.0f, 30.0f, 200.0f), Orientation(SOUTH), false);
    // The doors stand in a row 100 apart: four of them get x = -150, -50, 50 and 150.
    for (int i = 0; i < options.roboDoors; ++i)
        roboDoors.push_back(
            new RoboDoor(Position(-150.0f + 100.0f * static_cast<float>(i), 30.0f, -200.0f),
                         Orientation(NORTH), 0, 0, 0, 0, 0, 0, 0.0f, 1000.0f, 0));
}

DirectorWorld::~DirectorWorld() {
    // The Director was given a bare pointer to the control, so the world goes while the control
    // still exists.
    world.reset();
    TheDirectorCalls() = gameCalls;
    Links().levelEnd = nullptr;
    recorded = nullptr;
    control.reset();
    delete currentGameInfo;
    currentGameInfo = nullptr;
}

void DirectorWorld::Mail(std::int32_t letter, float value, const ClassID& payloadClass,
                         Thing* sender) {
    StateArgs args;
    args.classId = payloadClass;
    // The float's bits travel unchanged in the integer field: 1.0f is sent as 0x3F800000, not as
    // 1.
    args.value = std::bit_cast<std::int32_t>(value);
    director->SendMail(sender, letter, args, 0.0f);
}

void DirectorWorld::Tick() {
    const int before = wins;
    const std::int32_t state = control->GameState();
    world->Tick();
    // A change to a state that is no loss also counts, so with no win yet the event carries -1.
    if (wins != before || control->GameState() != state) Record("outcome", Outcome());
}

void DirectorWorld::TickFor(float seconds) {
    // Whole frames are run, so the clock may overshoot: at 33 ms a frame, 0.1 s takes four ticks
    // and ends 132 ms on.
    const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
    while (EffectWorld::Now() < until)
        Tick();
}

int DirectorWorld::Outcome() const {
    // A loss state is looked at first, so it outweighs a win counted earlier.
    switch (control->GameState()) {
    case GAME_RESTART_MOVIE:
        return LEVEL_LOST;
    case GAME_VOZIRIZA_LOSS_MOVIE:
        return LEVEL_LOST_TO_VOZIRIZA;
    case GAME_VUDADE_LOSS_MOVIE:
        return LEVEL_LOST_TO_VUDADE;
    default:
        return wins > 0 ? LEVEL_WON : -1;
    }
}
