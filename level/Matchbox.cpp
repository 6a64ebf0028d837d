/*
 * Runs the matchbox as a chain of three objects, closed, opening and open, each made in place of
 * the one before because the collision shape and the hero's sphere differ. A punch arrives as mail
 * and either starts the opening or throws a match, depending on the current action. When the
 * opening's time is up, the intent handler puts the open box in its place, and until then the draw
 * handler picks the frame from the elapsed time. Whatever must outlast a replacement, such as
 * guard, has to be copied by hand at both of them.
 */
#include "level/Matchbox.h"

#include "audio/sound/SpacialSound.h"
#include "characters/Tolvek.h"
#include "data/collision/FixedProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/math/Matrix4D.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "framework/time/FrameTiming.h"
#include "level/Match.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/NullAnimation.h"
#include "render/models/SimpleModel.h"
#include "world/groups/Letters.h"

#include <algorithm>

MatchboxParameters matchboxParameters{};

namespace {

constexpr int GROUP = 12;
constexpr const char* DIRECTORY = "Props";

// Members are built in the order they stand in, and each takes the address of earlier ones:
// images, textures, set, model, then animation. Keep that order when adding to them.
struct MatchboxAssets {
    RenderImage image1{GROUP, DIRECTORY, "MBOX1", 16, 16, 8, 1};
    RenderImage image2{GROUP, DIRECTORY, "MBOX2", 8, 8, 8, 1};
    RenderImage image3{GROUP, DIRECTORY, "MBOX3", 16, 16, 8, 1};
    Texture texture1{GROUP, "MBOX1", &image1, 1.0f, 0, 1};
    Texture texture2{GROUP, "MBOX2", &image2, 1.0f, 0, 1};
    Texture texture3{GROUP, "MBOX3", &image3, 1.0f, 0, 2};
    TextureSet set{GROUP, &texture1, &texture2, &texture3};
    SimpleModel model{GROUP, DIRECTORY, "MB_MODEL", &set};
    FixedProxy closed{GROUP, DIRECTORY, "MB_PROX1"};
    FixedProxy open{GROUP, DIRECTORY, "MB_PROX2"};
    NullAnimation opening{GROUP, &model, 1.0f};
    SpacialSound bump{GROUP, DIRECTORY, "Mchbxbump", VolumeSlot{55}};
};

MatchboxAssets& Assets() {
    static MatchboxAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);
const IntentState INTENTS[2] = {IntentState(0, 0.0f), IntentState(1, 0.0f)};

// The opening lasts the block's opening time; the other two never end.
ActionState& Actions(std::int32_t index) {
    // Indexed by action type. The 1 s of the opening holds only until LoadMatchboxParameters
    // overwrites the entry.
    static ActionState actions[3] = {
        ActionState(0, &Assets().opening, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(1, &Assets().opening, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(2, &Assets().opening, 1.0f, PLAY_FORWARD, 1, 1.0f),
    };
    return actions[index];
}

// Only visual `shown` of the six frames on.
void ShowFrame(VisibleThing& box, int shown) {
    // Frames are visuals 1 to 6; visual 0 is left as it is.
    for (int k = 1; k <= Matchbox::FRAMES; ++k)
        box.SetVisual(static_cast<unsigned>(k), k == shown);
}

} // namespace

void LoadMatchboxParameters() {
    LoadControlFile("matchbox", &matchboxParameters, sizeof matchboxParameters);
    // Overwrites the opening's entry in the table, so its duration and the divisor in
    // ActionDrawHandler are the same number. Load before a box starts to open, or the two may
    // differ.
    Actions(Matchbox::OPENING_ACTION) = ActionState(2, &Assets().opening, 1.0f, PLAY_FORWARD, 1,
                                                    matchboxParameters.openingSeconds);
}

SimpleModel& Matchbox::Model() {
    return Assets().model;
}

SpacialSound& Matchbox::Bump() {
    return Assets().bump;
}

const ActionState& Matchbox::ActionDefinition(std::int32_t index) {
    return Actions(index);
}

Matchbox::Matchbox(const Position& where, const Orientation& facing, std::int32_t mode) {
    MatchboxAssets& assets = Assets();
    switch (mode) {
    case OPEN:
        UseBaseModelAndProxy(assets.model, assets.open);
        Place(where, facing);
        States()->NewMotive(MOTIVE);
        States()->NewIntent(INTENTS[0]);
        States()->NewAction(Actions(OPEN_ACTION));
        // The box owns its sphere and hands it a pointer to itself, so each replacement box makes
        // its own.
        doable = std::make_unique<DoMe>(
            SphereVolume(Position(0.0f, 1.0f, 0.0f), matchboxParameters.openRadius), this);
        // The same frame the opening ends on, so the change of object does not show.
        ShowFrame(*this, FRAMES);
        break;
    case CLOSED: {
        UseBaseModelAndProxy(assets.model, assets.closed);
        Place(where, facing);
        States()->NewMotive(MOTIVE);
        States()->NewIntent(INTENTS[0]);
        States()->NewAction(Actions(CLOSED_ACTION));
        // A pure turn: the sphere turns with the box.
        const Position centre = Matrix4D(facing, Position())
                                    .TransformPosition(Position(matchboxParameters.closedCentre));
        doable = std::make_unique<DoMe>(SphereVolume(centre, matchboxParameters.closedRadius),
                                        this);
        ShowFrame(*this, 1);
        break;
    }
    case OPENING:
        UseBaseModelAndProxy(assets.model, assets.open);
        Place(where, facing);
        States()->NewMotive(MOTIVE);
        // Intent 1 marks the opening, and IntentSpawnHandler accepts no other. This mode makes no
        // doable sphere, so Doable() is null while the box opens.
        States()->NewIntent(INTENTS[1]);
        States()->NewAction(Actions(OPENING_ACTION));
        PlaySpacialSound(assets.bump, false, 1.0f);
        break;
    default:
        FatalError("Bad initial mode passed to Matchbox constructor");
    }
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, false);
    DeclareCollisionClass(TOLVEK_SPIT_CLASS_ID, 0, false);
    SetItemClass(MATCHBOX_CLASS_ID, HandlerFlagsOf<Matchbox>());
    EndConstruction();
}

// Defined here because the header only declares DoMe, and unique_ptr needs the whole type to
// delete it.
Matchbox::~Matchbox() = default;

// Aims from the starting point behind the box, not from the box itself, so that the match flies
// over it towards the hero.
void Matchbox::ThrowMatch() {
    Thing* hero = Tolvek::Instances().TailIn(CurrentSceneIndex());
    if (!hero) return;
    const Position from = RelativePosition(-THROW_BACK, 0.0f, 0.0f);
    const Direction towards(hero->GetPosition() - from);
    // Adding 1.5 up to a unit direction and taking the direction again keeps the speed at
    // matchSpeed but steepens the throw. For a hero on the level the sum is 1 along and 1.5 up,
    // length 1.80, so a speed of 10 gives about 5.5 along and 8.3 up. The scatter is added after
    // the scaling, so its size does not grow with matchSpeed.
    const Vector velocity =
        Direction(Vector(towards) + UP * 1.5f) * matchboxParameters.matchSpeed +
        Vector(Direction(3u));
    const Vector spin = Direction(3u) * matchboxParameters.matchSpin;
    PlaySpacialSound(Assets().bump, false, 1.0f);
    new Match(from, Orientation(NORTH), velocity, spin, false, Match::FREE);
}

MAIL_HANDLER(Matchbox) {
    if (letter.code != FIXED_PROP_PUNCHED) return;
    // Actions and modes are numbered differently: closed is action 0 but mode 1, open is action 1
    // but mode 0. Compare with the _ACTION names here.
    switch (states.PreviousAction().type) {
    case CLOSED_ACTION: {
        auto* next = new Matchbox(GetPosition(), GetOrientation(), OPENING);
        next->guard = guard;
        states.DeleteMe();
        break;
    }
    case OPEN_ACTION:
        ThrowMatch();
        break;
    default:
        break;
    }
}

// Reached when the opening action has run its time. The other two actions have no end, so coming
// here from them is a fatal error.
INTENT_SPAWN_HANDLER(Matchbox) {
    (void)parent;
    if (intent.type != 1 || States()->PreviousAction().type != OPENING_ACTION)
        FatalError("Matchbox in illegal state");
    auto* next = new Matchbox(GetPosition(), GetOrientation(), OPEN);
    next->guard = guard;
    States()->DeleteMe();
}

ACTION_DRAW_HANDLER(Matchbox) {
    (void)parent;
    if (action.type != OPENING_ACTION) return;
    const float t = (gameClock - action.start).Seconds();
    // With an opening of 1.2 s, t = 0.5 gives 2.5, cut to 2, and shows visual 3. At t = 1.2 the
    // result is 6, which the limit below brings back to 5, for visual 6.
    const int frame = static_cast<int>(static_cast<float>(FRAMES) * t /
                                       matchboxParameters.openingSeconds);
    // The opening ends at the first tick past its time: at exactly its time it is open already.
    ShowFrame(*this, std::min(frame, FRAMES - 1) + 1);
}
