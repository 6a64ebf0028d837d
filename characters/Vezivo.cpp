/*
 * Flies a guard through three nested states: a motive spawns intents, an intent spawns the fly
 * action and steers on each force call, and an action can add a shove. Contacts and letters cut
 * across this by zapping in a new action or motive. The flag chargeNow links two stages: the
 * guarding intent sets it and the next motive spawn uses it up. Models, sounds and action states
 * are built once and shared by the whole class. The parameter block has to be loaded before a bug
 * is constructed, since the constructor reads its mass and radius.
 */
#include "characters/Vezivo.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/DyingScream.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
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
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <vector>

VezivoParameters vezivoParameters{};

namespace {

constexpr int GROUP = 17;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// By action index.
constexpr AnimationRow ANIMATIONS[] = {{"Fly", 8}, {"Push", 8}, {"Prone", 3}, {"Bumped", 12}};

// Members are built in the order they stand, and later ones take the addresses of earlier ones:
// images, textures, set, model. The constructor's body runs after them, so the animations get a
// finished model. Moving a field up could hand out a pointer to something not yet built.
struct VezivoAssets {
    VezivoAssets() {
        for (std::size_t i = 0; i < std::size(ANIMATIONS); ++i) {
            animations.push_back(std::make_unique<FullAnimation>(GROUP, &model, ANIMATIONS[i].name,
                                                                 ANIMATIONS[i].steps));
            // The row number becomes the action's type, so ANIMATIONS must keep the order FLY 0,
            // PUSH 1, PRONE 2, BUMPED 3. The animation's address survives growth of the vector,
            // which holds pointers and not the animations themselves.
            actions.push_back(std::make_unique<ActionState>(static_cast<std::uint16_t>(i),
                                                            animations.back().get(), 1.0f,
                                                            PLAY_FORWARD, 1,
                                                            DURATION_FROM_ANIMATION));
        }
    }
    RenderImage tummyImage{GROUP, "Vezivo", "BR_TUMMY", 16, 16, 8, 1};
    RenderImage backImage{GROUP, "Vezivo", "BR_BACK", 16, 16, 8, 1};
    Texture tummy{GROUP, "BR_TUMMY", &tummyImage, 1.0f, 0, 0};
    Texture back{GROUP, "BR_BACK", &backImage, 1.0f, 0, 0};
    TextureSet set{GROUP, &back, &tummy};
    FullModel model{GROUP, "Vezivo", "bs_model", &set};
    SphereProxy sphere{GROUP, 1.75f};
    SpacialSound fly{GROUP, "vezivo", "BSS_FLY01", 1.0f};
    SpacialSound push{GROUP, "vezivo", "BSV_PUSH01", VolumeSlot{26}};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
};

VezivoAssets& Assets() {
    static VezivoAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// The handlers index both arrays with the class's constants, so the first number of a row has to
// equal its place.
const MotiveState MOTIVES[] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f)};
const IntentState INTENTS[] = {IntentState(0, 4.0f), IntentState(1, 1.0f), IntentState(2, 4.0f)};

Thing* TheRoriro() {
    auto* member = RoriroMember::Instances().TailIn(CurrentSceneIndex());
    return member ? RoriroMember::Of(member) : nullptr;
}

MovingThing* Moving(Thing* thing) {
    return dynamic_cast<MovingThing*>(thing);
}

} // namespace

// Passes the struct as plain memory, so its fields must keep the order and sizes of the block:
// fourteen floats of 4 bytes make the 56 asserted in the header.
void LoadVezivoParameters() {
    LoadControlFile("vezivo", &vezivoParameters, sizeof vezivoParameters);
}

const MotiveState& Vezivo::MotiveDefinition(std::int32_t index) {
    return StateAt(MOTIVES, index, "Unhandled motive in Vezivo's MOTIVE_SPAWN_HANDLER",
                   StateFault::TEXT_ALONE);
}

const IntentState& Vezivo::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "Unhandled intent in Vezivo's INTENT_FORCE_HANDLER",
                   StateFault::TEXT_ALONE);
}

const ActionState& Vezivo::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no vezivo action");
}

SpacialSound& Vezivo::Sound(int index) {
    return index == 0 ? Assets().fly : Assets().push;
}

Vezivo::Vezivo(const Position& where, const Orientation& facing) {
    VezivoAssets& assets = Assets();
    doMe = std::make_unique<DoMe>(SphereVolume(Position(), vezivoParameters.doMeRadius), this);
    UseBaseModelAndProxy(assets.model, assets.sphere);
    Place(where, facing);
    SetMass(vezivoParameters.mass);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_VILLIANS_CLASS_ID, 0, false);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    States()->NewMotive(MOTIVES[GUARD_RORIRO]);
    SetItemClass(VEZIVO_CLASS_ID, HandlerFlagsOf<Vezivo>());
    EndConstruction();
}

// Defined here because the header only declares DoMe, and destroying the unique_ptr needs the
// whole type.
Vezivo::~Vezivo() = default;

// DeleteMe comes last, since the letters and effects before it still use this bug and its
// position. Roriro or the director may be missing, and that letter is then skipped.
void Vezivo::Destroyed(CharacterStates& states) {
    if (Thing* roriro = TheRoriro())
        roriro->SendMail(this, RORIRO_VEZIVO_DESTROYED, StateArgs(), 0.0f);
    new DyingScream(position, 1);
    for (int i = 0; i < SHRAPNEL; ++i)
        new Shrapnel(position, Direction(0u) * SHRAPNEL_SPEED, 0);
    if (Thing* director = NewestDirector())
        director->SendMail(this, DIRECTOR_VEZIVO_DEFEATED, StateArgs(), 0.0f);
    states.DeleteMe();
}

