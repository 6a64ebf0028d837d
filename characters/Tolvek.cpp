/*
 * Builds the bug the player flies, together with what it is drawn and heard with, then keeps its
 * meters and its damage. One asset object, made on first use, holds the images, model, animations,
 * sounds and action states, and both the hero's constructor and the lookup functions read from it.
 * The constructor gives the hero its motive and first intent, fills the meters from the game
 * record and lifts them to the handicap's floor. Later a hit enters through TakeHit, which spends
 * a zing or passes on to LoseLife; both drop whatever HeroIntent says is carried before they
 * replace the intent.
 */
#include "characters/Tolvek.h"

#include "audio/sound/MonoSound.h"
#include "characters/Camera.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Cheese.h"
#include "effects/Glob.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/Poof.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "rooms/SharedAssets.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "shell/screens/Communicator.h"
#include "shell/settings/GameSettings.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// Zero until LoadTolvekParameters hands its address and size to the control file loader, so the
// struct's layout has to stay that of the block.
TolvekParameters tolvekParameters{};

namespace {

constexpr const char* DIRECTORY = "tolvek";

// One sound to build. The constructor of TolvekAssets fills its sounds vector from the table in
// order, and TolvekSound relies on that: the index where a name is found here is the index of the
// finished sound.
struct SoundRow {
    const char* name;
    int group;
    int volume;
};

// In declaration order: the start lines of levels 0, 1, 2, 4, 5, 6 and 7, then the rest.
constexpr SoundRow SOUNDS[] = {
    {"QVG_START01", 10, 7},       {"QVN_START01", 11, 7}, {"QVW_START01", 12, 7},
    {"QVB_START01", 14, 7},       {"QVK_START01", 15, 7}, {"QVH_START01", 16, 7},
    {"QVA_START01", 17, 7},       {"QVS_KISS01", 18, 50}, {"QVS_EAT08", 17, 18},
    {"QVS_MATCHLIGHT01", 16, 25}, {"QVS_WEAP01", 3, 8},   {"QVS_WEAP02", 3, 10},
    {"QVS_WEAP03", 3, 9},         {"QVS_STEAL01", 3, 19}, {"QVS_PWR01", 3, 13},
    {"QVS_PWR02", 3, 12},         {"QVS_PUNCH02", 3, 11}, {"QV_SPITSPLAT", 3, 14},
    {"QVS_LOSEZING01", 3, 14},    {"QV_DTH4", 3, 14},     {"QVS_EAT01", 3, 15},
    {"QVS_EAT02", 3, 16},         {"QVS_EAT03", 3, 17},   {"QVS_COUGH01", 3, 23},
    {"QVS_LITEBUMP01", 3, 21},    {"QVS_COLL01", 3, 20},
};

// The start line of each level; the living room has none.
constexpr const char* START_LINES[8] = {"QVG_START01", "QVN_START01", "QVW_START01", nullptr,
                                        "QVB_START01", "QVK_START01", "QVH_START01", "QVA_START01"};

struct AnimationRow {
    const char* name;
    int steps;
    int group;
};

// Indexes into ANIMATIONS, so both must keep the same order. These are not the action numbers of
// the same names: HOVER here is 12, the "Hover" row, while Tolvek::HOVER is action 0, and inside
// Tolvek's methods the class's constants hide these.
enum Animations {
    TURN,
    TALK,
    BUMPED,
    COUGH,
    GOOBED,
    DROP,
    PUNCH,
    SPIT,
    FLY_TRANS,
    DO_TRANS,
    FLAP,
    FLY_SLOW,
    HOVER,
    SHOCKED,
    KISS
};

constexpr AnimationRow ANIMATIONS[] = {
    {"TurnFrCam", 10, 3}, {"Talk", 10, 3},    {"Bumped", 9, 3}, {"Cough", 9, 3},
    {"Goobed", 8, 3},     {"Drop", 4, 3},     {"Punch", 11, 3}, {"Spit", 4, 3},
    {"FlyTrans", 3, 3},   {"DoTrans", 3, 3},  {"FlapUp", 6, 3}, {"FlySlow", 10, 3},
    {"Hover", 10, 3},     {"Shocked", 8, 32}, {"Kiss", 7, 18},
};

// How an action plays its animation. Several actions may share one: strafing is the hover at scale
// 0.6, and a zap is the spit at 1.0 instead of 0.85. The rows with repeat 0 are all actions that
// ActionTickHandler ends itself, by the input or by the end of the start line.
struct ActionRow {
    int animation;
    float scale;
    int repeat;
    float duration;
};

constexpr float A = DURATION_FROM_ANIMATION;

// By action index.
constexpr ActionRow ACTIONS[] = {
    {HOVER, 1.4f, 0, A},    {HOVER, 0.6f, 0, A},    {DROP, 1.0f, 1, 0.0f}, {HOVER, 0.6f, 0, A},
    {FLY_SLOW, 0.5f, 0, A}, {FLY_SLOW, 0.8f, 0, A}, {GOOBED, 1.2f, 1, A},  {COUGH, 1.0f, 1, A},
    {SHOCKED, 1.0f, 1, A},  {BUMPED, 1.0f, 1, A},   {FLAP, 0.5f, 1, A},    {FLY_TRANS, 0.7f, 1, A},
    {DO_TRANS, 0.5f, 1, A}, {SPIT, 0.85f, 1, A},    {PUNCH, 0.7f, 1, A},   {SPIT, 1.0f, 1, A},
    {KISS, 1.0f, 1, A},     {TALK, 1.0f, 0, A},     {TURN, 1.0f, 1, A},
};
// 19 with the rows above, so the last index is 18, Tolvek::TURN_FROM_CAMERA. A new action needs a
// row here and a constant in Tolvek with the same index.
constexpr int ACTION_COUNT = static_cast<int>(std::size(ACTIONS));

// The subframes of "qv_model" the hero sets itself.
constexpr unsigned ZING_MESHES[] = {0, 9, 10};
// Shown exactly when the parts of WITHOUT_ZINGS are hidden; ShowZings switches both sets together.
constexpr unsigned WITH_ZINGS[] = {2, 3};
constexpr unsigned WITHOUT_ZINGS[] = {4, 5};
// Visible only while the hero has a valid target; the draw handler decides it anew at each
// drawing.
constexpr unsigned MARKER = 7;
// Its subvisual number is the CarriedItem value itself, so reordering that enum would show the
// wrong item.
constexpr unsigned CARRIED = 11;
constexpr unsigned EMPTY_HANDED[] = {12, 13, 14, 15};

// The members are declared in the order they depend on each other: images, textures, set, model,
// animations, actions. They refer to one another by raw pointers, and since destruction runs in
// reverse, nothing outlives what it points to.
struct TolvekAssets {
    TolvekAssets() {
        // Comes first because the flame image and the cheese texture used below are shared assets.
        DeclareSharedAssets();
        buzzImage = std::make_unique<RenderImage>(3, DIRECTORY, "QT_BUZZ", 16, 16, 8, 3);
        goobImage = std::make_unique<RenderImage>(3, DIRECTORY, "QT_GOOB", 16, 16, 8, 1);
        eyeImage = std::make_unique<RenderImage>(3, DIRECTORY, "QT_EYE", 64, 64, 8, 1);
        buzz = std::make_unique<Texture>(3, "QT_BUZZ", buzzImage.get(), 1.0f, 1, 2);
        goob = std::make_unique<Texture>(3, "QT_GOOB", goobImage.get(), 1.0f, 1, 2);
        eye = std::make_unique<Texture>(3, "QT_EYE", eyeImage.get(), 1.0f, 0, 2);
        flame = std::make_unique<Texture>(3, "FLAME", &SharedFlameImage(), 1.2f, 1, 2);
        // The order fixes what TolvekTexture returns: 0 cheese, 1 flame, 2 eye, 3 goob, 4 buzz.
        // The cheese texture is borrowed from the shared assets; the other four are owned here.
        textures = {&SharedTexture("CHEESE"), flame.get(), eye.get(), goob.get(), buzz.get()};
        set = std::make_unique<TextureSet>(3, textures[0], textures[1], textures[2], textures[3],
                                           textures[4]);
        model = std::make_unique<FullModel>(3, DIRECTORY, "qv_model", set.get());
        proxy = std::make_unique<SphereProxy>(3, 2.25f);
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(std::make_unique<FullAnimation>(
                row.group, model.get(), row.name, static_cast<std::uint32_t>(row.steps)));
        for (const SoundRow& row : SOUNDS)
            sounds.push_back(std::make_unique<MonoSound>(row.group, DIRECTORY, row.name,
                                                         VolumeSlot{row.volume}));
        // The row's index becomes the state's type, which is what the handlers compare with
        // constants such as Tolvek::TALK.
        for (int i = 0; i < ACTION_COUNT; ++i) {
            const ActionRow& row = ACTIONS[i];
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i),
                animations[static_cast<std::size_t>(row.animation)].get(), row.scale, PLAY_FORWARD,
                row.repeat, row.duration));
        }
    }

    std::unique_ptr<RenderImage> buzzImage, goobImage, eyeImage;
    std::unique_ptr<Texture> buzz, goob, eye, flame;
    std::array<Texture*, 5> textures{};
    std::unique_ptr<TextureSet> set;
    std::unique_ptr<FullModel> model;
    std::unique_ptr<SphereProxy> proxy;
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<MonoSound>> sounds;
    std::vector<std::unique_ptr<ActionState>> actions;
};

