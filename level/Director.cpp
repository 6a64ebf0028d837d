/*
 * Runs a level by letters. The start of the motive reads the wave plan and posts the first timed
 * letters; later letters count food, matches, earwax and cheese, start waves, and post a delayed
 * win or loss letter back to the Director itself. That last letter leads to CompleteLevel, which
 * passes the outcome to GameControl. The plan has to be read before a wave can start, and
 * levelEnded lets only the first ending through. The functions after the class read the finished
 * level's figures or ask for the counters again.
 */
#include "level/Director.h"

#include "characters/Mom.h"
#include "characters/Tolvek.h"
#include "data/files/ControlFile.h"
#include "data/files/FileBeingRead.h"
#include "effects/LaserBeam.h"
#include "effects/RoboSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "level/LevelClasses.h"
#include "level/RoboDoor.h"
#include "level/WavePlanFile.h"
#include "shell/control/GameControl.h"
#include "shell/screens/Communicator.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

// The index is the level, and MotiveBeginHandler picks its file by it, so a change of order would
// give levels each other's waves.
const char* const WAVE_PLAN_NAMES[8] = {
    "dr_garage", "dr_walls",   "dr_workshop", "dr_livingroom",
    "dr_bobroom", "dr_kitchen", "dr_hallway",  "dr_attic",
};

