/*
 * Drives a character who throws groups of bugs when a Vudade is about, fires laser volleys at the
 * hero when distracted, and cries, talks or idles otherwise. The global handler picks a motive,
 * the motive an intent, and the intent an action. Triggers polled in the intent tick set pending
 * flags, which lead the global handler to the throwing motive. Throw and gun actions only mail him
 * a letter; the bugs and beams are made when MailHandler receives it, and a throw then clears its
 * flag. The parameter block must be loaded before a Davur is constructed, since the constructor
 * reads trigger periods, counts and mass from it.
 */
#include "characters/Davur.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "data/collision/CapsuleProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/LaserBeam.h"
#include "effects/Ping.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/Action.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "render/images/TextureSet.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/BuckyBug.h"
#include "rooms/SharedAssets.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/things/MovingThing.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

DavurParameters davurParameters{};

namespace {

constexpr int GROUP = 14;
constexpr const char* DIRECTORY = "davur";

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};
// Found by name, so the order is free as long as animations[i] stays the one built from row i.
// Both Rotate actions share a single entry.
constexpr AnimationRow ANIMATIONS[] = {
    {"Talk", 20},   {"Gun01", 13},    {"Gun02", 13},    {"Gun03", 13},
    {"Gun04", 13},  {"Gun05", 13},    {"Startled", 17}, {"Crying", 37},
    {"Juggle", 14}, {"HeadTurn", 15}, {"Rotate", 10},   {"Throw", 17},
};

// By action index, the animation's name; none for the pause.
constexpr const char* ACTIONS[] = {
    "Throw", "Rotate", "Rotate", "HeadTurn", "Juggle", "Crying", "Startled",
    "Gun05", "Gun04",  "Gun03",  "Gun02",    "Gun01",  "Talk",   nullptr,
};
constexpr float PAUSE_SECONDS = 1.0f;

struct VoiceRow {
    const char* name;
    int volume;
};
// talkVoice's roll is used directly as a row number, so moving rows changes which lines he can
// speak; the shot, cry and laser sounds are found by name.
constexpr VoiceRow VOICES[] = {
    {"Bov_expl02", 32}, {"Bov_expl03", 32}, {"Bov_expl04", 32}, {"Bov_expl05", 32},
    {"Bov_expl06", 32}, {"Bov_expl07", 32}, {"Bov_expl08", 32}, {"Bov_expl09", 32},
    {"Bov_shot01", 30}, {"Bov_cry01", 31},  {"Bos_laser", 29},
};

// The model takes the address of the texture set and the animations that of the model, so the
// declaration order has to stay. The vectors come after the model and are therefore destroyed
// before it.
struct DavurAssets {
    DavurAssets() {
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(
                std::make_unique<FullAnimation>(GROUP, &model, row.name, row.steps));
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i) {
            const auto index = static_cast<std::uint16_t>(i);
            // The pause still takes its place in the vector, as entry 13, so that positions and
            // action numbers agree. It has no animation to take a length from and gets a fixed one
            // instead.
            if (!ACTIONS[i]) {
                actions.push_back(std::make_unique<ActionState>(index, PAUSE_SECONDS));
                continue;
            }
            actions.push_back(std::make_unique<ActionState>(
                index, Animation(ACTIONS[i]), 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION));
        }
        for (const VoiceRow& row : VOICES)
            voices.push_back(
                std::make_unique<MonoSound>(GROUP, DIRECTORY, row.name, VolumeSlot{row.volume}));
    }
    const FullAnimation* Animation(const char* name) const {
        for (std::size_t i = 0; i < std::size(ANIMATIONS); ++i)
            if (std::strcmp(ANIMATIONS[i].name, name) == 0) return animations[i].get();
        Fatal("Davur has no animation ", name);
    }
    TextureSet textures{GROUP, (DeclareSharedAssets(), &SharedTexture("BO_OMETL"))};
    FullModel model{GROUP, "Davur", "bo_model", &textures};
    CapsuleProxy capsule{GROUP, 33.6f, 14.725f};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<MonoSound>> voices;
    SpacialSound throwSound{GROUP, DIRECTORY, "Bos_thrw01", VolumeSlot{28}};
};