TolvekAssets& Assets() {
    static TolvekAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState LIVE(0, 0.0f);

// Entry n has type n, so an intent constant serves both as index and as type. The array is made on
// the first call and so does not depend on the order in which files are initialised.
const IntentState& Intents(std::int32_t index) {
    static const IntentState intents[7] = {
        IntentState(0, 0.0f), IntentState(1, 0.0f), IntentState(2, 0.0f), IntentState(3, 0.0f),
        IntentState(4, 0.0f), IntentState(5, 0.0f), IntentState(6, 0.0f),
    };
    return StateAt(intents, index, "no tolvek intent");
}

// The action a lost life shows by the class that caused it: a cough for the gas and Mom's spray,
// a bump for a laser beam or a mortar, the shock for a zapper; none for anything else (a mouse
// trap, a robot's spit, no cause at all).
struct CauseRow {
    // Held by address and read only when a hit is looked up, so a class registered after this
    // table was set up is still matched.
    const ClassID* cause;
    std::int32_t action;
};

const CauseRow CAUSES[] = {
    {&PESTICIDE_CLOUD_CLASS_ID, Tolvek::COUGH}, {&MOM_SPRAY_CLASS_ID, Tolvek::COUGH},
    {&LASER_BEAM_CLASS_ID, Tolvek::BUMPED},     {&MORTAR_CLASS_ID, Tolvek::BUMPED},
    {&ZAPPER_CLASS_ID, Tolvek::SHOCKED},
};

// Gives -1 for a class that is not at ITEM level or has no row; LoseLife then forces no action.
std::int32_t ActionOfCause(const ClassID& cause) {
    if (cause.Level() != ITEM) return -1;
    for (const CauseRow& row : CAUSES)
        if (*row.cause == cause) return row.action;
    return -1;
}

// Without a game control the hero is built as for level 0, whereas PlayStartSound refuses to run
// without one.
std::int32_t CurrentLevel() {
    return gGameControl ? gGameControl->CurrentScene() : 0;
}

} // namespace

