/*
 * Keeps a small companion hovering near the hero and lets it speak at fitting moments. The
 * motive's spawn handler draws an offset and a hover intent, the intent's spawn handler picks the
 * gesture, and the force handler steers to the offset in the hero's frame. On motive ticks a spot
 * in range becomes a letter to itself; the mail handler plays the line, remembers the spot in
 * lastAdvice and switches to the advice intent. Model, actions and voices are one static set
 * shared by all instances. Ranges and speeds come from the parameter block, which has to be loaded
 * first.
 */
#include "characters/Nid.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/BooleanEngine.h"
#include "framework/random/FloatEngine.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/things/MovingThing.h"

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

// All zero until LoadNidParameters runs. The handlers read it at each use, so a reload also
// reaches a Nid that already exists.
NidParameters nidParameters{};

namespace {

constexpr int GROUP = 11;
constexpr const char* DIRECTORY = "nid";

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};
// By action index.
constexpr AnimationRow ANIMATIONS[] = {{"Fly", 8}, {"Bumped", 10}, {"Prone", 4}, {"GiveAdvic", 12}};

// roomVoices 0 to 7, slugVoices, waitVoices, the complaint.
constexpr const char* VOICES[] = {
    "plv_garage01",  "plv_workshop01", "plv_livingroom01", "plv_davur01", "plv_kitchen01",
    "plv_hallway01", "plv_attic01",    "plv_basement01",   "plv_slug01",  "plv_slug02",
    "plv_slug03",    "plv_slug04",     "plv_slug05",       "plv_slug06",  "plv_slug07",
    "plv_wait01",    "plv_wait02",     "plv_wait03",       "plv_wait04",  "plv_wait05",
    "plv_wait06",    "plv_wait07",     "plv_wait08",       "plv_wait09",  "plv_hit01",
};
// Offsets into VOICES: seven follow-up lines at 8 to 14, nine waiting lines at 15 to 23, the
// complaint at 24. The ranges of slugVoice (0 to 6) and waitVoice (0 to 8) in the header have to
// change with them.
constexpr std::size_t FIRST_SLUG = 8;
constexpr std::size_t FIRST_WAIT = 15;
constexpr std::size_t HIT = 24;
constexpr bool FOLLOW_UP[NID_ADVICE_SPOTS] = {false, true, true, true, true, true, true, false};

struct NidAssets {
    NidAssets() {
        // Action i plays animation i, so the rows have to stay in the order of FLY, BUMPED, PRONE
        // and GIVE_ADVICE. The actions keep plain pointers to the animations; these stay good
        // while the vector grows because only the owning pointers move.
        for (std::size_t i = 0; i < std::size(ANIMATIONS); ++i) {
            animations.push_back(std::make_unique<FullAnimation>(GROUP, &model, ANIMATIONS[i].name,
                                                                 ANIMATIONS[i].steps));
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i), animations.back().get(), 1.0f, PLAY_FORWARD, 1,
                DURATION_FROM_ANIMATION));
        }
        for (const char* name : VOICES)
            voices.push_back(std::make_unique<MonoSound>(GROUP, DIRECTORY, name, VolumeSlot{62}));
    }
    FullModel model{GROUP, DIRECTORY, "ni_model"};
    SphereProxy sphere{GROUP, 0.5f};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<MonoSound>> voices;
};

NidAssets& Assets() {
    static NidAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);
const IntentState INTENTS[] = {IntentState(0, 3.33f), IntentState(1, 2.5f), IntentState(2, 1.83f),
                               IntentState(3, 0.0f)};

MonoSound& VoiceAt(std::size_t index) {
    return *Assets().voices[index];
}

// Puts the bits of a float into the integer argument, with no rounding; Carried reverses it. Both
// ends have to use this pair: read as an integer, 1.0f would not be 1.
StateArgs Carrying(float value) {
    StateArgs args;
    args.value = std::bit_cast<std::int32_t>(value);
    return args;
}

float Carried(const StateArgs& args) {
    return std::bit_cast<float>(args.value);
}