namespace {

// The tools list every wave plan the game reads.
const ControlFileName WAVE_PLAN_FILES[8] = {
    ControlFileName(WAVE_PLAN_NAMES[0]), ControlFileName(WAVE_PLAN_NAMES[1]),
    ControlFileName(WAVE_PLAN_NAMES[2]), ControlFileName(WAVE_PLAN_NAMES[3]),
    ControlFileName(WAVE_PLAN_NAMES[4]), ControlFileName(WAVE_PLAN_NAMES[5]),
    ControlFileName(WAVE_PLAN_NAMES[6]), ControlFileName(WAVE_PLAN_NAMES[7]),
};

// The level's motive: its index is the level, and it never ends.
const MotiveState LEVEL_MOTIVES[8] = {
    MotiveState(0, 0.0f), MotiveState(1, 0.0f), MotiveState(2, 0.0f), MotiveState(3, 0.0f),
    MotiveState(4, 0.0f), MotiveState(5, 0.0f), MotiveState(6, 0.0f), MotiveState(7, 0.0f),
};

// These delays are in seconds and run from the letter that decides the level to the one that ends
// it.
constexpr float LOSS_DELAY = 4.4f;
constexpr float LATE_MATCH_LOSS_DELAY = 8.8f;
constexpr float PASSAGE_WIN_DELAY = 1.5f;
constexpr float GOAL_WIN_DELAY = 3.0f;
constexpr float FIRST_HINT_DELAY = 32.3f;
constexpr float HINT_INTERVAL = 66.6f;
constexpr std::int32_t FOOD_GOAL = 5;

// The payload's value is an integer, so a float travels as its bits: 3.0f is carried as
// 1077936128. The receiver must turn it back the same way, as ValueOf does; read as a plain number
// it would be nonsense.
StateArgs WithValue(float value) {
    StateArgs args;
    args.value = std::bit_cast<std::int32_t>(value);
    return args;
}

float ValueOf(const MailInfo& letter) {
    return std::bit_cast<float>(letter.payload.value);
}

// Towards zero, held to the int range (a value that is not a number reads as 0).
std::int32_t Truncated(float v) {
    // This test comes first because NaN fails both comparisons below and would reach the cast,
    // whose result is then undefined.
    if (std::isnan(v)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, which an int32 cannot hold, so the test must
    // be >= and not >. The next float down, 2147483520, casts without trouble.
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Walks the current scene's things (in the order they were built) of the class.
template <class Visit>
void ForEachOfClass(const ClassID& id, Visit visit) {
    // Without a scene, or with a class whose index is negative, nothing is visited: counts come
    // out as 0 and the newest thing as null.
    if (!Scene::Current() || id.Index() < 0) return;
    auto& things = Thing::Instances();
    things.BeginScan();
    // An ITEM class must equal the thing's own class; a class of another level, such as
    // ALL_VILLIANS_CLASS_ID, is matched through IsA and so takes in its members.
    while (Thing* thing = things.NextScan())
        if (id.Level() == ITEM ? thing->ItemClass() == id : thing->IsA(id)) visit(thing);
    things.EndScan();
}

int CountOfClass(const ClassID& id) {
    int n = 0;
    ForEachOfClass(id, [&n](Thing*) { ++n; });
    return n;
}

// Things come in the order they were built, so the last one visited is the newest; null when there
// is none.
Thing* NewestOfClass(const ClassID& id) {
    Thing* newest = nullptr;
    ForEachOfClass(id, [&newest](Thing* thing) { newest = thing; });
    return newest;
}

void MailEach(const ClassID& id, Thing* sender, std::int32_t code) {
    ForEachOfClass(id, [&](Thing* thing) { thing->SendMail(sender, code, StateArgs(), 0.0f); });
}

// The scan has moved past each thing before it goes.
void DeleteEach(const ClassID& id) {
    ForEachOfClass(id, [](Thing* thing) { delete thing; });
}

// Transport grubs carrying wax (signal 0 raised).
int LoadedGrubs() {
    int n = 0;
    ForEachOfClass(TRANSPORT_GRUB_CLASS_ID, [&n](Thing* grub) {
        if (grub->TestSignal(0)) ++n;
    });
    return n;
}

} // namespace

// Built at the first call, so slots can be filled during start-up whatever order the files are
// initialised in.
DirectorCalls& TheDirectorCalls() {
    static DirectorCalls calls;
    return calls;
}

MonoSound& LoserSound() {
    static MonoSound loser(8, "rooms", "loser", VolumeSlot{48});
    return loser;
}

namespace {
// The sound is built only when LoserSound is first called, so this call at start-up is what
// declares it.
[[maybe_unused]] const bool declared = (LoserSound(), true);
} // namespace

void RegisterDirectorClass() {
    RegisterLevelClasses();
    RegisterVezivoClass();
}

const MotiveState& Director::MotiveDefinition(std::int32_t level) {
    return StateAt(LEVEL_MOTIVES, level, "Invalid level called for director",
                   StateFault::TEXT_ALONE);
}

Director::Director(GameControl* control, Communicator* communicator)
    : control(control), communicator(communicator), levelTime(gameClock.Seconds()) {
    Place(Position(666.0f, 666.0f, 666.0f), Orientation());
    States()->LowerSignal(0);
    // Without a GameControl the level reads as -1, which is outside the motives' table and ends in
    // the same fatal error as a bad scene number. Later code can therefore use control without a
    // null test.
    const std::int32_t level = control ? control->CurrentScene() : -1;
    States()->NewMotive(MotiveDefinition(level));
    SetItemClass(DIRECTOR_CLASS_ID, HandlerFlagsOf<Director>());
    EndConstruction();
}

Director::~Director() = default;

// The level is not stored apart: it is read back from the motive, whose type equals its place in
// LEVEL_MOTIVES. Giving the Director another motive would change its level.
std::int32_t Director::Level() const {
    return States()->GetMotive().type;
}

// The counters are asked for twice, and the letter posted last arrives first, at 0.5 s, with the
// other following at 5 s. The index into WAVE_PLAN_NAMES needs no check here, since
// MotiveDefinition has already refused levels outside 0 to 7.
void Director::MotiveBeginHandler(Motive&) {
    SendMail(this, DIRECTOR_SHOW_COUNTERS, StateArgs(), 5.0f);
    States()->LowerSignal(0);
    robobugsDefeated = 0;
    const std::int32_t level = Level();
    if (level == 0) SendMail(this, DIRECTOR_AUDIO_HINT, WithValue(0.0f), FIRST_HINT_DELAY);
    if (level == 7) MailEach(ZAPPER_CLASS_ID, this, ZAPPER_CHOOSE_TASK);
    ReadDoorPlans(WAVE_PLAN_NAMES[level]);
    SendMail(this, DIRECTOR_SHOW_COUNTERS, StateArgs(), 0.5f);
}

// Raises the signal and no more; the level goes on until a letter from WinAfter arrives. It may be
// called twice for one goal, once when a pool fills and again at the passage.
void Director::GoalReached() {
    States()->RaiseSignal(0, StateArgs());
}

// The Director posts to itself because WAVE_IS_WON is fatal from a sender of another class.
void Director::WinAfter(float seconds) {
    SendMail(this, WAVE_IS_WON, StateArgs(), seconds);
}

// The cause travels in the letter and becomes the outcome when it is read: VOZIRIZA_CLASS_ID gives
// 2, VUDADE_CLASS_ID gives 3, and an empty ClassID gives 1.
void Director::LoseAfter(float seconds, const ClassID& cause) {
    StateArgs args;
    args.classId = cause;
    SendMail(this, WAVE_IS_LOST, args, seconds);
}

// Points stop at the maximum, but a letter to a full pool still passes the second test. With five
// matches needed, the fifth raises the count from 4 to 5 and opens the door; a sixth leaves it at
// 5 and sends the door the same letter again. A full pool without a door is fatal.
void Director::PoolLetter(Pool& pool, const char* noDoor) {
    if (pool.points < pool.maximum) ++pool.points;
    if (pool.points != pool.maximum) return;
    GoalReached();
    Thing* door = NewestNidDoor();
    if (!door) FatalError(noDoor);
    door->SendMail(this, NID_DOOR_OPEN, StateArgs(), 0.0f);
}

// Going through the passage wins levels 1 and 4 outright; levels 0, 2, 3 and 5 need their count
// reached, and the letter is otherwise ignored. Levels 6 and 7 are won by other letters, so a
// passage there is fatal.
void Director::EnterPassage() {
    const auto winIf = [this](bool reached) {
        if (!reached) return;
        WinAfter(PASSAGE_WIN_DELAY);
        GoalReached();
    };
    switch (Level()) {
    case 0:
        winIf(foodEaten >= FOOD_GOAL);
        return;
    case 1:
        GoalReached();
        WinAfter(PASSAGE_WIN_DELAY);
        return;
    case 2:
        winIf(matches.points >= matches.maximum);
        return;
    case 3:
        winIf(earwax.points >= earwax.maximum);
        return;
    case 4:
        WinAfter(PASSAGE_WIN_DELAY);
        GoalReached();
        if (Thing* davur = NewestDavur()) davur->SendMail(this, DAVUR_DISTRACTED, StateArgs(), 0.0f);
        // The beams go at once, while the win letter is still 1.5 s away.
        DeleteEach(LASER_BEAM_CLASS_ID);
        return;
    case 5:
        winIf(cheese.points >= cheese.maximum);
        return;
    case 6:
        FatalError("Tolvek should not be able to leave the Hallway before accomplishing the goal");
    case 7:
        FatalError("Tolvek should not be able to leave the Attic before accomplishing the goal");
    default:
        FatalError("Unknown director Motive when tolvek attempted to enter a NidDoor");
    }
}

// The flag is set before the calls out, so that an ending they set off already finds the level
// ended.
void Director::CompleteLevel(std::int32_t outcome) {
    levelEnded = true;
    if (auto completed = TheDirectorCalls().levelCompleted) completed(outcome);
    control->CompleteLevel(outcome);
}

MAIL_HANDLER(Director) {
    (void)states;
    const std::int32_t level = Level();
    // The listener hears of each letter before it is acted on, including those that are then
    // ignored or end in a fatal error.
    if (auto read = TheDirectorCalls().letterRead) read(letter.code);
    switch (letter.code) {
    case DIRECTOR_SHOW_COUNTERS:
        if (auto show = TheDirectorCalls().showCounters) show(communicator);
        return;
    case DIRECTOR_HERO_DIED:
        LoseAfter(LOSS_DELAY, ClassID());
        return;
    case DIRECTOR_FOOD_EATEN:
        // Food is counted on every level but matters on level 0 alone. The fifth starts wave 0; a
        // sixth sends the door its letter again but, by the equality test below, starts no second
        // wave.
        ++foodEaten;
        if (level != 0 || foodEaten < FOOD_GOAL) return;
        GoalReached();
        if (Thing* door = NewestNidDoor())
            door->SendMail(this, NID_DOOR_GARAGE_GOAL, StateArgs(), 0.0f);
        if (foodEaten == FOOD_GOAL) StartWave(0);
        return;
    case DIRECTOR_LOST_TO_VOZIRIZA:
        LoseAfter(LOSS_DELAY, VOZIRIZA_CLASS_ID);
        return;
    case DIRECTOR_LOST_TO_VUDADE:
        LoseAfter(LOSS_DELAY, VUDADE_CLASS_ID);
        return;
    case DIRECTOR_ZAPPER_DESTROYED:
        if (level == 7 && CountOfClass(ZAPPER_CLASS_ID) == 0) StartWave(0);
        return;
    case DIRECTOR_VEZIVO_DEFEATED:
        // While another of the class remains the letter does nothing; wave 1 waits for the last.
        if (CountOfClass(VEZIVO_CLASS_ID) != 0) return;
        StartWave(1);
        if (Thing* voziriza = NewestOfClass(VOZIRIZA_CLASS_ID))
            voziriza->SendMail(this, TELL_TOLVEK_TO_USE_SALT, WithValue(3.0f), 0.0f);
        return;
    case DIRECTOR_RORIRO_DEFEATED:
        GoalReached();
        WinAfter(GOAL_WIN_DELAY);
        return;
    case DIRECTOR_ROBO_BUG_DEFEATED:
        ++robobugsDefeated;
        return;
    case DIRECTOR_EARWAX_DELIVERED:
        PoolLetter(earwax, "Grub escaped with wax in a room without a NidDoor!");
        // Points rise by one a letter and stop at 10, so 4 and 8 are each met once and neither
        // wave starts twice. The matches and the cheese rely on the same rule.
        if (earwax.points == 4) StartWave(0);
        if (earwax.points == 8) StartWave(1);
        return;
    case DIRECTOR_PASSAGE_ENTERED:
        EnterPassage();
        return;
    case DIRECTOR_MATCH_DELIVERED: {
        PoolLetter(matches, "Tolvek gave a Match to a NidDoor, but no NidDoor exists!");
        // With a maximum of 5 this holds at 4 alone: the fifth match fills the pool and fails the
        // first test.
        if (matches.points < matches.maximum && matches.points >= 4)
            MailEach(ZAPPER_CLASS_ID, this, ZAPPER_CHOOSE_TASK);
        if (matches.points == 2) StartWave(0);
        if (matches.points == 4) StartWave(1);
        return;
    }
    case DIRECTOR_CHEESE_DELIVERED: {
        PoolLetter(cheese, "Tolvek gave cheese to a NidDoor, but no NidDoor exists!");
        // Mom is made at the sixth cheese of seven, before wave 1 starts below; an empty newMom
        // slot leaves her out.
        if (cheese.points < cheese.maximum && cheese.points == 6)
            if (auto newMom = TheHouseCalls().newMom)
                newMom(Position(MOM_X, MOM_Y, MOM_Z), Orientation(NORTH));
        if (cheese.points == 3) StartWave(0);
        if (cheese.points == 6) StartWave(1);
        return;
    }
    // Accepted without effect; without this case the letter would fall to the default and be
    // fatal.
    case DIRECTOR_LAST_MATCH_TAKEN:
        return;
    case DIRECTOR_GRUB_DIED:
        // The wax that can still arrive is what was delivered plus what grubs are carrying. With 7
        // delivered and 2 loaded the sum is 9, short of 10, so Dad is sent back to sleep; a third
        // loaded grub makes it 10, and DIRECTOR_GRUB_LOADED wakes him.
        if (earwax.points + LoadedGrubs() < earwax.maximum)
            if (Thing* dad = NewestOfClass(DAD_CLASS_ID))
                dad->SendMail(this, DAD_BACK_TO_SLEEP, StateArgs(), 0.0f);
        return;
    case DIRECTOR_GRUB_LOADED:
        if (earwax.points + LoadedGrubs() >= earwax.maximum)
            if (Thing* dad = NewestOfClass(DAD_CLASS_ID))
                dad->SendMail(this, DAD_WAKE_UP, StateArgs(), 0.0f);
        return;
    case DIRECTOR_VUDADE_FREED:
        if (Thing* door = NewestNidDoor()) door->SendMail(this, NID_DOOR_OPEN, StateArgs(), 0.0f);
        return;
    case DIRECTOR_STINKULATOR_LIT:
        GoalReached();
        // The letter carries extra seconds as a float: 2.0 puts the win 5.0 s away.
        WinAfter(GOAL_WIN_DELAY + ValueOf(letter));
        MailEach(ALL_VILLIANS_CLASS_ID, this, VILLAIN_GIVE_UP);
        DeleteEach(ROBO_SPIT_CLASS_ID);
        // An empty plan replaces whatever StartWave gave each robot door of the scene.
        for (auto* m = RoboDoor::Instances().HeadInScene(); m; m = RoboDoor::InstanceList::Next(m))
            RoboDoor::Of(m)->SetPlan(RoboDoorPlan{});
        return;
    case DIRECTOR_MATCH_WENT_OUT: {
        Thing* door = NewestNidDoor();
        // The loss needs all three: a NidDoor in the scene, its intent not of type 5, and no match
        // left.
        if (door && door->States()->GetIntent().type != 5 && CountOfClass(MATCH_CLASS_ID) == 0)
            LoseAfter(LATE_MATCH_LOSS_DELAY, ClassID());
        return;
    }
    case WAVE_IS_LOST:
        if (letter.senderClass != DIRECTOR_CLASS_ID)
            FatalError("WAVE_IS_LOST message sent from someone other than director");
        if (levelEnded) return;
        // Cleared before CompleteLevel, so that what it calls finds no bugs counted for a lost
        // level.
        robobugsDefeated = 0;
        CompleteLevel(letter.payload.classId == VOZIRIZA_CLASS_ID ? 2
                      : letter.payload.classId == VUDADE_CLASS_ID ? 3
                                                                  : 1);
        return;
    case WAVE_IS_WON:
        if (letter.senderClass != DIRECTOR_CLASS_ID)
            FatalError("WAVE_IS_WON message sent from someone other than director");
        if (levelEnded) return;
        // Until now levelTime held the second the level began; here it becomes the duration, so
        // 120.0 at the start and 300.5 now give 180.5. A second pass would spoil it, which the
        // levelEnded test prevents.
        levelTime = gameClock.Seconds() - levelTime;
        CompleteLevel(0);
        return;
    case DIRECTOR_AUDIO_HINT: {
        // Anything between -1 and 1 truncates to 0, the repeating hint; other values are given
        // once. The repeating hint comes at 32.3 s, 98.9 s and so on, and ends when it finds five
        // foods eaten, because it is not posted again.
        const std::int32_t v = Truncated(ValueOf(letter));
        auto hint = TheDirectorCalls().giveAudioHint;
        if (v != 0) {
            if (hint) hint(communicator, v);
        } else if (foodEaten < FOOD_GOAL) {
            if (hint) hint(communicator, 0);
            SendMail(this, DIRECTOR_AUDIO_HINT, WithValue(0.0f), HINT_INTERVAL);
        }
        return;
    }
    default:
        FatalError("Unknown letter sent to the director");
    }
}

void Director::ReadDoorPlans(const char* name) {
    if (!name) FatalError("Can't read control file with NULL name.");
    waves = ReadWavePlanFile(name);
    // Only the pointer is kept, so the name must live as long as the Director, as the strings of
    // WAVE_PLAN_NAMES do.
    wavePlanName = name;
}

void Director::StartWave(std::int32_t n) {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (n < 0 || static_cast<std::size_t>(n) >= waves.size()) {
        // A plan short of the level's waves: the file and the wave, besides the game's text.
        std::optional<FileBeingRead> named;
        if (wavePlanName) {
            const std::string planned = waves.empty()
                                            ? std::string("none")
                                            : "waves 0 to " + std::to_string(waves.size() - 1);
            // Held in an optional outside the block, so the file is still named when FatalError
            // runs. For wave 2 of a file with two waves the text says that the file plans waves 0
            // to 1.
            named.emplace(ControlFilePath(wavePlanName), [n, planned] {
                return "the level starts its wave " + std::to_string(n) + ", and the file plans " +
                       planned;
            });
        }
        FatalError("Array index out of range");
    }
    if (auto started = TheDirectorCalls().waveStarted) started(n);
    const std::vector<RoboDoorPlan>& wave = waves[static_cast<std::size_t>(n)];
    auto* door = RoboDoor::Instances().HeadInScene();
    // Doors and plans advance together. Three plans with two doors are fatal at i = 2, reporting 3
    // roboDoors as missing; doors beyond the last plan keep the plan they had.
    for (std::size_t i = 0; i < wave.size(); ++i) {
        if (!door) Fatal("Level did not contain ", " ", i + 1, " ", " roboDoors.");
        RoboDoor::Of(door)->SetPlan(wave[i]);
        door = RoboDoor::InstanceList::Next(door);
    }
}

// Director and hero are looked up separately, and a missing one leaves its part of the report at
// its defaults. The time is a duration only after a win.
LevelEndReport ReportLevelEnd() {
    LevelEndReport report;
    if (!Scene::Current()) return report;
    if (auto* member = DirectorMember::Instances().TailIn(CurrentSceneIndex()))
        if (auto* director = dynamic_cast<Director*>(DirectorMember::Of(member))) {
            report.directorValid = true;
            report.levelTime = director->levelTime;
            report.robobugsDefeated = director->robobugsDefeated;
        }
    if (auto* member = Tolvek::Instances().TailIn(CurrentSceneIndex())) {
        const Tolvek* hero = Tolvek::Of(member);
        report.heroValid = true;
        // The cast keeps the low 16 bits, so 65536 would be reported as 0.
        report.livesLost = static_cast<std::uint16_t>(hero->livesLost);
        report.zingsGained = static_cast<std::uint16_t>(hero->zingsGained);
        report.zapsGained = static_cast<std::uint16_t>(hero->zapsGained);
        report.lives = hero->GetLives();
        report.zings = hero->GetZings();
        report.zaps = hero->GetZaps();
    }
    return report;
}

void TellDirectorOfActivation() {
    if (!Scene::Current()) return;
    if (Thing* director = NewestDirector())
        director->SendMail(nullptr, DIRECTOR_SHOW_COUNTERS, StateArgs(), 2.0f);
}