// The static's initialiser runs once, so calling this again does nothing.
void RegisterTolvekClass() {
    static const bool registered = [] {
        RegisterGroups();
        RegisterCameraClass();
        TOLVEK_CLASS_ID.Register("Tolvek", ITEM);
        return true;
    }();
    (void)registered;
}

HeroSight TolvekSight() {
    HeroSight sight;
    sight.newest = [] {
        return static_cast<Thing*>(Tolvek::Of(Tolvek::Instances().TailIn(CurrentSceneIndex())));
    };
    // The cast to a reference throws for a thing that is not a Tolvek; it never yields a null
    // hero. TolvekCounters casts the same way.
    sight.flightMode = [](Thing& hero) { return dynamic_cast<Tolvek&>(hero).FlightMode(); };
    return sight;
}

HeroCounters TolvekCounters(Thing& hero) {
    const Tolvek& tolvek = dynamic_cast<Tolvek&>(hero);
    return HeroCounters{tolvek.GetLives(), tolvek.GetZings(), tolvek.GetZaps()};
}

void LoadTolvekParameters() {
    LoadControlFile("tolvek", &tolvekParameters, sizeof tolvekParameters);
}

FullModel& TolvekModel() {
    return *Assets().model;
}

Texture& TolvekTexture(int index) {
    // Checked while the index is still signed, since -1 turned into a size_t would be a huge
    // index.
    if (index < 0 || index >= 5)
        FatalErrorWithValue("no tolvek texture", static_cast<float>(index));
    return *Assets().textures[static_cast<std::size_t>(index)];
}