// One engine serves every Nid. It is a plain function because HoverOffset takes a function
// pointer, which lets a caller supply known draws.
float FreshDraw() {
    static FloatEngine draw(0.0f, 0);
    return draw.Value();
}

IntegerEngine& HoverChoice() {
    static IntegerEngine choice(0, 2, 0.0f, 0);
    return choice;
}

} // namespace

void RegisterNidClass() {
    static const bool registered = [] {
        RegisterGroups();
        NID_CLASS_ID.Register("Nid", ITEM);
        return true;
    }();
    (void)registered;
}

void LoadNidParameters() {
    LoadControlFile("nid", &nidParameters, sizeof nidParameters);
}

const IntentState& Nid::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "no Nid intent");
}

const ActionState& Nid::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no Nid action");
}

MonoSound& Nid::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(VOICES); ++i)
        if (std::strcmp(VOICES[i], name) == 0) return VoiceAt(i);
    Fatal("Nid has no voice ", name);
}

bool Nid::HasFollowUp(std::int32_t spot) {
    // The range is tested before the table is read, so -1 or 8 gives false instead of an access
    // outside it.
    return spot >= 0 && spot < NID_ADVICE_SPOTS && FOLLOW_UP[spot];
}

// Takes six draws, two for each component in the order x, y, z. The results lie in -4 to 7 for x,
// -6.8 to 6.9 for y and -7.5 to 7.5 for z. Draws of 0.75 and 0.5 give x = 1.5, then 1.5 + 2 = 3.5;
// draws of 0.25 and 0.5 give -1.5, then -1.5 - 0.5 = -2.
Position Nid::HoverOffset(float (*draw)()) {
    // The second draw of each component moves it further out on the side the first fell on.
    float x = 6.0f * draw() - 3.0f;
    x = x > 0.0f ? x + 4.0f * draw() : x - draw();
    float y = 7.0f * draw() - 3.5f;
    y = y > 0.0f ? y + 3.4f * draw() : y - 3.3f * draw();
    float z = 8.0f * draw() - 4.0f;
    z = z > 0.0f ? z + 3.5f * draw() : z - 3.5f * draw();
    return Position(x, y, z);
}

Nid::Nid(const Position& where, const Orientation& facing) {
    NidAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.sphere);
    Place(where, facing);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(NID_DOOR_CLASS_ID, 0, false);
    SetFriction(0.0f);
    SetElasticity(1.0f);
    SetMass(0.27f);
    // The only motive; its spawn handler chooses each hover intent.
    States()->NewMotive(MOTIVE);
    SetItemClass(NID_CLASS_ID, HandlerFlagsOf<Nid>());
    EndConstruction();
}

MOTIVE_SPAWN_HANDLER(Nid) {
    (void)motive;
    hoverOffset = HoverOffset(FreshDraw);
    // Travels in the intent's arguments to the force handler: 1 faces the hero, 0 copies his
    // orientation.
    const float facing = PlayerCoin().Value() ? 1.0f : 0.0f;
    const std::int32_t k = HoverChoice().Value();
    // A 3 would be inside INTENTS but would start the advice intent without a spot or a line.
    if (k < 0 || k > 2) FatalError("Invalid integer generated by Nid's iteger engine");
    States()->NewIntent(INTENTS[k], Carrying(facing));
}

MOTIVE_TICK_HANDLER(Nid) {
    (void)motive;
    // No new spot is looked for while advice is being given, so one line is not cut off by the
    // next.
    if (States()->PreviousIntent().type == ADVICE) return;
    for (std::int32_t i = 0; i < NID_ADVICE_SPOTS; ++i) {
        // Only the latest spot is skipped: going from spot 2 to 5 and back makes 2 speak again.
        // Where ranges overlap, the lowest remaining index wins.
        if (i == lastAdvice) continue;
        if (IsInRange(nidParameters.adviceRange, nidParameters.adviceSpots[i])) {
            SendMail(this, NID_ADVICE, Carrying(static_cast<float>(i)), 0.0f);
            break;
        }
    }
}