DavurAssets& Assets() {
    static DavurAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Motive 2 and intent 4 take their length from the block.
MotiveState motives[] = {MotiveState(0, 0.5f), MotiveState(1, 5.0f), MotiveState(2, 0.0f),
                         MotiveState(3, 0.5f), MotiveState(4, 5.0f)};
// Position must equal the intent's number, here and in the motives, because the handlers index the
// tables by constant.
IntentState intents[] = {
    IntentState(0, 0.2f), IntentState(1, 0.2f), IntentState(2, 0.5f), IntentState(3, 0.2f),
    IntentState(4, 0.0f), IntentState(5, 0.2f), IntentState(6, 0.2f), IntentState(7, 0.5f),
};

// The idle choice every Davur shares.
IntegerEngine& IdleChoice() {
    // One engine for the whole program, with rolls from 0 to 6; the IDLING case gives them their
    // meaning.
    static IntegerEngine choice(0, 6, 0.0f, 0);
    return choice;
}

// An offset in his own frame; Spot turns it into a world position.
struct SpotOffset {
    float right, up, forward;
};
// Bug k of a throw uses row k, so there must be as many rows as the largest throw has bugs, which
// is three.
constexpr SpotOffset THROW_SPOTS[] = {
    {16.5f, -7.0f, 58.0f}, {26.5f, -7.0f, 66.0f}, {10.0f, -7.0f, 74.0f}};
// By action 7 to 11.
constexpr SpotOffset MUZZLES[] = {{-10.3f, 52.0f, 10.4f},
                                  {-10.3f, 46.0f, 41.0f},
                                  {-10.3f, 23.0f, 66.0f},
                                  {-10.3f, 2.3f, 72.0f},
                                  {-10.3f, -14.3f, 70.0f}};
constexpr float VOLLEY_SPREAD = 6.0f;
constexpr float VOLLEY_LEAD = 0.7f;
// Added along the world's y axis to his position when Pinged works out the hero's direction.
constexpr float EYE_HEIGHT = 32.0f;

float Now() {
    return gameClock.Seconds();
}

MonoSound& VoiceAt(std::size_t index) {
    return *Assets().voices[index];
}

// The newest Vudade's previous motive is 2: crawled away, or made gone by the cheat.
bool IsGone(const Thing& vudade) {
    return vudade.States()->PreviousMotive().type == 2;
}

} // namespace

void LoadDavurParameters() {
    LoadControlFile("davur", &davurParameters, sizeof davurParameters);
    // Motive and intent get the same length, so the crying intent fills its motive. Both entries
    // are replaced whole, which is why the two tables are not const.
    motives[Davur::CRY] = MotiveState(Davur::CRY, davurParameters.cryingSeconds);
    intents[Davur::CRYING] = IntentState(Davur::CRYING, davurParameters.cryingSeconds);
}

const MotiveState& Davur::MotiveDefinition(std::int32_t index) {
    return StateAt(motives, index, "no Davur motive");
}

const IntentState& Davur::IntentDefinition(std::int32_t index) {
    return StateAt(intents, index, "no Davur intent");
}

const ActionState& Davur::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no Davur action");
}

MonoSound& Davur::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(VOICES); ++i)
        if (std::strcmp(VOICES[i].name, name) == 0) return VoiceAt(i);
    Fatal("Davur has no voice ", name);
}

Davur::Davur(const Position& where, const Orientation& facing)
    : throwTrigger1(davurParameters.throwPeriod1, davurParameters.throwCount1, 0.0f),
      throwTrigger2(davurParameters.throwPeriod2, davurParameters.throwCount2, 0.0f),
      throwTrigger3(davurParameters.throwPeriod3, davurParameters.throwCount3, 0.0f) {
    DavurAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.capsule);
    Place(where, facing);
    SetMass(davurParameters.mass);
    SetMotionLocks(11);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    // BumpHandler ignores pings; his reaction to them comes through the DAVUR_PINGED letter.
    DeclareCollisionClass(PING_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), 50.0f), this);
    SetItemClass(DAVUR_CLASS_ID, HandlerFlagsOf<Davur>());
    EndConstruction();
}

Davur::~Davur() = default;

Position Davur::Spot(float right, float up, float forward) const {
    // The order changes here: RelativePosition wants forward, up, right, while the offset tables
    // hold right, up, forward.
    return RelativePosition(forward, up, right);
}

void Davur::ClearPendingThrows() {
    throwPending1 = throwPending2 = throwPending3 = false;
}

// Does nothing while the heading is within limit, in radians. The limits passed in (0.4 for the
// hero, 0.2 for the Vudade) are tighter than the angles at which MotiveSpawnHandler lets him shoot
// (0.6) or throw (0.35), so a finished turn passes that test. Widening a limit past its partner
// could leave him neither turning nor acting.
void Davur::TurnTo(const Thing& thing, float limit) {
    const Direction heading = HeadingTo(&thing);
    if (AngleBetween(orientation.forward, heading) > limit)
        SpinToOrientation(Orientation(heading), davurParameters.turnSpeed,
                          davurParameters.turnFactor, davurParameters.turnLookahead, 0.25f);
}