MonoSound& TolvekSound(const char* name) {
    for (std::size_t i = 0; i < std::size(SOUNDS); ++i)
        if (std::strcmp(SOUNDS[i].name, name) == 0) return *Assets().sounds[i];
    Fatal("tolvek has no sound ", name);
}

const ActionState& TolvekAction(std::int32_t index) {
    return StateAt(Assets().actions, index, "no tolvek action");
}

// Sets the body and place first, then the motive and intent, the motion constants, the collision
// classes, the model's switched parts and finally the meters. The meters come after the parts
// because filling them already calls ShowZings.
Tolvek::Tolvek(const Position& where, const Orientation& facing) {
    TolvekAssets& assets = Assets();
    UseBaseModelAndProxy(*assets.model, *assets.proxy);
    Place(where, facing);
    SetAlwaysOnscreen(true);
    target = nullptr;
    // Starts at the present, so time since the last gas is measured from the hero's making and not
    // from the clock's zero.
    lastGassedTime = gameClock.Seconds();
    CharacterStates& states = *States();
    states.NewMotive(LIVE);
    const std::int32_t level = CurrentLevel();
    // Level 3 has no start line, so the hero flies at once there. Elsewhere INTRO runs first and,
    // when it ends, the motive supplies FLYING.
    states.NewIntent(Intents(level == 3 ? FLYING : INTRO));
    SetMass(1.0f);
    SetFriction(0.0f);
    SetElasticity(0.6f);
    SetDrag(1.5f, 0.8f);

    for (const ClassID* c :
         {&ALL_PROPS_CLASS_ID, &ALL_ROOMS_CLASS_ID, &ALL_FURNITURE_CLASS_ID, &ALL_PLAYERS_CLASS_ID,
          &ALL_NORMAL_PROJECTILES_CLASS_ID, &ALL_FIXED_BUGS_CLASS_ID, &GLOB_CLASS_ID})
        DeclareCollisionClass(*c, 0, true);
    for (const ClassID* c : {&ALL_POWER_UPS_CLASS_ID, &ALL_FOOD_CLASS_ID, &FLAME_ZONE_CLASS_ID,
                             &NID_DOOR_ZONE_CLASS_ID})
        DeclareCollisionClass(*c, 1, true);

    // The model's parts the hero shows itself, away from the animation.
    for (unsigned s : {0u, 2u, 3u, 4u, 5u, 7u, 9u, 10u, 12u, 13u, 14u, 15u})
        SetSubframeVisibilityAnimated(s, false);
    // ShowZings selects these meshes itself. The carried item's mesh is not listed, because
    // ShowCarriedItem takes it from the animation only while something is carried.
    for (unsigned s : ZING_MESHES)
        SetSubframeMeshAnimated(s, false);
    SetSubframeVisibility(MARKER, false);
    ShowZings(false);
    ShowCarriedItem(ITEM_NONE);

    lives.SetMaximum(POOL_MAXIMUM);
    lives.SetPoints(0);
    zings.SetMaximum(POOL_MAXIMUM);
    zings.SetPoints(0);
    zaps.SetMaximum(POOL_MAXIMUM);
    zaps.SetPoints(0);
    saltSpits.SetMaximum(SALT_SPIT_MAXIMUM);
    saltSpits.SetPoints(0);
    // Tallies of change since the hero was built: neither the record's meters nor the handicap's
    // raises below count in them. LoseLife adds to livesLost.
    livesLost = zingsGained = zapsGained = 0;

    // The meters the game record holds for this level; none without a record.
    const GameInfo* record = currentGameInfo;
    // On the first pass only lives is filled and zings is still 0, so the zing parts stay hidden;
    // the second pass shows them if the record holds any, and the third repeats that result.
    for (Pool* pool : {&lives, &zings, &zaps}) {
        pool->SetPoints(!record          ? 0
                        : pool == &lives ? record->CurrentLives()
                        : pool == &zings ? record->CurrentZings()
                                         : record->CurrentZaps());
        ShowZings(zings.points > 0);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
    }

    // The handicap's minimums.
    const auto raise = [this](Pool& pool, std::int32_t minimum) {
        // A floor, not a reset: with a minimum of 4, one life becomes four, but six stay six.
        if (pool.points >= minimum) return;
        pool.SetPoints(minimum);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
    };
    // Without settings neither test holds, and the last branch gives the highest minimums: 4
    // lives, 2 zings and 2 zaps.
    if (gGameSettings && gGameSettings->IsHandicapHard()) {
        raise(lives, 1);
    } else if (gGameSettings && gGameSettings->IsHandicapMedium()) {
        raise(lives, 2);
        raise(zaps, 2);
    } else {
        raise(lives, 4);
        // Tested here because raise does not report whether it changed anything, and coming up
        // from 0 the zing parts must be switched on as well.
        if (zings.points < 2) {
            raise(zings, 2);
            ShowZings(true);
        }
        raise(zaps, 2);
    }

    SetItemClass(TOLVEK_CLASS_ID, HandlerFlagsOf<Tolvek>());
    EndConstruction();
    // In Davur's room the hero pings every half second.
    if (level == 4) SendMail(nullptr, HERO_PING, StateArgs(), 0.0f);
}

