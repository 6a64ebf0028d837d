/*
 * Takes in matches, cheese and earwax, hands matches out, or serves as a passage, according to the
 * motive that the constructor picks from the room numbers. The motive handler turns that motive
 * into an intent, the intent handler keeps the door open or closed, and the action handlers move
 * the leaf visuals. Letters do the rest: most are checked against the running intent, then change
 * a count, show it on the model, play a line and tell the Director. The Director must exist when
 * such a delivery arrives, or the game stops.
 */
#include "level/NidDoor.h"

#include "data/collision/FixedProxy.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/BooleanEngine.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/Action.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/time/FrameTiming.h"
#include "level/Zones.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "robobugs/TransportGrub.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

// Zero until loaded. The constructor reads voicePeriod for its trigger, so the block must be
// loaded before a door is built.
NidDoorParameters nidDoorParameters{};

namespace {

constexpr const char* DIRECTORY = "Props\\NidDoor";
constexpr int GROUP = 2;
constexpr int VOICE_SLOT = 63;

// The name serves both as the sound's name and as the key that NidDoor::Line searches for.
struct LineRow {
    int group;
    const char* name;
};

// By room: garage, workshop, living room, Davur's room, kitchen.
constexpr LineRow LINES[] = {
    {10, "PLV_GARAGE1"}, {10, "PLV_GARAGE2"},  {10, "PLV_GARAGE3"},  {10, "PLV_GARAGE4"},
    {10, "PLV_GARAGE5"}, {10, "PLV_GARAGE6"},  {12, "plv_match01"},  {12, "plv_match02"},
    {12, "plv_match03"}, {12, "plv_match04"},  {12, "plv_comp09"},   {13, "plv_lrmission01"},
    {13, "plv_earwax1"}, {13, "plv_earwax2"},  {13, "plv_earwax3"},  {13, "plv_earwax4"},
    {13, "plv_earwax5"}, {13, "plv_earwax6"},  {13, "plv_earwax7"},  {13, "plv_earwax8"},
    {13, "plv_earwax9"}, {13, "plv_earwax10"}, {14, "plv_pattotie"}, {15, "plv_cheese1"},
    {15, "plv_cheese2"}, {15, "plv_cheese3"},  {15, "plv_cheese4"},  {15, "plv_cheese5"},
    {15, "plv_cheese6"}, {15, "plv_cheese7"},
};

// Indexed by the matches held before the new one is counted, up to GOAL_MATCHES - 2. Four entries
// therefore allow a goal of five at most; the match that reaches the goal has its own line,
// plv_comp09.
constexpr const char* MATCH_LINES[] = {"plv_match01", "plv_match02", "plv_match03", "plv_match04"};
// Indexed by the cheeses still wanted, so entry 0 is for the last. With a goal of seven, the first
// cheese leaves six and plays plv_cheese6, and the seventh plays plv_cheese7. A higher goal needs
// more entries.
constexpr const char* CHEESE_LINES[] = {"plv_cheese7", "plv_cheese1", "plv_cheese2", "plv_cheese3",
                                        "plv_cheese4", "plv_cheese5", "plv_cheese6"};
// Indexed by the loads received before the new one: the first plays plv_earwax9, and the tenth, at
// index 9, plays plv_earwax10.
constexpr const char* EARWAX_LINES[] = {"plv_earwax9", "plv_earwax8", "plv_earwax7", "plv_earwax6",
                                        "plv_earwax5", "plv_earwax4", "plv_earwax3", "plv_earwax2",
                                        "plv_earwax1", "plv_earwax10"};
// Played in turn by MotiveSpawnHandler, which starts again after index 5; a change in the number
// of lines must change that wrap too.
constexpr const char* GARAGE_LINES[] = {"PLV_GARAGE1", "PLV_GARAGE2", "PLV_GARAGE3",
                                        "PLV_GARAGE4", "PLV_GARAGE5", "PLV_GARAGE6"};

// The members are built in declaration order, image, texture, set, model, since each is passed to
// the next. The constructor body then makes one sound per row of LINES, so lines[i] belongs to
// LINES[i], which NidDoor::Line relies on.
struct DoorAssets {
    DoorAssets() {
        for (const LineRow& row : LINES)
            lines.push_back(std::make_unique<MonoSound>(row.group, DIRECTORY, row.name,
                                                        VolumeSlot{VOICE_SLOT}));
    }
    FixedProxy proxy{GROUP, DIRECTORY, "Niddoor_proxy"};
    RenderImage tunnelImage{GROUP, DIRECTORY, "ND_TUNEL", 16, 16, 8, 1};
    Texture tunnel{GROUP, "ND_TUNEL", &tunnelImage, 1.0f, 0, 0};
    TextureSet set{GROUP, &tunnel, &SharedTexture("ND_DOOR"), &SharedTexture("CHEESE")};
    SimpleModel model{GROUP, DIRECTORY, "Niddoor", &set};
    std::vector<std::unique_ptr<MonoSound>> lines;
};

DoorAssets& Assets() {
    static DoorAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Each entry stands at the index equal to its type, because the constructor picks it by the number
// MotiveFor returns. Types 1 to 6 are the passages out of room 1.
const MotiveState MOTIVES[] = {
    MotiveState(0, 0.0f),  MotiveState(1, 0.0f), MotiveState(2, 0.0f),  MotiveState(3, 0.0f),
    MotiveState(4, 0.0f),  MotiveState(5, 0.0f), MotiveState(6, 0.0f),  MotiveState(7, 0.0f),
    MotiveState(8, 0.0f),  MotiveState(9, 0.0f), MotiveState(10, 0.0f), MotiveState(11, 0.0f),
    MotiveState(12, 0.0f),
};
// As with the motives, index and type must agree: the handlers pick entries by the intent
// constants. Entry 6 alone has a length other than zero.
const IntentState INTENTS[] = {
    IntentState(0, 0.0f), IntentState(1, 0.0f), IntentState(2, 0.0f), IntentState(3, 0.0f),
    IntentState(4, 0.0f), IntentState(5, 0.0f), IntentState(6, 1.0f),
};
const ActionState CLOSED_ACTION(NidDoor::CLOSED, 1.0f);
const ActionState OPEN_ACTION(NidDoor::OPEN, 1.0f);
const ActionState CLOSING_ACTION(NidDoor::CLOSING, 1.0f);

constexpr std::int32_t GARAGE_MOTIVE = 7;
constexpr std::int32_t WORKSHOP_MOTIVE = 8;
constexpr std::int32_t LIVING_ROOM_MOTIVE = 9;
constexpr std::int32_t DAVUR_MOTIVE = 10;
constexpr std::int32_t KITCHEN_MOTIVE = 11;
constexpr std::int32_t HALLWAY_MOTIVE = 12;

// The engines are static, so every door draws from the same sequence.
BooleanEngine& SideDraw() {
    static BooleanEngine draw(0.0f, 0);
    return draw;
}

IntegerEngine& StepDraw() {
    static IntegerEngine draw(1, 3, 0.0f, 0);
    return draw;
}

bool SceneHasGrubs() {
    return TransportGrub::Instances().CountInScene() > 0;
}

// For letters whose result has to be reported. NID_DOOR_MAKE_GRUBS asks NewestDirector itself,
// because there a missing Director just means no new grubs.
Thing& DirectorOrFatal(const char* message) {
    Thing* director = NewestDirector();
    if (!director) FatalError(message);
    return *director;
}

constexpr const char* NO_DIRECTOR = "director is not valid in niddoor global mail handler";

// The box that says the door was given more than its lines can answer; the game goes on.
void TooMany(int lines, const char* what) {
    std::ostringstream message;
    message << "We do not have enough sound assets for dozovo to receive more than " << ' ' << lines
            << ' ' << what;
    ReportFatalError(MESSAGE_TITLE, message);
}

} // namespace

void LoadNidDoorParameters() {
    LoadControlFile("niddoor", &nidDoorParameters, sizeof nidDoorParameters);
}

// The comparison is case-sensitive, so "plv_garage1" would not find PLV_GARAGE1. An unknown name
// is fatal.
MonoSound& NidDoor::Line(const char* name) {
    DoorAssets& assets = Assets();
    for (std::size_t i = 0; i < std::size(LINES); ++i)
        if (std::strcmp(LINES[i].name, name) == 0) return *assets.lines[i];
    Fatal("no nid door line ", name);
}

// The destination matters only in room 1, where rooms 2 to 7 become motives 1 to 6: toRoom 5 gives
// motive 4. Elsewhere toRoom is ignored, and without roomMotive, or in room 7, the door gets the
// idle motive 0.
std::int32_t NidDoor::MotiveFor(bool roomMotive, std::int32_t inRoom, std::int32_t toRoom) {
    if (!roomMotive) return 0;
    switch (inRoom) {
    case 0:
        return GARAGE_MOTIVE;
    case 1:
        if (toRoom < 2 || toRoom > 7)
            FatalError("bad game scene for toRoom in niddoor constructor");
        return toRoom - 1;
    case 2:
        return WORKSHOP_MOTIVE;
    case 3:
        return LIVING_ROOM_MOTIVE;
    case 4:
        return DAVUR_MOTIVE;
    case 5:
        return KITCHEN_MOTIVE;
    case 6:
        return HALLWAY_MOTIVE;
    case 7:
        return 0;
    default:
        FatalError("bad game scene for inRoom in niddoor constructor");
    }
}

NidDoor::NidDoor(const Position& where, const Orientation& facing, bool roomMotive,
                 std::int32_t inRoom, std::int32_t toRoom, bool showVisual0)
    : voiceTrigger(nidDoorParameters.voicePeriod, 1, 1.0f) {
    DoorAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.proxy);
    Place(where, facing);
    // The zone gets a handle to this door, and the door owns the zone: the destructor deletes it.
    zone = new NidDoorZone(where, Smart<Thing>(this));
    SetVisual(MARKER, showVisual0);
    ShowCounter(CHEESE, GOAL_CHEESE, 0);
    ShowMatches(0);
    ShowEarwax(0);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, false);
    DeclareCollisionClass(TRANSPORT_GRUB_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, false);
    const std::int32_t motive = MotiveFor(roomMotive, inRoom, toRoom);
    // In the hallway the hero takes matches instead of bringing them, so the count starts full and
    // runs down to zero.
    if (motive == HALLWAY_MOTIVE) {
        matchesHeld = GOAL_MATCHES;
        ShowMatches(matchesHeld);
    }
    // No intent or action is started here; the spawn handlers choose them from this motive.
    States()->NewMotive(MOTIVES[motive]);
    SetItemClass(NID_DOOR_CLASS_ID, HandlerFlagsOf<NidDoor>());
    EndConstruction();
}