// The order of the tests is the priority. A rest follows every DEAL_WITH_VUDADE, even with more
// throws waiting, then a ping beats a pending throw. CRY is not chosen here; it comes only from a
// letter.
GLOBAL_SPAWN_HANDLER(Davur) {
    Thing* vudade = NewestVudade();
    if (states.PreviousMotive().type == DEAL_WITH_VUDADE) {
        states.NewMotive(motives[REST]);
    } else if (pinged) {
        states.NewMotive(motives[DISTRACTED]);
    } else if (!throwPending1 && !throwPending2 && !throwPending3) {
        states.NewMotive(motives[IDLE]);
    } else if (!vudade) {
        states.NewMotive(motives[IDLE]);
    } else if (IsGone(*vudade)) {
        // The tick sets no new flags once the Vudade is gone, so dropping the old ones settles him
        // into idling.
        ClearPendingThrows();
        states.NewMotive(motives[IDLE]);
    } else {
        states.NewMotive(motives[DEAL_WITH_VUDADE]);
    }
}

MOTIVE_SPAWN_HANDLER(Davur) {
    CharacterStates& states = *States();
    switch (motive.type) {
    case DEAL_WITH_VUDADE: {
        Thing* vudade = NewestVudade();
        if (!vudade) break;
        // About 20 degrees to either side counts as facing.
        const bool facing = AngleBetween(orientation.forward, HeadingTo(vudade)) < 0.35f;
        states.NewIntent(intents[facing ? THROW : TURN_TO_VUDADE]);
        break;
    }
    case DISTRACTED: {
        Thing* hero = NewestTolvek();
        if (!hero) break;
        if (AngleBetween(orientation.forward, HeadingTo(hero)) < 0.6f)
            states.NewIntent(intents[SHOOT]);
        else
            states.NewIntent(intents[motive.children == 0 ? STARTLE : TURN_TO_HERO]);
        break;
    }
    case CRY:
        // Also disarms a throw already under way: its letter may still arrive, but Throw then
        // finds no flag and returns.
        ClearPendingThrows();
        states.NewIntent(intents[CRYING]);
        break;
    case IDLE:
        // The trigger is asked before the sound, so it is polled each time an idle intent is
        // chosen, even while a voice is still playing.
        states.NewIntent(
            intents[talkTrigger.IsTriggered() && !IsSoundPlaying() ? TALKING : IDLING]);
        break;
    case REST:
        states.NewIntent(intents[IDLING]);
        break;
    default:
        break;
    }
}

INTENT_TICK_HANDLER(Davur) {
    (void)intent;
    (void)parent;
    Thing* vudade = NewestVudade();
    const float now = Now();
    // A lastThrowTime of zero means he has not thrown yet, so the first throw need not wait. After
    // a throw at 20 s with a throwPause of 3, the triggers are not asked again until the clock
    // passes 23 s.
    if (vudade && !IsGone(*vudade) &&
        (lastThrowTime == 0.0f || lastThrowTime + davurParameters.throwPause < now)) {
        // At most one flag is set per tick, and a later trigger is not even asked when an earlier
        // one fires.
        if (throwTrigger1.IsTriggered())
            throwPending1 = true;
        else if (throwTrigger2.IsTriggered())
            throwPending2 = true;
        else if (throwTrigger3.IsTriggered())
            throwPending3 = true;
    }
    // Each accepted ping renews pingTime, so the distraction lasts until pingSeconds after the
    // latest one.
    if (now > pingTime + davurParameters.pingSeconds) pinged = false;
}