Tolvek::~Tolvek() = default;

std::int32_t Tolvek::HeroIntent() const {
    return States()->PreviousIntent().type;
}

// Changes only the look, never the count, so callers pass whether zings are left after they have
// changed it.
void Tolvek::ShowZings(bool on) {
    for (unsigned s : WITH_ZINGS)
        SetSubframeVisibility(s, on);
    for (unsigned s : WITHOUT_ZINGS)
        SetSubframeVisibility(s, !on);
    for (unsigned s : ZING_MESHES)
        SelectSubvisual(s, on ? 1 : 0);
}

void Tolvek::ShowCarriedItem(std::uint32_t item) {
    SelectSubvisual(CARRIED, item);
    // With nothing carried the mesh goes back to the animation; otherwise the animation could
    // replace the item just selected.
    SetSubframeMeshAnimated(CARRIED, item == ITEM_NONE);
    for (unsigned s : EMPTY_HANDED)
        SetSubframeVisibility(s, item == ITEM_NONE);
}

void Tolvek::MailDirector(DirectorLetter letter, float delay) {
    if (Thing* director = NewestDirector()) director->SendMail(this, letter, StateArgs(), delay);
}

void Tolvek::PlayStartSound() {
    if (!gGameControl) FatalError("tolvek can't find gameControl");
    const std::int32_t level = gGameControl->CurrentScene();
    // START_LINES has eight entries, so level 8 would read past its end.
    if (level < 0 || level > 7)
        FatalErrorWithValue("no start line for level", static_cast<float>(level));
    if (const char* line = START_LINES[level]) PlaySound(TolvekSound(line), false, 1.0f);
}