NidDoor::~NidDoor() {
    // The handle is tested first because the zone may already have been deleted elsewhere.
    if (zone.IsValid()) delete zone.Get();
    zone = nullptr;
}

// MailHandler treats this as the intent in force when a letter arrives.
std::int32_t NidDoor::PreviousIntent() const {
    return States()->PreviousIntent().type;
}

// Switches each of the count visuals on or off, so it works for rising and falling numbers alike.
// With count 5 and n 3, the first three show and two are hidden; an n above count shows them all
// and touches no visual beyond.
void NidDoor::ShowCounter(unsigned first, unsigned count, std::uint16_t n) {
    const unsigned shown = std::min<unsigned>(n, count);
    for (unsigned i = 0; i < count; ++i)
        SetVisual(first + i, i < shown);
}

void NidDoor::ShowMatches(std::uint16_t n) {
    ShowCounter(MATCHES, GOAL_MATCHES, n);
}

void NidDoor::ShowEarwax(std::uint16_t n) {
    ShowCounter(EARWAX, GOAL_EARWAX, n);
}

// Hides all five leaf visuals, so it is right from any stage of the closing as well as from the
// open door.
void NidDoor::ShowClosed() {
    for (unsigned v = LEAF; v <= LEAF + 4; ++v)
        SetVisual(v, false);
    SetVisual(OPEN_LOOK, false);
    SetVisual(CLOSED_LOOK, true);
}

