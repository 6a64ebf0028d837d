/*
 * Runs a bound character by answering letters, touches and requests for new states. The motive
 * spawn handler picks an intent, the intent spawn handler turns it into an action and perhaps a
 * voice, and the mail and bump handlers cut in with zapped intents or actions. The model, sounds
 * and actions sit in one shared set built at start-up, while the timer and voice pickers belong to
 * each character. The parameter block must be loaded before a character is built, because the
 * constructor reads it.
 */
#include "characters/Voziriza.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

VozirizaParameters vozirizaParameters{};

namespace {

constexpr const char* DIRECTORY = "Voziriza";
constexpr int GROUP = 17;

struct SoundRow {
    const char* name;
    int volume;
};

// Voice returns the sound at the index of the matching row, so the sound list has to be filled in
// this same order.
constexpr SoundRow SOUNDS[] = {
    {"Gnv_salt01", 54},    {"Gnv_threat01", 54}, {"Gnv_threat02", 54}, {"Gnv_threat03", 54},
    {"Gnv_threat04", 54},  {"Gnv_threat05", 54}, {"Gnv_threat06", 54}, {"Gnv_threat07", 54},
    {"Gnv_threat08", 54},  {"Gnv_scrm02", 53},   {"Gnv_scrm01", 52},   {"Gnv_help01", 51},
};

// Each name here and in THREAT_VOICES also needs a row in SOUNDS, since Voice ends in a fatal
// error for a name it cannot find.
constexpr const char* DISTRESS_VOICES[] = {"Gnv_help01", "Gnv_scrm01", "Gnv_scrm02"};
constexpr const char* THREAT_VOICES[] = {"Gnv_threat01", "Gnv_threat02", "Gnv_threat03",
                                         "Gnv_threat04", "Gnv_threat05", "Gnv_threat06",
                                         "Gnv_threat07", "Gnv_threat08"};

struct ActionRow {
    int animation; // 0 Kiss, 1 Struggle
    float scale;
};
// By action index: the struggle, the kiss, the slow struggle of a call or a threat, the lost one.
constexpr ActionRow ACTIONS[] = {{1, 1.0f}, {0, 1.0f}, {1, 8.0f}, {1, 1.0f}};

// Members are destroyed in reverse order of declaration, so the actions, which were given raw
// animation pointers, go before the animations, and these go before the model they were built on.
struct VozirizaAssets {
    VozirizaAssets() {
        kiss = std::make_unique<FullAnimation>(GROUP, &model, "Kiss", 15);
        struggle = std::make_unique<FullAnimation>(GROUP, &model, "Struggle", 11);
        for (const SoundRow& row : SOUNDS)
            sounds.push_back(
                std::make_unique<MonoSound>(GROUP, DIRECTORY, row.name, VolumeSlot{row.volume}));
        // The index becomes the state's number, so the rows must keep the order of the action
        // constants: SLOW_STRUGGLE is 2 and gets the row {1, 8.0f}.
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i)
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i),
                ACTIONS[i].animation == 0 ? kiss.get() : struggle.get(), ACTIONS[i].scale,
                PLAY_FORWARD, 1, DURATION_FROM_ANIMATION));
    }
    FullModel model{GROUP, DIRECTORY, "gn_model"};
    SphereProxy sphere{GROUP, 1.7f};
    std::unique_ptr<FullAnimation> kiss, struggle;
    std::vector<std::unique_ptr<MonoSound>> sounds;
    std::vector<std::unique_ptr<ActionState>> actions;
};

VozirizaAssets& Assets() {
    static VozirizaAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState BOUND(0, 0.0f);

// Position and first argument both match the intent constants, so INTENTS[LOST] is the state
// numbered 3 that the spawn handler's switch looks for.
const IntentState INTENTS[] = {
    IntentState(0, 2.0f), IntentState(1, 1.0f), IntentState(2, 1.0f),
    IntentState(3, 0.0f), IntentState(4, 1.0f),
};

float Now() {
    return gameClock.Seconds();
}

} // namespace

void LoadVozirizaParameters() {
    LoadControlFile("voziriza", &vozirizaParameters, sizeof vozirizaParameters);
}

bool AtticVillainRemains() {
    return VezivoMember::Instances().CountInScene() > 0 ||
           ZapperMember::Instances().CountInScene() > 0;
}

const IntentState& Voziriza::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "Unhandled intent in Voziriza's INTENT_SPAWN_HANDLER",
                   StateFault::TEXT_ALONE);
}

const ActionState& Voziriza::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no voziriza action");
}

MonoSound& Voziriza::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(SOUNDS); ++i)
        if (std::strcmp(SOUNDS[i].name, name) == 0) return *Assets().sounds[i];
    // The fatal error must not return, as there is no sound to hand back once the loop has found
    // nothing.
    FatalError3("no voziriza voice ", name, "");
}

Voziriza::Voziriza(const Position& where, const Orientation& facing) {
    VozirizaAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.sphere);
    Place(where, facing);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    SetElasticity(0.01f);
    SetFriction(0.01f);
    callTrigger = std::make_unique<RandomTrigger>(vozirizaParameters.callPeriod, 1, 0.0f);
    // The range ends at the table's size minus one, here 0 to 2, so the value can index the table
    // directly and a voice added to the table widens the range by itself.
    distressVoice = std::make_unique<IntegerEngine>(
        0, static_cast<std::int32_t>(std::size(DISTRESS_VOICES)) - 1, 0.0f, 0);
    threatVoice = std::make_unique<IntegerEngine>(
        0, static_cast<std::int32_t>(std::size(THREAT_VOICES)) - 1, 0.0f, 0);
    // The pause already runs from construction, so a touch in her first 9.5 seconds draws no
    // threat.
    nextThreatTime = Now() + THREAT_PAUSE;
    // The kiss is found a little ahead of her face, where the hero hovers to give it.
    const Vector centre = facing.forward * 2.0f + facing.up * 1.3f;
    // The centre is an offset that leaves out `where`: with forward (0, 0, 1) and up (0, 1, 0) it
    // is (0, 1.3, 2).
    doMe = std::make_unique<DoMe>(
        SphereVolume(Position(centre.x, centre.y, centre.z), vozirizaParameters.doMeRadius), this);
    States()->NewMotive(BOUND);
    SetItemClass(VOZIRIZA_CLASS_ID, HandlerFlagsOf<Voziriza>());
    EndConstruction();
}