MAIL_HANDLER(Vezivo) {
    switch (letter.code) {
    case VILLAIN_ZAPPED:
    case VILLAIN_CHEAT_KILL:
    case VILLAIN_MENU_DESTROY:
        Destroyed(states);
        break;
    case VILLAIN_PUNCHED:
        states.ZapAction(ActionDefinition(BUMPED));
        break;
    case VEZIVO_ATTACK:
        states.ZapMotive(MOTIVES[ATTACK]);
        break;
    default:
        break;
    }
}

// Chooses an action by what was touched and leaves the shoving to ActionForceHandler, which goes
// by the action's type. Whatever is neither the hero nor one of the three spits gives BUMPED.
BUMP_HANDLER(Vezivo) {
    const ClassID& c = bump.otherClass;
    if (c == TOLVEK_CLASS_ID) {
        PlaySpacialSound(Assets().push, false, 1.0f);
        states.ZapAction(ActionDefinition(PUSH));
    } else if (c == TOLVEK_SPIT_CLASS_ID || c == SALT_SPIT_CLASS_ID || c == ROBO_SPIT_CLASS_ID) {
        states.ZapAction(ActionDefinition(PRONE));
    } else {
        states.ZapAction(ActionDefinition(BUMPED));
    }
}

MOTIVE_SPAWN_HANDLER(Vezivo) {
    CharacterStates& states = *States();
    switch (motive.type) {
    case GUARD_RORIRO:
        // Cleared as it is read, so one alarm buys one SHORT_CHARGE and the spawn after it returns
        // to GUARD unless the flag was set again.
        if (chargeNow) {
            chargeNow = 0;
            states.NewIntent(INTENTS[SHORT_CHARGE]);
        } else {
            states.NewIntent(INTENTS[GUARD]);
        }
        break;
    case ATTACK:
        // Each spawn under this motive gives CHARGE again, so the chase goes on when one intent
        // ends.
        states.NewIntent(INTENTS[CHARGE]);
        break;
    default:
        FatalError("Unhandled motive in Vezivo's MOTIVE_SPAWN_HANDLER");
    }
}

INTENT_SPAWN_HANDLER(Vezivo) {
    (void)intent;
    (void)parent;
    States()->NewAction(ActionDefinition(FLY));
    // A sound still playing is left alone, so the buzz isn't restarted over itself; a later spawn
    // can start it again.
    if (!IsSoundPlaying()) PlaySpacialSound(Assets().fly, false, 1.0f);
}

void Vezivo::FaceHero(Thing& hero) {
    const VezivoParameters& p = vezivoParameters;
    SpinToOrientation(Orientation(DirectionTo(&hero)), p.turnSpeed, p.turnFactor,
                      p.turnLookahead);
}

INTENT_FORCE_HANDLER(Vezivo) {
    (void)parent;
    Thing* hero = NewestTolvek();
    if (!hero) return;
    const VezivoParameters& p = vezivoParameters;
    switch (intent.type) {
    case GUARD: {
        Thing* roriro = TheRoriro();
        if (!roriro) return;
        // The coin is tossed on each call while the hero is within the alarm range, so the longer
        // he stays the likelier a charge. Setting the flag doesn't end the guarding intent: this
        // call adds no push, and the charge waits for the next motive spawn.
        if (roriro->IsInRange(p.alarmRange, hero) && PlayerCoin().Value()) {
            chargeNow = 1;
            return;
        }
        // Too close gets both pushes: away from him and, below, back towards him.
        if (IsInRange(p.tooCloseRange, roriro)) {
            FaceHero(*hero);
            PushAwayFrom(roriro->GetPosition(), p.flySpeed, p.flyFactor, p.flyLookahead);
        }
        // Were the two ranges 10 and 30, a bug 5 from Roriro would get both pushes, one at 20
        // would be drawn towards him, and one at 40 would toss a coin to move towards the hero or
        // away.
        if (IsInRange(p.guardRange, roriro)) {
            FaceHero(*hero);
            PushToPosition(roriro->GetPosition(), p.flySpeed, p.flyFactor, p.flyLookahead);
        } else if (PlayerCoin().Value()) {
            FaceHero(*hero);
            PushToPosition(hero->GetPosition(), p.flySpeed, p.flyFactor, p.flyLookahead);
        } else {
            FaceHero(*hero);
            PushAwayFrom(hero->GetPosition(), p.flySpeed, p.flyFactor, p.flyLookahead);
        }
        break;
    }
    case SHORT_CHARGE:
    case CHARGE:
        FaceHero(*hero);
        PushToPosition(hero->GetPosition(), p.flySpeed, p.flyFactor, p.flyLookahead);
        break;
    default:
        FatalError("Unhandled intent in Vezivo's INTENT_FORCE_HANDLER");
    }
}

ACTION_FORCE_HANDLER(Vezivo) {
    (void)parent;
    Thing* hero = NewestTolvek();
    if (!hero) return;
    const VezivoParameters& p = vezivoParameters;
    switch (action.type) {
    // Here the force goes on the hero, away from the bug, and the bug itself gets none.
    case PUSH:
        if (MovingThing* moving = Moving(hero))
            moving->PushAwayFrom(GetPosition(), p.shoveSpeed, p.shoveFactor, p.shoveLookahead);
        break;
    case PRONE:
        // The bug recoils from where the hero is, whichever way the spit came.
        PushAwayFrom(hero->GetPosition(), p.shoveSpeed, p.shoveFactor, p.shoveLookahead);
        break;
    default:
        break;
    }
}
