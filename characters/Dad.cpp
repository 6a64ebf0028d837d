/*
 * Runs a character as layers of motive, intent and action, each chosen in a spawn handler and
 * played from one shared set of assets built on first use. The motive handler picks an intent, and
 * the intent handler picks an action, a sound or both. Sequences of several steps hold no counter
 * of their own: they read the previous action to learn which step comes next. Bumps and letters
 * break in by zapping an intent or a motive. The parameter block has to be loaded before a Dad is
 * constructed, because the constructor sets up his triggers from it.
 */
#include "characters/Dad.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/BSPProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/BugShield.h"
#include "effects/Mortar.h"
#include "effects/RoboSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "robobugs/BuckyBug.h"
#include "rooms/SharedAssets.h"
#include "world/groups/Letters.h"

#include <cstring>
#include <memory>
#include <vector>

// All zeros until LoadDadParameters fills it. The periods are read in the constructor, the mortar
// offsets at each launch.
DadParameters dadParameters{};

namespace {

constexpr int GROUP = 13;
constexpr const char* DIRECTORY = "Dad";

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};
// The order here is free, since actions find their animation by name; only the match between row i
// and animations[i] counts.
constexpr AnimationRow ANIMATIONS[] = {
    {"Awake", 11},     {"StchTummy", 20}, {"StchEar", 23}, {"StchArmpt", 22}, {"RollHead", 12},
    {"HitSwtch2", 11}, {"HitSwtch1", 8},  {"Snore", 10},   {"Stand", 2},      {"AwakeTalk", 16},
};

struct ActionRow {
    const char* animation;
    float scale;
};
// A row's position is its action number, so the order must follow the constants in the class: row
// 6, Snore, is SNORE_ACTION.
constexpr ActionRow ACTIONS[] = {
    {"HitSwtch1", 1.0f}, {"HitSwtch2", 1.0f}, {"RollHead", 1.0f}, {"StchArmpt", 1.0f},
    {"StchEar", 1.0f},   {"StchTummy", 1.0f}, {"Snore", 7.0f},    {"Awake", 1.0f},
    {"Stand", 1.0f},     {"AwakeTalk", 1.0f},
};

struct VoiceRow {
    const char* name;
    int volume;
};
// The order matters, because rows are also picked by number: 0 to 3 are talk, 4 to 11 freak, 12 to
// 14 the sleep noises. A row inserted in front of these shifts FIRST_FREAK and SLEEP_SOUNDS; the
// last two are found by name.
constexpr VoiceRow VOICES[] = {
    {"dav_vietnam01", 46}, {"dav_vietnam02", 46}, {"dav_vietnam03", 46}, {"dav_vietnam04", 46},
    {"dav_freak01", 46},   {"dav_freak02", 46},   {"dav_freak03", 46},   {"dav_freak04", 46},
    {"dav_freak05", 46},   {"dav_freak06", 46},   {"dav_freak07", 46},   {"dav_freak08", 46},
    {"das_fart01", 45},    {"dav_blch01", 44},    {"dav_slep01", 43},    {"Das_flak01", 47},
    {"das_swch01", 42},
};
constexpr std::size_t FIRST_TALK = 0;
constexpr std::size_t FIRST_FREAK = 4;
// sleepSounds: dav_slep01, dav_blch01, das_fart01.
constexpr std::size_t SLEEP_SOUNDS[] = {14, 13, 12};
// Action numbers, indexed by scratchChoice's roll of 0 to 3: a roll of 3 gives action 5,
// StchTummy.
constexpr std::int32_t SCRATCH_ACTIONS[] = {2, 3, 4, 5};

// Members are initialised in the order they are declared, and each takes the address of an earlier
// one: image, texture, texture set, model. Destruction runs backwards, so the actions go before
// the animations they were given, and those before the model. Keep this order when adding members.
struct DadAssets {
    DadAssets() {
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(
                std::make_unique<FullAnimation>(GROUP, &model, row.name, row.steps));
        // Must follow the animation loop, because Animation() reads the vector that loop fills.
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i)
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i), Animation(ACTIONS[i].animation), ACTIONS[i].scale,
                PLAY_FORWARD, 1, DURATION_FROM_ANIMATION));
        for (const VoiceRow& row : VOICES)
            voices.push_back(
                std::make_unique<MonoSound>(GROUP, DIRECTORY, row.name, VolumeSlot{row.volume}));
    }
    const FullAnimation* Animation(const char* name) const {
        for (std::size_t i = 0; i < std::size(ANIMATIONS); ++i)
            if (std::strcmp(ANIMATIONS[i].name, name) == 0) return animations[i].get();
        Fatal("Dad has no animation ", name);
    }
    RenderImage weaveImage{GROUP, DIRECTORY, "DA_WEAVE", 8, 8, 8, 1};
    Texture weave{GROUP, "DA_WEAVE", &weaveImage, 1.0f, 0, 0};
    // The comma expression makes sure the shared assets are declared before the first lookup. A
    // braced list is evaluated left to right, so the second shared texture is also looked up after
    // that.
    TextureSet textures{GROUP, (DeclareSharedAssets(), &SharedTexture("DA_REMOT")), &weave,
                        &SharedTexture("LR_VGRD2")};
    FullModel model{GROUP, DIRECTORY, "da_model", &textures};
    BSPProxy proxy{GROUP, DIRECTORY, "da_proxy"};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<MonoSound>> voices;
};

