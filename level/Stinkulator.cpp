/*
 * Drives a machine through two intents, unlit and lit, and three actions, idle, charge and
 * flicker. Each intent spawn first throws the glob of a finished charge, then asks the random
 * trigger for a new charge, and only then falls back to the intent's own action. Bumps cut in from
 * outside by zapping a charge or the lit intent. The spoken lines run apart from all this, on a
 * letter the machine mails itself. The fire on top is a separate object held by a smart pointer,
 * which a charge removes and a flicker restores.
 */
#include "level/Stinkulator.h"

#include "audio/sound/MonoSound.h"
#include "characters/Tolvek.h"
#include "data/collision/FixedProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Fire.h"
#include "effects/Glob.h"
#include "effects/NuclearExplosion.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "framework/time/FrameTiming.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "rooms/SharedAssets.h"
#include "world/groups/Letters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

StinkulatorParameters stinkulatorParameters{};

namespace {

constexpr int GROUP = 16;
constexpr const char* DIRECTORY = "Props";

struct StinkulatorAssets {
    TextureSet set{GROUP, &SharedTexture("ST_METAL")};
    SimpleModel model{GROUP, DIRECTORY, "STNKULATOR", &set};
    FixedProxy proxy{GROUP, DIRECTORY, "STNK_PROX"};
    // The order is fixed by GLOB_SOUNDS, BREW_LINES and LIT_LINES, the index where each kind
    // starts: a litLine of 1 plays entry 5 + 1 = 6, the last.
    MonoSound sounds[7] = {
        {GROUP, DIRECTORY, "STK_GLOB01", VolumeSlot{82}},
        {GROUP, DIRECTORY, "STK_GLOB02", VolumeSlot{83}},
        {GROUP, DIRECTORY, "STK_GLOB03", VolumeSlot{84}},
        {GROUP, DIRECTORY, "STK_STNKBRW01", VolumeSlot{78}},
        {GROUP, DIRECTORY, "STK_STNKBRW02", VolumeSlot{79}},
        {GROUP, DIRECTORY, "STK_STNKLIT01", VolumeSlot{80}},
        {GROUP, DIRECTORY, "STK_STNKLIT02", VolumeSlot{81}},
    };
};

StinkulatorAssets& Assets() {
    static StinkulatorAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

constexpr int GLOB_SOUNDS = 0;
constexpr int BREW_LINES = 3;
constexpr int LIT_LINES = 5;

const MotiveState MOTIVE(0, 0.0f);
// The 0.5 s of LIT is the time between puffs: when it runs out the motive spawns LIT again, and
// its beginning makes the next puff.
const IntentState INTENTS[2] = {IntentState(0, 0.0f), IntentState(1, 0.5f)};
// The draw handler repeats the 0.8 and 0.4 s as plain numbers to work out frames, so a length
// changed here must change there too.
const ActionState ACTIONS[3] = {ActionState(0, 1.0f), ActionState(1, 0.8f),
                                ActionState(2, 0.4f)};

// The charge's frames, four a 0.8 s, and the flicker's, three a 0.4 s.
constexpr unsigned CHARGE_VISUALS[4] = {2, 3, 4, 5};
constexpr unsigned FLICKER_VISUALS[3] = {0, 6, 7};

// An action ends at the first tick past its time: at exactly its time it shows its last frame.
template <std::size_t N>
void ShowOne(VisibleThing& thing, const unsigned (&visuals)[N], int shown) {
    // At t = 0.8 a charge works out frame 4, which is held to 3, the last entry. Without the limit
    // no index would match and every frame would be switched off.
    shown = std::min(shown, static_cast<int>(N) - 1);
    for (std::size_t i = 0; i < N; ++i)
        thing.SetVisual(visuals[i], static_cast<int>(i) == shown);
}

void Show(VisibleThing& thing, std::initializer_list<unsigned> visuals, bool on) {
    for (unsigned v : visuals)
        thing.SetVisual(v, on);
}

} // namespace

void LoadStinkulatorParameters() {
    LoadControlFile("stinkulator", &stinkulatorParameters, sizeof stinkulatorParameters);
}

SimpleModel& Stinkulator::Model() {
    return Assets().model;
}

const IntentState& Stinkulator::IntentDefinition(std::int32_t index) {
    return INTENTS[index];
}

MonoSound& Stinkulator::Sound(int index) {
    return Assets().sounds[index];
}

// The trigger takes its period from the parameter block, so the block must be loaded before a
// machine is made.
Stinkulator::Stinkulator(const Position& where, const Orientation& facing)
    : charge(stinkulatorParameters.chargePeriod, 1, 0.0f) {
    UseBaseModelAndProxy(Assets().model, Assets().proxy);
    Place(where, facing);
    // Worked out after Place, because the point depends on the placement. The nozzle and its
    // sphere are stored once and would not follow a later move.
    nozzle = Nozzle();
    lightSphere = SphereVolume(nozzle, stinkulatorParameters.lightRadius);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    States()->NewMotive(MOTIVE);
    SetItemClass(STINKULATOR_CLASS_ID, HandlerFlagsOf<Stinkulator>());
    EndConstruction();
}

Stinkulator::~Stinkulator() {
    PutOut();
}

Position Stinkulator::Nozzle() const {
    return RelativePosition(11.25f, 2.43f, -0.22f);
}

Position Stinkulator::FirePoint() const {
    return RelativePosition(10.08f, 8.43f, -0.22f);
}

Position Stinkulator::PuffPoint() const {
    return RelativePosition(0.0f, 12.93f, 0.0f);
}

void Stinkulator::Kindle() {
    // The smart pointer is tested, not a flag, so a fire that has gone by itself is replaced as
    // well.
    if (!fire.IsValid()) fire = new Fire(FirePoint(), 0.0f, NULLVECTOR);
}

void Stinkulator::PutOut() {
    if (fire.IsValid()) delete fire.Get();
    fire = nullptr;
}

MOTIVE_SPAWN_HANDLER(Stinkulator) {
    (void)motive;
    // Type -1 means that no intent has run yet, so the chain of lines is started once. After any
    // intent the motive spawns LIT.
    if (States()->PreviousIntent().type == -1) {
        States()->NewIntent(INTENTS[UNLIT]);
        // The first line; each line mails the next.
        SendMail(this, STINKULATOR_NEXT_LINE, StateArgs(), 0.0f);
    } else {
        States()->NewIntent(INTENTS[LIT]);
    }
}

INTENT_BEGIN_HANDLER(Stinkulator) {
    (void)parent;
    if (intent.type != LIT) return;
    // Turns whole degrees into radians for a point on a circle of radius 1 about PuffPoint: 90
    // gives an offset of about (0, 0, 1).
    const float a = static_cast<float>(puffAngle.Value()) * 2.0f * std::numbers::pi_v<float> / 360.0f;
    new NuclearExplosion(PuffPoint() + Vector(std::cos(a), 0.0f, std::sin(a)));
}

INTENT_SPAWN_HANDLER(Stinkulator) {
    (void)parent;
    // The glob is thrown when the next action is chosen, not when the charge begins, so it follows
    // the charge's frames.
    if (States()->PreviousAction().type == CHARGE) {
        // The count is taken before the new glob is made. With maxGlobs 4, a fifth is added to
        // four without a deletion; at five the oldest goes and the count returns to five.
        if (Glob::Instances().CountInScene() > stinkulatorParameters.maxGlobs)
            delete Glob::Of(Glob::Instances().HeadInScene());
        const Direction aim(Vector(GetOrientation().forward) + Vector(UP));
        new Glob(nozzle, aim * stinkulatorParameters.globSpeed);
    }
    // Asked before the intent is looked at, so a lit machine charges as an unlit one does.
    if (charge.IsTriggered()) {
        States()->NewAction(ACTIONS[CHARGE]);
        return;
    }
    switch (intent.type) {
    case UNLIT:
        States()->NewAction(ACTIONS[IDLE]);
        break;
    case LIT:
        Kindle();
        States()->NewAction(ACTIONS[FLICKER]);
        break;
    default:
        FatalError("Stinkulator has illegal Intent state");
    }
}

ACTION_BEGIN_HANDLER(Stinkulator) {
    (void)parent;
    switch (action.type) {
    case IDLE:
        Show(*this, {0, 1}, true);
        Show(*this, {2, 3, 4, 5, 6, 7}, false);
        break;
    case CHARGE:
        TheSoundOutput().PlayAtTick(Assets().sounds[GLOB_SOUNDS + globSound.Value()], 0, 1.0f);
        PutOut();
        // Visuals 2 to 5 are left to the draw handler, which shows one of them at a time.
        Show(*this, {0, 1, 6, 7}, false);
        break;
    case FLICKER:
        SetVisual(1, true);
        Show(*this, {2, 3, 4, 5}, false);
        break;
    default:
        FatalError("Stinkulator in illegal Action state");
    }
}

ACTION_DRAW_HANDLER(Stinkulator) {
    (void)parent;
    const float t = (gameClock - action.start).Seconds();
    switch (action.type) {
    case IDLE:
        break;
    case CHARGE:
        // Half a second in, 0.5 * 4 / 0.8 = 2.5 is cut to 2, which shows visual 4.
        ShowOne(*this, CHARGE_VISUALS, static_cast<int>(t * 4.0f / 0.8f));
        break;
    case FLICKER:
        ShowOne(*this, FLICKER_VISUALS, static_cast<int>(t * 3.0f / 0.4f));
        break;
    default:
        FatalError("Stinkulator in illegal Action state");
    }
}

MAIL_HANDLER(Stinkulator) {
    if (letter.code != STINKULATOR_NEXT_LINE) return;
    MonoSound* line = nullptr;
    // An intent must already be in place when the letter arrives, since type -1 would end in the
    // fatal default.
    switch (states.PreviousIntent().type) {
    case UNLIT:
        line = &Assets().sounds[BREW_LINES + brewLine.Value()];
        break;
    case LIT:
        line = &Assets().sounds[LIT_LINES + litLine.Value()];
        break;
    default:
        FatalError("Stinkulator has undefined Intent");
    }
    PlaySound(*line, false, 1.0f);
    // The next letter is due when this line ends, so lines don't overlap and a lit line waits for
    // the brewing line before it. A second letter in flight would start a second chain.
    SendMail(this, STINKULATOR_NEXT_LINE, StateArgs(), line->GetDuration());
}

BUMP_HANDLER(Stinkulator) {
    const bool charging = states.PreviousAction().type == CHARGE;
    if (bump.otherClass == TOLVEK_CLASS_ID) {
        // A hero gone since the contact is no one.
        if (!bump.other.IsValid()) return;
        const Smart<Tolvek> hero(bump.other);
        if (hero->HeroIntent() != Tolvek::CARRYING_LIT_MATCH) {
            // A charge under way is not restarted; otherwise a hero who stays in contact would
            // keep it from reaching its end and its glob.
            if (!charging) states.ZapAction(ACTIONS[CHARGE]);
            return;
        }
        // Lit once: the lighting touch of this tick and every later one are the same goal.
        const bool lit = states.PreviousIntent().type == LIT || states.GetIntent().type == LIT;
        if (lit || !lightSphere.IsPositionViolation(hero->GetPosition())) return;
        states.ZapIntent(INTENTS[LIT]);
        // Drops any fire still held before the pointer is overwritten, so two never burn on top.
        PutOut();
        fire = new Fire(FirePoint(), 0.0f, NULLVECTOR);
        if (Thing* director = NewestDirector()) {
            StateArgs goal;
            // The float travels as its raw bits in an integer field, and the receiver must turn it
            // back the same way. A plain conversion would make 2.5 into 2.
            goal.value = std::bit_cast<std::int32_t>(stinkulatorParameters.goalDelay);
            director->SendMail(this, DIRECTOR_STINKULATOR_LIT, goal, 0.0f);
        }
        return;
    }
    if (bump.otherClass == TOLVEK_SPIT_CLASS_ID && !charging) states.ZapAction(ACTIONS[CHARGE]);
}