void NidDoor::Say(MonoSound& line) {
    PlaySound(line, false, 1.0f);
}

// Four grubs along the door's forward axis, 10 apart, each a little off to a random side and
// height.
void NidDoor::MakeGrubs() {
    // One generator feeds both engines: each offset draws its sign, then its size, in that
    // order on every compiler.
    const auto offset = [] {
        const int sign = SideDraw().Value() ? 1 : -1;
        return static_cast<float>(sign * StepDraw().Value());
    };
    // Grub i stands 10 * i along the axis, so the first is level with the door and the fourth 30
    // away.
    for (int i = 0; i < GRUBS; ++i) {
        // Named locals fix the order of the draws; C++ leaves the order in which call arguments
        // are evaluated open.
        const float a = offset();
        const float b = offset();
        new TransportGrub(RelativePosition(10.0f * static_cast<float>(i), b, a), Orientation());
    }
}

MOTIVE_SPAWN_HANDLER(NidDoor) {
    CharacterStates& states = *States();
    // True until the motive has spawned its first intent. The garage and hallway motives use it to
    // do one thing first and another from then on.
    const bool first = motive.children == 0;
    switch (motive.type) {
    case 0:
    case DAVUR_MOTIVE:
        states.NewIntent(INTENTS[IDLE]);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        states.NewIntent(INTENTS[PASSAGE]);
        break;
    case GARAGE_MOTIVE:
        // The garage door idles until NID_DOOR_GARAGE_GOAL ends this intent; each later spawn
        // gives a passage.
        if (first) {
            states.NewIntent(INTENTS[IDLE]);
            break;
        }
        states.NewIntent(INTENTS[GARAGE_PASSAGE]);
        // A line waits for both its period and silence, and the index moves on only when a line is
        // really played, so none is skipped.
        if (voiceTrigger.IsTriggered() && !IsSoundPlaying()) {
            Say(Line(GARAGE_LINES[nextGarageLine]));
            nextGarageLine = nextGarageLine == 5 ? 0 : nextGarageLine + 1;
        }
        break;
    case WORKSHOP_MOTIVE:
        states.NewIntent(INTENTS[TAKE_MATCHES]);
        break;
    case LIVING_ROOM_MOTIVE:
        // The new grubs are made before the intent, whose handler looks through them to set signal
        // 0 again.
        states.LowerSignal(0);
        MakeGrubs();
        states.NewIntent(INTENTS[TAKE_EARWAX]);
        Say(Line("plv_lrmission01"));
        break;
    case KITCHEN_MOTIVE:
        states.NewIntent(INTENTS[TAKE_CHEESE]);
        break;
    case HALLWAY_MOTIVE:
        // Ending GIVE_MATCHES, when the last match goes, brings the motive back here with first
        // false, and the door idles.
        states.NewIntent(INTENTS[first ? GIVE_MATCHES : IDLE]);
        break;
    default:
        FatalError("Unaccounted for state in NidDoor");
    }
}