DadAssets& Assets() {
    static DadAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// In both tables the position equals the number given to the state, as the handlers index them by
// the motive and intent constants.
const MotiveState MOTIVES[] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f)};
const IntentState INTENTS[] = {
    IntentState(0, 0.1f), IntentState(1, 2.1f), IntentState(2, 5.0f),
    IntentState(3, 1.0f), IntentState(4, 1.0f), IntentState(5, 0.1f),
};

MonoSound& VoiceAt(std::size_t index) {
    return *Assets().voices[index];
}

// Counts shields anywhere in the scene, whoever raised them.
bool ShieldStands() {
    return BugShield::Instances().CountInScene() > 0;
}

// The constructor declares collisions with whole groups of classes; this narrows them down to the
// ones he reacts to.
bool Startles(const ClassID& c) {
    return c == TOLVEK_SPIT_CLASS_ID || c == TOLVEK_CLASS_ID || c == ROBO_SPIT_CLASS_ID ||
           c == EASY_BUCKY_BUG_CLASS_ID;
}

} // namespace

void LoadDadParameters() {
    LoadControlFile("dad", &dadParameters, sizeof dadParameters);
}

const MotiveState& Dad::MotiveDefinition(std::int32_t index) {
    return StateAt(MOTIVES, index, "no Dad motive");
}

const IntentState& Dad::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "no Dad intent");
}

const ActionState& Dad::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no Dad action");
}

// The comparison is exact, including case: "Das_flak01" has a capital where "das_swch01" has none.
MonoSound& Dad::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(VOICES); ++i)
        if (std::strcmp(VOICES[i].name, name) == 0) return VoiceAt(i);
    Fatal("Dad has no voice ", name);
}

Thing* Dad::NewestShieldButton() {
    if (!Scene::Current()) return nullptr;
    Thing* newest = nullptr;
    // Keeps the last match rather than stopping at the first, so "newest" rests on the list
    // running from oldest to newest.
    for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
        if (std::strcmp(t->ItemClass().Name(), "ShieldButton") == 0) newest = t;
    return newest;
}

Dad::Dad(const Position& where, const Orientation& facing)
    : snoreTrigger(dadParameters.snorePeriod, 1, 0.0f),
      talkTrigger(dadParameters.talkPeriod, 1, 0.0f),
      mortarTrigger(dadParameters.mortarPeriod, 3, 0.0f) {
    DadAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.proxy);
    Place(where, facing);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, true);
    // He has no global spawn handler, so his motive is set only here and by the two letters in
    // MailHandler.
    States()->NewMotive(MOTIVES[ASLEEP]);
    SetItemClass(DAD_CLASS_ID, HandlerFlagsOf<Dad>());
    EndConstruction();
}

Position Dad::MortarLaunchPoint() const {
    // RelativePosition takes forward, up, right, the reverse of the order of the fields in the
    // parameter block.
    return RelativePosition(dadParameters.mortarForward, dadParameters.mortarUp,
                            dadParameters.mortarRight);
}

MOTIVE_SPAWN_HANDLER(Dad) {
    CharacterStates& states = *States();
    if (motive.type == ASLEEP) {
        states.NewIntent(INTENTS[snoreTrigger.IsTriggered() ? SNORE : SCRATCH]);
    } else if (motive.type == AWAKE) {
        // No children yet means this motive has just begun, so WAKE_UP comes once, ahead of any
        // mortar or talk.
        if (motive.children == 0)
            states.NewIntent(INTENTS[WAKE_UP]);
        else
            states.NewIntent(INTENTS[mortarTrigger.IsTriggered() ? MORTAR : TALK]);
    }
}