INTENT_SPAWN_HANDLER(Davur) {
    (void)parent;
    CharacterStates& states = *States();
    auto act = [&](std::int32_t action) { states.NewAction(ActionDefinition(action)); };
    auto say = [&](MonoSound& voice) { PlaySound(voice, false, 1.0f); };
    switch (intent.type) {
    case TURN_TO_HERO:
        act(ROTATE_TO_HERO);
        break;
    case TURN_TO_VUDADE:
        act(ROTATE_TO_VUDADE);
        break;
    case THROW:
        act(THROW_ACTION);
        break;
    case SHOOT: {
        Thing* hero = NewestTolvek();
        if (!hero) break;
        // The angle is measured from straight up, 0 to pi, and cut into five bands of 36 degrees,
        // from GUN05 for a hero high above to GUN01 for one far below. A hero on the level is at
        // 90 degrees: not under 72 but under 108, so k is 3 and the pose is 7 + 3 - 1 = 9, Gun03.
        // Angles of 144 degrees or more pass no test and keep GUN01.
        const float a = AngleBetween(UP, DirectionTo(hero));
        const float u = 0.2f * std::numbers::pi_v<float>;
        std::int32_t pose = GUN01;
        for (std::int32_t k = 1; k <= 4; ++k)
            if (a < static_cast<float>(k) * u) {
                pose = GUN05 + k - 1;
                break;
            }
        act(pose);
        break;
    }
    case CRYING:
        // A firing while he cries is lost.
        (void)throwTrigger1.IsTriggered();
        (void)throwTrigger2.IsTriggered();
        (void)throwTrigger3.IsTriggered();
        act(CRYING_ACTION);
        say(Voice("Bov_cry01"));
        break;
    case STARTLE:
        act(STARTLED);
        say(VoiceAt(static_cast<std::size_t>(talkVoice.Value())));
        break;
    case IDLING: {
        // A roll of 1 juggles whenever a Vudade exists. Once the Vudade is gone, 2 to 6 turn him
        // to the hero. While it is still about, 2 is a head turn, and 0 and 3 to 6 are a pause,
        // unless the last action was a pause or the motive has no children yet; then he turns his
        // head instead. Pauses therefore never follow one another directly.
        const std::int32_t v = IdleChoice().Value();
        Thing* vudade = NewestVudade();
        if (!vudade)
            act(HEAD_TURN);
        else if (v == 1)
            act(JUGGLE);
        else if (v != 0 && IsGone(*vudade))
            act(ROTATE_TO_HERO);
        else if (v != 2 && states.PreviousAction().type != PAUSE &&
                 states.PreviousMotive().children > 0)
            act(PAUSE);
        else
            act(HEAD_TURN);
        break;
    }
    case TALKING:
        // A TALKING intent that is still set means the line has already begun: he repeats the
        // talking animation while it can be heard and ends the intent once it is silent. Otherwise
        // a new line starts. This fits the intent to voices of different lengths.
        if (states.PreviousIntent().type == TALKING && states.PreviousIntent().IsSet()) {
            if (IsSoundPlaying())
                act(TALK);
            else
                states.EndIntent();
        } else {
            act(TALK);
            say(VoiceAt(static_cast<std::size_t>(talkVoice.Value())));
        }
        break;
    default:
        break;
    }
}

// A gun pose's volley letter is the pose's own number.
static_assert(DAVUR_VOLLEY_GUN05 == Davur::GUN05 && DAVUR_VOLLEY_GUN01 == Davur::GUN01);

// Only posts the letter; MailHandler does the work. A volley is sent under the action's own
// number, so the gun actions must stay consecutive, 7 to 11, and equal to their letter codes.
ACTION_BEGIN_HANDLER(Davur) {
    (void)parent;
    if (action.type == THROW_ACTION) {
        StateArgs args;
        args.classId = DAVUR_CLASS_ID;
        SendMail(this, DAVUR_THROW, args, 0.6f);
    } else if (action.type >= GUN05 && action.type <= GUN01) {
        SendMail(this, action.type, StateArgs(), 0.6f);
    }
}

ACTION_FORCE_HANDLER(Davur) {
    (void)parent;
    Thing* hero = NewestTolvek();
    if (!hero) return;
    if (action.type == ROTATE_TO_HERO || action.type == STARTLED) {
        TurnTo(*hero, 0.4f);
    } else if (action.type == ROTATE_TO_VUDADE) {
        if (Thing* vudade = NewestVudade()) TurnTo(*vudade, 0.2f);
    }
}

BUMP_HANDLER(Davur) {
    if (bump.otherClass != TOLVEK_SPIT_CLASS_ID) return;
    // Only the action is replaced, so the intent and motive he was in carry on.
    states.ZapAction(ActionDefinition(TALK));
    PlaySound(Voice("Bov_shot01"), false, 1.0f);
}