// Defaulted here and not in the header because unique_ptr needs the complete DoMe to delete it,
// and the header only declares that class.
Voziriza::~Voziriza() = default;

void Voziriza::Distress() {
    PlaySound(Voice(DISTRESS_VOICES[distressVoice->Value()]), false, 1.0f);
}

void Voziriza::Threat() {
    PlaySound(Voice(THREAT_VOICES[threatVoice->Value()]), false, 1.0f);
}

// Says the line once, then mails herself a letter with one fewer time left. With a saltHintCount
// of 3 she speaks on the Director's letter and on her own letters carrying 2 and 1; the one
// carrying 0 ends the chain.
void Voziriza::RemindOfSalt(const MailInfo& letter) {
    std::int32_t n = 0;
    if (letter.senderClass == DIRECTOR_CLASS_ID) {
        n = vozirizaParameters.saltHintCount;
    } else if (letter.senderClass == VOZIRIZA_CLASS_ID) {
        // The integer payload holds the bits of a float, so they are reinterpreted before the
        // conversion; read as a plain integer, 2.0 would come out as 1073741824.
        n = static_cast<std::int32_t>(std::bit_cast<float>(letter.payload.value));
    } else {
        FatalError("TELL_TOLVEK_TO_USE_SALT letter can only be sent to Voziriza from herself or "
                   "Director");
    }
    if (n <= 0) return;
    PlaySound(Voice("Gnv_salt01"), false, 1.0f);
    StateArgs left;
    left.value = std::bit_cast<std::int32_t>(static_cast<float>(n - 1));
    SendMail(this, TELL_TOLVEK_TO_USE_SALT, left, vozirizaParameters.saltHintInterval);
}

MAIL_HANDLER(Voziriza) {
    switch (letter.code) {
    case VOZIRIZA_DISTRESS:
        states.ZapAction(ActionDefinition(SLOW_STRUGGLE));
        Distress();
        break;
    case VOZIRIZA_KISSED:
        // The payload is again a float's bits: 1.0 selects KISS_BACK and 0.0 selects THREATEN.
        states.ZapIntent(INTENTS[std::bit_cast<float>(letter.payload.value) != 0.0f ? KISS_BACK
                                                                                     : THREATEN]);
        break;
    case VOZIRIZA_ZAPPED:
    case VOZIRIZA_CHEAT_KILL:
        states.ZapIntent(INTENTS[LOST]);
        break;
    case TELL_TOLVEK_TO_USE_SALT:
        RemindOfSalt(letter);
        break;
    default: // FIXED_BUG_PUNCHED among them: she takes the hero's punch.
        break;
    }
}

BUMP_HANDLER(Voziriza) {
    const ClassID& c = bump.otherClass;
    if (c == TOLVEK_CLASS_ID) {
        // Built at 100 s, she ignores a touch at 105, threatens at 110 and then stays silent until
        // after 119.5. A touch while a villain remains does not restart the pause.
        if (Now() > nextThreatTime && !AtticVillainRemains()) {
            nextThreatTime = Now() + THREAT_PAUSE;
            states.ZapAction(ActionDefinition(SLOW_STRUGGLE));
            Threat();
        }
    } else if (c == TOLVEK_SPIT_CLASS_ID || c == SALT_SPIT_CLASS_ID) {
        // Spit has neither the pause nor the villain test of a touch, so each hit brings the slow
        // struggle and a cry.
        states.ZapAction(ActionDefinition(SLOW_STRUGGLE));
        Distress();
    }
}

MOTIVE_SPAWN_HANDLER(Voziriza) {
    (void)motive;
    CharacterStates& states = *States();
    if (callTrigger->IsTriggered())
        states.NewIntent(INTENTS[AtticVillainRemains() ? CALL_FOR_HELP : THREATEN]);
    else
        states.NewIntent(INTENTS[STRUGGLE]);
}

INTENT_SPAWN_HANDLER(Voziriza) {
    (void)parent;
    CharacterStates& states = *States();
    switch (intent.type) {
    case STRUGGLE:
        states.NewAction(ActionDefinition(STRUGGLE_ACTION));
        break;
    case KISS_BACK:
        states.NewAction(ActionDefinition(KISS_ACTION));
        break;
    case CALL_FOR_HELP:
        Distress();
        states.NewAction(ActionDefinition(SLOW_STRUGGLE));
        break;
    case LOST:
        states.ZapAction(ActionDefinition(LOST_STRUGGLE));
        PlaySound(Voice("Gnv_scrm02"), false, 1.0f);
        // Without a Director the letter is skipped, but the struggle and the scream have already
        // been started.
        if (Thing* director = NewestDirector())
            director->SendMail(this, DIRECTOR_LOST_TO_VOZIRIZA, StateArgs(), 0.0f);
        break;
    case THREATEN:
        states.NewAction(ActionDefinition(SLOW_STRUGGLE));
        Threat();
        break;
    default:
        FatalError("Unhandled intent in Voziriza's INTENT_SPAWN_HANDLER");
    }
}
