/*
 * Drives a captive from idling through punches or gas to freedom or death. Letters lead to Punched
 * and Gassed, which change the counters and zap the motive or intent; the spawn handlers then
 * carry the chosen path on, using the counts of children and actions to tell which step is next.
 * Animations, actions and voices are shared and built once, while health, punches and triggers
 * belong to each character. The parameter block must be loaded before one is built, since the
 * constructor takes health, periods and a radius from it.
 */
#include "characters/Vudade.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/BSPProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/BooleanEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/BuckyBug.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/things/MovingThing.h"

#include <cstring>
#include <memory>
#include <vector>

VudadeParameters vudadeParameters{};

namespace {

constexpr int GROUP = 14;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};
// The enum below indexes the list built from these rows, so both must keep the same order.
constexpr AnimationRow ANIMATIONS[] = {
    {"Turn", 11},      {"Crawl", 27},     {"Talk", 8},  {"Bumped", 18},
    {"ShufleSid", 16}, {"ShufleBck", 10}, {"Stand", 2},
};
enum : std::size_t {
    TURN_ANIM,
    CRAWL_ANIM,
    TALK_ANIM,
    BUMPED_ANIM,
    SIDE_ANIM,
    BACK_ANIM,
    STAND_ANIM
};

// By action index: the animation (none for the last) and its time scale.
struct ActionRow {
    int animation;
    float scale;
};
// Rows follow the action constants of the class. GASSED (3) and DYING_BUMPED (6) share the Bumped
// animation yet stay separate states, and the -1 belongs to NONE (8).
constexpr ActionRow ACTIONS[] = {
    {STAND_ANIM, 1.0f},  {SIDE_ANIM, 1.0f},  {BACK_ANIM, 1.0f},
    {BUMPED_ANIM, 1.0f}, {TALK_ANIM, 10.0f}, {CRAWL_ANIM, 1.0f},
    {BUMPED_ANIM, 1.0f}, {TURN_ANIM, 1.0f},  {-1, 1.0f},
};

constexpr const char* VOICES[] = {
    "Alv_pnch01", "Alv_pnch02", "Alv_pnch03", "Alv_hurt01", "Alv_hurt02", "Alv_hurt03",
    "Alv_hurt04", "Alv_help01", "Alv_help02", "Alv_help03", "Alv_help04", "Alv_help05",
};
// The voices fall into three runs: 0 to 2 for punches, 3 to 6 for hurts, 7 to 11 for calls. The
// pickers add 0 to 3 or 0 to 4 to these starts, so a voice inserted in the middle means changing
// the starts and ranges too.
constexpr std::size_t FIRST_HURT = 3;
constexpr std::size_t FIRST_HELP = 7;

struct VudadeAssets {
    VudadeAssets() {
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(
                std::make_unique<FullAnimation>(GROUP, &model, row.name, row.steps));
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i) {
            const auto index = static_cast<std::uint16_t>(i);
            // The missing animation has to be caught before the cast to size_t below, which would
            // turn -1 into a huge index.
            if (ACTIONS[i].animation < 0) {
                actions.push_back(std::make_unique<ActionState>(index, 0.0f));
                continue;
            }
            actions.push_back(std::make_unique<ActionState>(
                index, animations[static_cast<std::size_t>(ACTIONS[i].animation)].get(),
                ACTIONS[i].scale, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION));
        }
        for (const char* name : VOICES)
            voices.push_back(std::make_unique<MonoSound>(GROUP, "Vudade", name, VolumeSlot{0}));
    }
    FullModel model{GROUP, "Vudade", "al_model"};
    BSPProxy proxy{GROUP, "vudade", "AL_PROXY"};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<MonoSound>> voices;
};

VudadeAssets& Assets() {
    static VudadeAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVES[] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f), MotiveState(2, 0.0f)};
const IntentState INTENTS[] = {
    IntentState(0, 2.0f), IntentState(1, 1.0f), IntentState(2, 5.0f),
    IntentState(3, 0.0f), IntentState(4, 0.0f), IntentState(5, 0.0f),
};

MonoSound& VoiceAt(std::size_t index) {
    return *Assets().voices[index];
}