// With 2 zings, the first hit leaves 1 and the zing parts stay on, the second leaves 0 and hides
// them, and the third goes to LoseLife. A hit that a zing absorbs starts no action of its own.
void Tolvek::TakeHit(const ClassID& cause) {
    if (zings.points <= 0) {
        LoseLife(cause);
        return;
    }
    zings.SetPoints(zings.points - 1);
    ShowZings(zings.points > 0);
    MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
    TheSoundOutput().PlayAtTick(TolvekSound("QVS_LOSEZING01"), 0, 1.0f);
    DropCarriedItem();
    const std::int32_t intent = HeroIntent();
    // DropCarriedItem leaves the intent alone, so the carrying ends here. Other intents, such as
    // GOOBED, run on through the hit.
    if (intent == CARRYING_CHEESE || intent == CARRYING_MATCH || intent == CARRYING_LIT_MATCH)
        ReplaceIntent(FLYING);
}

void Tolvek::LoseLife(const ClassID& cause) {
    // Reached with zings left only when a caller skips TakeHit. All of them go together with the
    // life: 3 zings and 2 lives become 0 and 1.
    if (zings.points > 0) {
        zings.SetPoints(0);
        ShowZings(false);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        TheSoundOutput().PlayAtTick(TolvekSound("QVS_LOSEZING01"), 0, 1.0f);
    }
    TheSoundOutput().PlayAtTick(TolvekSound("QV_DTH4"), 0, 1.0f);
    DropCarriedItem();
    // With 1 spare life the loss leaves 0 and the hero recovers; only a further loss, starting
    // from 0, goes on to the death below.
    if (lives.points > 0) {
        lives.SetPoints(lives.points - 1);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        ++livesLost;
        ReplaceIntent(RECOVERING);
        const std::int32_t action = ActionOfCause(cause);
        if (action >= 0) ReplaceAction(action);
        return;
    }
    // The letter and the poof use the hero as sender and place, so they precede DeleteMe. The
    // poof's pointer is not kept: nothing here owns it.
    if (Thing* director = NewestDirector())
        director->SendMail(this, DIRECTOR_HERO_DIED, StateArgs(), 0.0f);
    new Poof(GetPosition(), 4.0f);
    States()->DeleteMe();
}

void Tolvek::DropCarriedItem() {
    switch (HeroIntent()) {
    case CARRYING_CHEESE:
        new Cheese(BelowBy(1.5f), GetOrientation(), Cheese::FALLING);
        break;
    // The match is made through a level call that may not be set; in that case nothing falls.
    case CARRYING_MATCH:
    case CARRYING_LIT_MATCH:
        // A lit match falls unlit.
        if (auto make = TheLevelCalls().newMatch)
            make(BelowBy(1.5f), Orientation(), NULLVECTOR, NULLVECTOR, 0, 1);
        break;
    default:
        break;
    }
}

INTENT_DRAW_HANDLER(Tolvek) {
    (void)parent;
    TolvekAssets& assets = Assets();
    // The target is the one FindTarget left at the end of IntentTickHandler.
    const bool marked = target.IsValid();
    SetSubframeVisibility(MARKER, marked);
    // Cycles through three pictures, one a frame: frames 6, 7 and 8 show 0, 1 and 2.
    if (marked) assets.buzz->AnimateImage(*assets.buzzImage, frameCounter % 3);
    // Only the first three of the flame's pictures burn on the match.
    if (intent.type == CARRYING_LIT_MATCH)
        assets.flame->AnimateImage(SharedFlameImage(), frameCounter % 3);
}

void Tolvek::ReplaceIntent(std::int32_t intent) {
    States()->ZapIntent(Intents(intent));
}

// Cuts in from LoseLife while another action may be running. The spawn handler uses StartAction
// instead, as the last action has ended by then.
void Tolvek::ReplaceAction(std::int32_t action) {
    States()->ZapAction(TolvekAction(action));
}