INTENT_SPAWN_HANDLER(NidDoor) {
    (void)parent;
    CharacterStates& states = *States();
    // Signal 0 means that no listed grub is still without its load. It is worked out again each
    // time this intent spawns an action.
    if (intent.type == TAKE_EARWAX) {
        bool allLoaded = true;
        auto& grubs = TransportGrub::Instances();
        grubs.BeginScan();
        while (auto* member = grubs.NextScan()) {
            if (!TransportGrub::Of(member)->TestSignal(0)) {
                allLoaded = false;
                // Leaves the loop, not the handler, so that EndScan closes the scan on both ways
                // out.
                break;
            }
        }
        grubs.EndScan();
        if (allLoaded)
            states.RaiseSignal(0, StateArgs());
        else
            states.LowerSignal(0);
    }
    if (intent.type == GARAGE_PASSAGE && intent.actions == 0) SetVisual(MARKER, true);
    // A door that was closed or closing stays closed; after anything else it stands open. Nothing
    // here leads from closed back to open.
    const std::int32_t last = states.PreviousAction().type;
    states.NewAction(last == CLOSED || last == CLOSING ? CLOSED_ACTION : OPEN_ACTION);
}

ACTION_BEGIN_HANDLER(NidDoor) {
    (void)parent;
    switch (action.type) {
    case CLOSED:
        ShowClosed();
        break;
    case OPEN:
        for (unsigned v = LEAF; v <= LEAF + 4; ++v)
            SetVisual(v, false);
        // The open door shows the last of the five leaf visuals alone.
        SetVisual(LEAF + 4, true);
        SetVisual(OPEN_LOOK, true);
        SetVisual(CLOSED_LOOK, false);
        break;
    case CLOSING:
        // The first draw lowers this to 7, hiding visual 8 and showing 7. Setting the time to now
        // lets that step happen without a wait.
        doorStep = 8;
        nextStepTime = gameClock.Seconds();
        break;
    default:
        break;
    }
}