// Made on first use and shared by all characters of this class, unlike the voice pickers, which
// each one owns.
BooleanEngine& Coin() {
    static BooleanEngine coin(0.0f, 0);
    return coin;
}

} // namespace

void LoadVudadeParameters() {
    LoadControlFile("vudade", &vudadeParameters, sizeof vudadeParameters);
}

const MotiveState& Vudade::MotiveDefinition(std::int32_t index) {
    return StateAt(MOTIVES, index, "no Vudade motive");
}

const IntentState& Vudade::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "no Vudade intent");
}

const ActionState& Vudade::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no Vudade action");
}

MonoSound& Vudade::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(VOICES); ++i)
        if (std::strcmp(VOICES[i], name) == 0) return VoiceAt(i);
    Fatal("Vudade has no voice ", name);
}

Vudade::Vudade(const Position& where, const Orientation& facing)
    : health(vudadeParameters.healthMax, vudadeParameters.healthMax),
      helpTrigger(vudadeParameters.helpPeriod, 1, 0.0f),
      shuffleTrigger(vudadeParameters.shufflePeriod, 1, 0.0f) {
    VudadeAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.proxy);
    Place(where, facing);
    DeclareCollisionClass(INTERMEDIATE_BUCKY_BUG_CLASS_ID, 0, true);
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), vudadeParameters.doMeRadius), this);
    States()->NewMotive(MOTIVES[CAPTIVE]);
    SetItemClass(VUDADE_CLASS_ID, HandlerFlagsOf<Vudade>());
    EndConstruction();
}

Vudade::~Vudade() = default;

// Both tests are needed: dying is entered by zapping the intent alone, so the motive by itself
// would still say CAPTIVE.
bool Vudade::Captive() const {
    return States()->PreviousMotive().type == CAPTIVE && States()->PreviousIntent().type != DYING;
}

// Supplies the motive that follows once FREED has ended itself, so he does not fall back into
// captivity.
GLOBAL_SPAWN_HANDLER(Vudade) {
    states.NewMotive(MOTIVES[GONE]);
}

MOTIVE_SPAWN_HANDLER(Vudade) {
    CharacterStates& states = *States();
    switch (motive.type) {
    case CAPTIVE:
        states.NewIntent(INTENTS[helpTrigger.IsTriggered() ? CALL_FOR_HELP : IDLE]);
        break;
    // The count of intents already spawned serves as the step number: 0 gives THANK, 1 gives
    // CRAWL_OUT, and anything higher ends the motive.
    case FREED:
        if (motive.children == 0)
            states.NewIntent(INTENTS[THANK]);
        else if (motive.children == 1)
            states.NewIntent(INTENTS[CRAWL_OUT]);
        else
            states.EndMotive();
        break;
    case GONE:
        SetSubframeVisibility(1, false);
        states.NewIntent(INTENTS[STILL]);
        break;
    default:
        break;
    }
}

INTENT_SPAWN_HANDLER(Vudade) {
    (void)parent;
    CharacterStates& states = *States();
    switch (intent.type) {
    case IDLE:
        if (shuffleTrigger.IsTriggered())
            states.NewAction(ActionDefinition(Coin().Value() ? SHUFFLE_SIDE : SHUFFLE_BACK));
        else
            states.NewAction(ActionDefinition(STAND));
        break;
    case CALL_FOR_HELP: {
        Thing* hero = NewestTolvek();
        // With no hero, or one out of range, neither a voice nor an action is started.
        if (hero && IsInRange(vudadeParameters.helpRange, hero)) {
            PlaySound(VoiceAt(FIRST_HELP + static_cast<std::size_t>(helpVoice.Value())), false,
                      1.0f);
            states.NewAction(ActionDefinition(TALK));
        }
        break;
    }
    case THANK:
        states.NewAction(ActionDefinition(TALK));
        break;
    case CRAWL_OUT:
        // Works by steps as FREED does: turn at 0, crawl at 1, and the news of his freedom only
        // after both have been spawned.
        if (intent.actions == 0) {
            states.NewAction(ActionDefinition(TURN));
        } else if (intent.actions == 1) {
            states.NewAction(ActionDefinition(CRAWL));
        } else {
            if (Thing* director = NewestDirector())
                director->SendMail(this, DIRECTOR_VUDADE_FREED, StateArgs(), 0.0f);
            states.RaiseSignal(0, StateArgs());
            doMe.reset();
            // This step starts no action, so the intent has to end itself; left running, it could
            // come back here and send the letter again.
            states.EndIntent();
        }
        break;
    case DYING:
        states.NewAction(ActionDefinition(DYING_BUMPED));
        if (Thing* director = NewestDirector())
            director->SendMail(this, DIRECTOR_LOST_TO_VUDADE, StateArgs(), 0.0f);
        // This branch may run repeatedly, and resetting an already empty unique_ptr does nothing.
        doMe.reset();
        break;
    case STILL:
        states.NewAction(ActionDefinition(NONE));
        break;
    default:
        FatalError("Unhandled intent in Vudade");
    }
}