// Plays one step per call and relies on being called again within the same intent. From a sleeping
// action such as 6 the calls give 7 (Awake), 0 (HitSwtch1), then 1 (HitSwtch2) with the shield.
// The shield is tested first because after action 1 the last branch would otherwise start the
// sequence over.
void Dad::Startled(std::int32_t lastAction) {
    CharacterStates& states = *States();
    if (ShieldStands()) {
        states.NewAction(ActionDefinition(SNORE_ACTION));
        if (snoreTrigger.IsTriggered())
            PlaySound(VoiceAt(SLEEP_SOUNDS[static_cast<std::size_t>(sleepSound.Value())]), false,
                      1.0f);
    } else if (lastAction == HIT_SWITCH1) {
        states.NewAction(ActionDefinition(HIT_SWITCH2));
        // No pointer is kept; later calls learn of the shield through ShieldStands.
        new BugShield(position);
        if (Thing* button = NewestShieldButton())
            button->SendMail(this, SHIELD_BUTTON_ARM, StateArgs(), 0.0f);
        for (auto* b = EasyBuckyBug::Instances().HeadInScene(); b;
             b = EasyBuckyBug::InstanceList::Next(b))
            EasyBuckyBug::Of(b)->SendMail(this, BUCKY_BUG_CHOOSE_AGAIN, StateArgs(), 0.0f);
        PlaySound(Voice("das_swch01"), false, 1.0f);
    } else if (lastAction == AWAKE_ACTION) {
        states.NewAction(ActionDefinition(HIT_SWITCH1));
    } else {
        states.NewAction(ActionDefinition(AWAKE_ACTION));
        PlaySound(VoiceAt(FIRST_FREAK + static_cast<std::size_t>(freakVoice.Value())), false, 1.0f);
    }
}

// Takes two calls: the first plays HitSwtch1 and returns, the next sees that action as the last
// one and fires. A third call in the same intent would begin again with HitSwtch1.
void Dad::LaunchMortar(std::int32_t lastAction) {
    CharacterStates& states = *States();
    if (lastAction != HIT_SWITCH1) {
        states.NewAction(ActionDefinition(HIT_SWITCH1));
        return;
    }
    // Without a hero no mortar is made, but the sound and the second switch action still follow.
    if (NewestTolvek()) new ::Mortar(MortarLaunchPoint(), NULLVECTOR);
    PlaySound(Voice("Das_flak01"), false, 1.0f);
    states.NewAction(ActionDefinition(HIT_SWITCH2));
}

INTENT_SPAWN_HANDLER(Dad) {
    (void)parent;
    CharacterStates& states = *States();
    const std::int32_t lastAction = states.PreviousAction().type;
    auto act = [&](std::int32_t action) { states.NewAction(ActionDefinition(action)); };
    auto play = [&](MonoSound& sound) { PlaySound(sound, false, 1.0f); };
    switch (intent.type) {
    case SNORE:
        // The roll goes through SLEEP_SOUNDS: 0 gives row 14, dav_slep01, and 2 gives row 12,
        // das_fart01.
        play(VoiceAt(SLEEP_SOUNDS[static_cast<std::size_t>(sleepSound.Value())]));
        act(SNORE_ACTION);
        break;
    case SCRATCH:
        act(SCRATCH_ACTIONS[static_cast<std::size_t>(scratchChoice.Value())]);
        break;
    case STARTLED:
        Startled(lastAction);
        break;
    case MORTAR:
        LaunchMortar(lastAction);
        break;
    case TALK:
        if (talkTrigger.IsTriggered()) {
            // A line still being spoken is not cut off; he just goes on with the talking
            // animation.
            if (!IsSoundPlaying())
                play(VoiceAt(FIRST_TALK + static_cast<std::size_t>(talkVoice.Value())));
            act(AWAKE_TALK);
        } else {
            act(STAND);
        }
        break;
    case WAKE_UP:
        act(AWAKE_ACTION);
        break;
    default:
        FatalError("Unhandled intent in Dad's INTENT_SPAWN_HANDLER.");
    }
}

BUMP_HANDLER(Dad) {
    if (!Startles(bump.otherClass)) return;
    // A hit during the startled sequence is ignored, so a stream of spit cannot keep beginning the
    // intent anew.
    if (states.PreviousMotive().type != ASLEEP || states.PreviousIntent().type == STARTLED ||
        ShieldStands())
        return;
    states.ZapIntent(INTENTS[STARTLED]);
}

MAIL_HANDLER(Dad) {
    const std::int32_t motive = states.PreviousMotive().type;
    // A repeated letter does nothing. Zapping AWAKE again would start a fresh motive with no
    // children, and he would play his waking once more.
    if (letter.code == DAD_WAKE_UP && motive != AWAKE)
        states.ZapMotive(MOTIVES[AWAKE]);
    else if (letter.code == DAD_BACK_TO_SLEEP && motive != ASLEEP)
        states.ZapMotive(MOTIVES[ASLEEP]);
}