ACTION_DRAW_HANDLER(NidDoor) {
    (void)parent;
    if (action.type != CLOSING) return;
    const float now = gameClock.Seconds();
    if (now < nextStepTime) return;
    // Counted from this draw, not from the time that was due, so a slow frame delays the closing
    // instead of skipping a leaf position.
    nextStepTime = now + 0.2f;
    --doorStep;
    // Past the last leaf the door is shown closed. The step is set back to LEAF so that further
    // draws of this action come here again and do not count on downwards.
    if (doorStep < LEAF) {
        ShowClosed();
        doorStep = LEAF;
        return;
    }
    SetVisual(doorStep + 1u, false);
    SetVisual(doorStep, true);
    SetVisual(OPEN_LOOK, false);
    SetVisual(CLOSED_LOOK, true);
}

MAIL_HANDLER(NidDoor) {
    const std::int32_t intent = PreviousIntent();
    switch (letter.code) {
    case NID_DOOR_GARAGE_GOAL:
        // Ending the idle intent makes MotiveSpawnHandler choose GARAGE_PASSAGE. A second such
        // letter finds another intent and does nothing.
        if (intent != IDLE) return;
        states.EndIntent();
        voiceTrigger.Reset();
        return;
    case NID_DOOR_OPEN:
        if (states.PreviousMotive().type == DAVUR_MOTIVE) Say(Line("plv_pattotie"));
        // Replaces whatever intent is running, in any motive, so the door now reacts to the hero
        // in its zone.
        states.ZapIntent(INTENTS[PASSAGE]);
        return;
    case NID_DOOR_MATCH_GIVEN: {
        if (intent != TAKE_MATCHES) return;
        Thing& director = DirectorOrFatal(NO_DIRECTOR);
        // The count before this match: 0 for the first, GOAL_MATCHES - 1 for the one that
        // completes the goal.
        const std::uint16_t n = matchesHeld;
        if (n < GOAL_MATCHES - 1) {
            Say(Line(MATCH_LINES[n]));
            director.SendMail(this, DIRECTOR_MATCH_DELIVERED, StateArgs(), 0.0f);
        } else if (n == GOAL_MATCHES - 1) {
            MonoSound& last = Line("plv_comp09");
            // The letter is delayed by the length of the line, so the Director acts on the last
            // match after the line has been heard.
            director.SendMail(this, DIRECTOR_MATCH_DELIVERED, StateArgs(), last.GetDuration());
            Say(last);
        } else {
            // The fifth's line still plays: no line of its own, the Director told at once.
            director.SendMail(this, DIRECTOR_MATCH_DELIVERED, StateArgs(), 0.0f);
        }
        ++matchesHeld;
        ShowMatches(matchesHeld);
        return;
    }
    case NID_DOOR_CHEESE_GIVEN: {
        if (intent != TAKE_CHEESE) return;
        Thing& director = DirectorOrFatal(NO_DIRECTOR);
        // Counted before the line is chosen, unlike matches and earwax, so n is 1 for the first
        // cheese.
        ++cheeseReceived;
        ShowCounter(CHEESE, GOAL_CHEESE, cheeseReceived);
        const std::uint16_t n = cheeseReceived;
        if (n < GOAL_CHEESE) {
            Say(Line(CHEESE_LINES[GOAL_CHEESE - n]));
            director.SendMail(this, DIRECTOR_CHEESE_DELIVERED, StateArgs(), 0.0f);
        } else if (n == GOAL_CHEESE) {
            MonoSound& last = Line(CHEESE_LINES[0]);
            Say(last);
            director.SendMail(this, DIRECTOR_CHEESE_DELIVERED, StateArgs(), last.GetDuration());
        } else {
            TooMany(GOAL_CHEESE, " cheeses.");
            director.SendMail(this, DIRECTOR_CHEESE_DELIVERED, StateArgs(), 0.0f);
        }
        return;
    }
    case NID_DOOR_MATCH_TAKEN:
        // No match left to take: a second take in the tick of the last must not wrap the count.
        if (intent != GIVE_MATCHES || matchesHeld == 0) return;
        --matchesHeld;
        ShowMatches(matchesHeld);
        if (matchesHeld == 0) {
            DirectorOrFatal(NO_DIRECTOR)
                .SendMail(this, DIRECTOR_LAST_MATCH_TAKEN, StateArgs(), 0.0f);
            states.EndIntent();
        }
        return;
    case NID_DOOR_HERO_IN_ZONE: {
        if (!NewestTolvek()) return;
        Thing& director = DirectorOrFatal(NO_DIRECTOR);
        // Only an open passage reacts. Once the closing action has replaced the open one, more
        // letters from the zone fail this test, and the Director is not told again.
        if ((intent == PASSAGE || intent == GARAGE_PASSAGE) &&
            states.PreviousAction().type == OPEN) {
            states.ZapAction(CLOSING_ACTION);
            director.SendMail(this, DIRECTOR_PASSAGE_ENTERED, StateArgs(), 0.0f);
        }
        return;
    }
    case NID_DOOR_GRUB_IN_ZONE: {
        // The grub may have gone since the letter was sent.
        if (!letter.payload.thing.IsValid()) return;
        const Smart<TransportGrub> handle(letter.payload.thing);
        TransportGrub* grub = handle.Get();
        // A grub without its load is left alone.
        if (!grub->TestSignal(0)) return;
        // Deleted at once, whatever the intent, so that SceneHasGrubs below no longer counts it.
        delete grub;
        if (intent == TAKE_EARWAX) {
            Thing& director = DirectorOrFatal("No director found by NidDoor for Scene.");
            const std::uint16_t n = earwaxReceived;
            if (n < GOAL_EARWAX - 1) {
                Say(Line(EARWAX_LINES[n]));
                director.SendMail(this, DIRECTOR_EARWAX_DELIVERED, StateArgs(), 0.0f);
            } else if (n == GOAL_EARWAX - 1) {
                MonoSound& last = Line(EARWAX_LINES[GOAL_EARWAX - 1]);
                Say(last);
                director.SendMail(this, DIRECTOR_EARWAX_DELIVERED, StateArgs(), last.GetDuration());
            } else {
                // Grubs come four at a time, so the batch that brings the tenth load brings two
                // more while the tenth's line plays: they are taken without a word (a box saying
                // the door has no line for them would stop a player who did nothing wrong).
                director.SendMail(this, DIRECTOR_EARWAX_DELIVERED, StateArgs(), 0.0f);
            }
            ++earwaxReceived;
            ShowEarwax(earwaxReceived);
        }
        // The batch is used up: the door asks itself for the next one, 0.4 seconds later.
        if (!SceneHasGrubs()) {
            states.LowerSignal(0);
            SendMail(this, NID_DOOR_MAKE_GRUBS, StateArgs(), 0.4f);
        }
        return;
    }
    case NID_DOOR_MAKE_GRUBS: {
        // Both the zone and a grub's death can ask for a batch. The first request makes it, and a
        // second finds grubs in the scene and stops. A raised signal 0 on the Director also ends
        // the supply.
        if (SceneHasGrubs()) return;
        Thing* director = NewestDirector();
        if (!director || director->TestSignal(0)) return;
        MakeGrubs();
        return;
    }
    case NID_DOOR_GRUB_DIED:
        if (SceneHasGrubs()) return;
        states.LowerSignal(0);
        SendMail(this, NID_DOOR_MAKE_GRUBS, StateArgs(), 0.3f);
        return;
    case NID_DOOR_CHEAT_MATCH:
        // Goes through the ordinary letter, so it too counts only while the door takes matches.
        SendMail(this, NID_DOOR_MATCH_GIVEN, StateArgs(), 0.0f);
        return;
    case NID_DOOR_CHEAT_CHEESE: {
        auto& traps = MouseTrapMember::Instances();
        traps.BeginScan();
        while (auto* member = traps.NextScan()) {
            MouseTrapMember* trap = MouseTrapMember::Of(member);
            // Looks for the first trap that still holds a cheese. One cheese is credited to the
            // door and taken from that trap; if every trap is empty, nothing is sent.
            if (!trap->TestSignal(0)) continue;
            SendMail(this, NID_DOOR_CHEESE_GIVEN, StateArgs(), 0.0f);
            trap->SendMail(nullptr, MOUSE_TRAP_CHEESE_TAKEN, StateArgs(), 0.0f);
            break;
        }
        traps.EndScan();
        return;
    }
    case NID_DOOR_CHEAT_EARWAX:
        // Counts directly, without a line and without looking at the intent.
        ++earwaxReceived;
        ShowEarwax(earwaxReceived);
        DirectorOrFatal("director not valid in niddoor global mail handler")
            .SendMail(this, DIRECTOR_EARWAX_DELIVERED, StateArgs(), 0.0f);
        return;
    default:
        return;
    }
}