// Counts a punch from far enough away and picks the voice by how many are left. With punchesToFree
// at 3, the first plays Alv_pnch01, the second Alv_pnch02 (2 + 1 equals 3), and the third plays
// Alv_pnch03 and frees him.
void Vudade::Punched() {
    Thing* hero = NewestTolvek();
    if (!hero || !Captive()) return;
    // A punch from too near only hurts: it is not counted, raises no signal and does not move the
    // hero.
    if (IsInRange(vudadeParameters.punchCloseRange, hero)) {
        PlaySound(VoiceAt(FIRST_HURT + static_cast<std::size_t>(hurtVoice.Value())), false, 1.0f);
        return;
    }
    ++punches;
    States()->RaiseSignal(1, StateArgs());
    // If there is no Davur the hero is not pushed, but the punch still counts.
    if (Thing* davur = NewestDavur()) {
        if (MovingThing* moving = hero->AsMovingThing())
            moving->PushToPosition(*davur, 350.0f, 6.0f, 1.0f, 10.0f);
    }
    const std::uint16_t toFree = vudadeParameters.punchesToFree;
    if (punches == toFree) {
        PlaySound(Voice("Alv_pnch03"), false, 1.0f);
        // Leaving CAPTIVE makes Captive() false, so later punch letters return early and the count
        // stops here.
        States()->ZapMotive(MOTIVES[FREED]);
    } else if (punches + 1 == toFree) {
        PlaySound(Voice("Alv_pnch02"), false, 1.0f);
    } else {
        PlaySound(Voice("Alv_pnch01"), false, 1.0f);
    }
}

void Vudade::Gassed(const MailInfo& letter) {
    // While the stored gasser is still valid, further gas letters are dropped, whoever sends them.
    if (!Captive() || gasser.IsValid()) return;
    // Damage is capped at the points left, so 30 points hit by 50 drop to 0 and not to -20; the
    // test for exactly zero below relies on that.
    health.points -= std::min<std::int32_t>(vudadeParameters.gasDamage, health.points);
    if (health.points == 0) {
        States()->ZapIntent(INTENTS[DYING]);
        return;
    }
    States()->ZapAction(ActionDefinition(GASSED));
    if (!IsSoundPlaying()) {
        gasser = letter.sender;
        PlaySound(VoiceAt(FIRST_HURT + static_cast<std::size_t>(gasVoice)), false, 1.0f);
        // Steps through the hurt voices in order and stays on the last: 0, 1, 2, 3, 3 gives
        // indices 3, 4, 5, 6, 6. Going past 3 would reach the calls for help.
        if (gasVoice < 3) ++gasVoice;
    }
}

MAIL_HANDLER(Vudade) {
    switch (letter.code) {
    case FIXED_BUG_PUNCHED:
        Punched();
        break;
    case FIXED_BUG_GASSED:
        Gassed(letter);
        break;
    case VUDADE_CHEAT_KILL:
        states.ZapIntent(INTENTS[DYING]);
        break;
    case VUDADE_CHEAT_FREE:
        // Goes straight to GONE, past the thanks and the crawl.
        states.ZapMotive(MOTIVES[GONE]);
        break;
    default:
        break;
    }
}