INTENT_SPAWN_HANDLER(Nid) {
    (void)parent;
    CharacterStates& states = *States();
    switch (intent.type) {
    case 0:
    case 1:
    case 2:
        // The speaking gesture goes on for as long as a sound plays, even when the advice intent
        // that started it has ended. The trigger is asked only in silence.
        if (IsSoundPlaying()) {
            states.NewAction(ActionDefinition(GIVE_ADVICE));
        } else if (waitTrigger.IsTriggered()) {
            PlaySound(VoiceAt(FIRST_WAIT + static_cast<std::size_t>(waitVoice.Value())), false,
                      1.0f);
            states.NewAction(ActionDefinition(GIVE_ADVICE));
        } else {
            states.NewAction(ActionDefinition(FLY));
        }
        break;
    case ADVICE:
        // The first action is given without asking for sound, so the gesture shows at least once.
        // After that the end of the line ends the intent.
        if (intent.actions == 0 || IsSoundPlaying())
            states.NewAction(ActionDefinition(GIVE_ADVICE));
        else
            states.EndIntent();
        break;
    default:
        FatalError("Unhandled intent in Nid's INTENT_SPAWN_HANDLER");
    }
}

INTENT_FORCE_HANDLER(Nid) {
    (void)parent;
    Thing* hero = NewestTolvek();
    if (!hero) return;
    const NidParameters& p = nidParameters;
    // The offset's z goes in as the first argument and x as the third.
    const Position target = hero->RelativePosition(hoverOffset.z, hoverOffset.y, hoverOffset.x);
    MovingThing* moving = hero->AsMovingThing();
    // The hero's velocity goes into the push so that Nid keeps up with him; a hero that is not a
    // MovingThing counts as standing still.
    const Vector heroVelocity = moving ? moving->Velocity() : NULLVECTOR;
    PushToPosition(target, heroVelocity, p.flySpeed, p.flyFactor, p.flyLookahead, 0.1f);
    // In the advice intent this value is the spot number, so spot 0 takes the second branch and
    // spots 1 to 7 the first.
    if (static_cast<std::int32_t>(Carried(intent.args)) != 0) {
        SpinToOrientation(Orientation(DirectionTo(hero)), p.turnSpeed, p.turnFactor,
                          p.turnLookahead, 0.3f);
    } else {
        const Vector spin = moving ? moving->RotationalVelocity() : NULLVECTOR;
        SpinToOrientation(hero->GetOrientation(), spin, p.turnSpeed, p.turnFactor, p.turnLookahead,
                          0.3f);
    }
}

MAIL_HANDLER(Nid) {
    if (letter.code == NID_ADVICE) {
        const auto v = static_cast<std::int32_t>(Carried(letter.payload));
        // Only the eight spots have lines.
        if (v == lastAdvice || v < 0 || v >= NID_ADVICE_SPOTS) return;
        // Set before anything is played, so a second letter for the same spot is dropped by the
        // test above.
        lastAdvice = v;
        if (FOLLOW_UP[v]) SendMail(this, NID_FOLLOW_UP, StateArgs(), FOLLOW_UP_DELAY);
        PlaySound(VoiceAt(static_cast<std::size_t>(v)), false, 1.0f);
        states.ZapIntent(INTENTS[ADVICE], Carrying(static_cast<float>(v)));
    } else if (letter.code == NID_FOLLOW_UP) {
        // A follow-up never talks over another line: it posts itself again until it finds silence,
        // then plays one of the seven at random.
        if (!IsSoundPlaying())
            PlaySound(VoiceAt(FIRST_SLUG + static_cast<std::size_t>(slugVoice.Value())), false,
                      1.0f);
        else
            SendMail(this, NID_FOLLOW_UP, StateArgs(), FOLLOW_UP_RETRY);
    }
}

BUMP_HANDLER(Nid) {
    if (bump.otherClass != TOLVEK_CLASS_ID) return;
    // While Nid speaks, a bump changes neither voice nor gesture.
    if (!IsSoundPlaying()) {
        if (bump.impulse > nidParameters.hitImpulse) PlaySound(VoiceAt(HIT), false, 1.0f);
        states.ZapAction(ActionDefinition(BUMPED));
    }
    // Ends the intent in either case, so the motive can draw a new offset.
    states.EndIntent();
}
