/*
 * Opens Mom's cupboard when a letter asks for it. The closed cupboard is replaced by an opening
 * one, since the collision shape changes, but the opening one then stays and merely moves on to
 * the open action. So there are two modes of construction and three actions. The draw handler
 * moves the door by showing one visual at a time, chosen from the elapsed time, and the parameter
 * block has to be loaded before a cupboard opens.
 */
#include "level/MomCupboard.h"

#include "data/collision/FixedProxy.h"
#include "data/files/ParameterBlocks.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "framework/time/FrameTiming.h"
#include "render/images/TextureSet.h"
#include "render/models/NullAnimation.h"
#include "render/models/SimpleModel.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/Letters.h"

#include <algorithm>

MomCupboardParameters momCupboardParameters{};

namespace {

constexpr int GROUP = 15;
constexpr const char* DIRECTORY = "Props";

// The set points at textures held by the shared assets, not by this struct. The set comes before
// the model and the model before the animation, because each takes the address of the one before.
struct CupboardAssets {
    TextureSet set{GROUP, &SharedTexture("KT_CHRME"), &SharedTexture("KT_CNTR3"),
                   &SharedTexture("KT_CNTR4"), &SharedTexture("KT_METAL")};
    SimpleModel model{GROUP, DIRECTORY, "KT_CPBD2", &set};
    FixedProxy opening{GROUP, DIRECTORY, "KX_CPB2a"};
    FixedProxy closed{GROUP, DIRECTORY, "KX_CPBD2"};
    NullAnimation still{GROUP, &model, 1.0f};
};

CupboardAssets& Assets() {
    static CupboardAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);
const IntentState INTENT(0, 0.0f);

// The opening lasts the block's opening time; the other two never end.
ActionState& Actions(std::int32_t index) {
    // Indexed by action type. The 1 s of the opening holds only until LoadMomCupboardParameters
    // overwrites the entry.
    static ActionState actions[3] = {
        ActionState(0, &Assets().still, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(1, &Assets().still, 1.0f, PLAY_FORWARD, 1, 0.0f),
        ActionState(2, &Assets().still, 1.0f, PLAY_FORWARD, 1, 1.0f),
    };
    return actions[index];
}

// Turns every other frame off as well, so callers need not know which one was showing. Frames
// count from 1.
void ShowFrame(VisibleThing& cupboard, int shown) {
    for (int k = 1; k <= MomCupboard::FRAMES; ++k)
        cupboard.SetVisual(static_cast<unsigned>(k), k == shown);
}

} // namespace

void LoadMomCupboardParameters() {
    LoadControlFile("momCupboard", &momCupboardParameters, sizeof momCupboardParameters);
    // The draw handler divides by the same openingSeconds, so the last frame falls at the end of
    // this action. A cupboard already opening when the block is loaded again could fall out of
    // step.
    Actions(MomCupboard::OPENING_ACTION) = ActionState(
        2, &Assets().still, 1.0f, PLAY_FORWARD, 1, momCupboardParameters.openingSeconds);
}

SimpleModel& MomCupboard::Model() {
    return Assets().model;
}

MomCupboard::MomCupboard(const Position& where, const Orientation& facing, float friction,
                         float elasticity, std::int32_t mode) {
    CupboardAssets& assets = Assets();
    switch (mode) {
    case OPENING:
        // The open collision shape applies from the start of the opening, before the door is drawn
        // open.
        UseBaseModelAndProxy(assets.model, assets.opening);
        States()->NewMotive(MOTIVE);
        States()->NewIntent(INTENT);
        States()->NewAction(Actions(OPENING_ACTION));
        // Sets the last frame to begin with; once the action is drawn, ActionDrawHandler chooses
        // the frame by time.
        ShowFrame(*this, FRAMES);
        break;
    case CLOSED:
        UseBaseModelAndProxy(assets.model, assets.closed);
        States()->NewMotive(MOTIVE);
        States()->NewIntent(INTENT);
        States()->NewAction(Actions(CLOSED_ACTION));
        ShowFrame(*this, 1);
        break;
    default:
        FatalError("Mom's cupboard created with invalid initial mode");
    }
    Place(where, facing);
    SetFriction(friction);
    SetElasticity(elasticity);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_VILLIANS_CLASS_ID, 0, false);
    SetItemClass(MOM_CUPBOARD_CLASS_ID, HandlerFlagsOf<MomCupboard>());
    EndConstruction();
}

MAIL_HANDLER(MomCupboard) {
    // Only a closed cupboard answers, so a second letter during the opening or after it changes
    // nothing and cannot make another cupboard.
    if (letter.code != MOM_CUPBOARD_OPEN || states.PreviousAction().type != CLOSED_ACTION) return;
    // Friction and elasticity came from whoever made the first cupboard, so they are read back and
    // passed on.
    new MomCupboard(GetPosition(), GetOrientation(), Friction(), Elasticity(), OPENING);
    states.DeleteMe();
}

INTENT_SPAWN_HANDLER(MomCupboard) {
    (void)intent;
    (void)parent;
    // Only the opening action has an end, so arriving from another one is a fatal error.
    if (States()->PreviousAction().type != OPENING_ACTION) FatalError("MomCupboard in illegal state");
    // The door stays as the last frame of the opening left it.
    States()->NewAction(Actions(OPEN_ACTION));
}

ACTION_DRAW_HANDLER(MomCupboard) {
    (void)parent;
    if (action.type != OPENING_ACTION) return;
    const float t = (gameClock - action.start).Seconds();
    // If FRAMES were 6 and the opening 1.5 s, t = 0.6 would give 2.4, cut to 2, and show visual 3.
    // At the full 1.5 s the result equals FRAMES, one too many, hence the limit below.
    const int frame =
        static_cast<int>(static_cast<float>(FRAMES) * t / momCupboardParameters.openingSeconds);
    // The opening ends at the first tick past its time: at exactly its time the door is open.
    ShowFrame(*this, std::min(frame, FRAMES - 1) + 1);
}