// Needs a hero, which MailHandler has checked, and a letter from GUN05 to GUN01, since it indexes
// MUZZLES: the letter for Gun03, 9, gives row 2.
void Davur::Volley(std::int32_t letter) {
    Thing* hero = NewestTolvek();
    const SpotOffset& s = MUZZLES[letter - GUN05];
    const Position m = Spot(s.right, s.up, s.forward);
    // Four points in a cross around the muzzle, 6 units away on each side.
    const Position points[] = {
        Spot(s.right, s.up - VOLLEY_SPREAD, s.forward),
        Spot(s.right, s.up + VOLLEY_SPREAD, s.forward),
        Spot(s.right - VOLLEY_SPREAD, s.up, s.forward),
        Spot(s.right + VOLLEY_SPREAD, s.up, s.forward),
    };
    MovingThing* moving = hero->AsMovingThing();
    // Aims ahead of a moving hero; one that is not a MovingThing is aimed at where it stands.
    const Position ahead = moving ? moving->PredictPosition(VOLLEY_LEAD) : hero->GetPosition();
    // Worked out once from the muzzle's centre and used for all six beams, so they fly parallel
    // instead of meeting at the target.
    const Orientation aim{Direction(ahead - m)};
    new LaserBeam(m, aim, 400.0f);
    new LaserBeam(m, aim, 300.0f);
    for (const Position& p : points)
        new LaserBeam(p, aim, 350.0f);
    PlaySound(Voice("Bos_laser"), false, 1.0f);
}

void Davur::Throw() {
    // The number of the lowest pending flag is also the number of bugs. Only that flag is cleared:
    // with 1 and 3 both pending he throws one bug now, and flag 3 brings him back for three more
    // after his rest. Zero happens when crying cleared the flags before the letter came.
    int count = throwPending1 ? 1 : throwPending2 ? 2 : throwPending3 ? 3 : 0;
    if (count == 0) return;
    const float speeds[] = {davurParameters.throwSpeed1, davurParameters.throwSpeed2,
                            davurParameters.throwSpeed3};
    for (int k = 0; k < count; ++k) {
        // Bug k has its own starting spot and its own speed, but all of them leave along his
        // forward direction.
        const SpotOffset& s = THROW_SPOTS[k];
        new IntermediateBuckyBug(Spot(s.right, s.up, s.forward), orientation,
                                 orientation.forward * speeds[k]);
    }
    (count == 1 ? throwPending1 : count == 2 ? throwPending2 : throwPending3) = false;
    // Starts the throwPause that IntentTickHandler waits out before it polls the triggers again.
    lastThrowTime = Now();
    PlaySpacialSound(Assets().throwSound, false, 1.0f);
}

// Counts only when a Vudade exists and its signal 1 tests true. While that Vudade is not gone, the
// hero must also be within the letter's angle of his forward direction, seen from eye height; once
// it is gone, any direction will do.
void Davur::Pinged(const MailInfo& letter) {
    Thing* vudade = NewestVudade();
    if (!vudade || !vudade->TestSignal(1)) return;
    if (!IsGone(*vudade)) {
        Thing* hero = NewestTolvek();
        const Position eye = position + Vector(0.0f, EYE_HEIGHT, 0.0f);
        // The payload carries the bits of a float, not a rounded number, so the sender must pack
        // it the same way.
        const float angle = std::bit_cast<float>(letter.payload.value);
        // Written as a negated "less than" so that an angle that is not a number is turned down
        // too.
        if (!(AngleBetween(orientation.forward, Direction(hero->GetPosition() - eye)) < angle))
            return;
    }
    pinged = true;
    pingTime = Now();
    const std::int32_t previous = States()->PreviousMotive().type;
    // Ending the motive lets the global handler see the flag and choose DISTRACTED at once. Crying
    // is left to run its course, and an existing distraction is merely prolonged by the new
    // pingTime.
    if (previous != DISTRACTED && previous != CRY && States()->GetMotive().IsSet())
        States()->EndMotive();
}

MAIL_HANDLER(Davur) {
    // Drops every letter when there is no hero. Volley and Pinged use the hero without a test of
    // their own, so this check has to stay in front of them.
    if (!NewestTolvek()) return;
    switch (letter.code) {
    case VILLAIN_ZAPPED:
    case DAVUR_DISTRACTED:
    case DAVUR_CHEAT_DISTRACT:
        states.ZapMotive(motives[CRY]);
        break;
    case DAVUR_VOLLEY_GUN05:
    case DAVUR_VOLLEY_GUN04:
    case DAVUR_VOLLEY_GUN03:
    case DAVUR_VOLLEY_GUN02:
    case DAVUR_VOLLEY_GUN01:
        Volley(letter.code);
        break;
    case DAVUR_THROW:
        Throw();
        break;
    case DAVUR_PINGED:
        Pinged(letter);
        break;
    default:
        break;
    }
}
