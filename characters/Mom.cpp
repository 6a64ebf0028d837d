/*
 * Runs a character through nested layers of state: the global spawn handler picks a motive, the
 * motive spawn handler an intent, the intent spawn handler one action at a time, and the action
 * handlers make the props, sounds, spray and forces. Touches and letters cut in by zapping the
 * intent. StateArgs carry facts downwards: a class tag says where to walk or turn, or what touched
 * her, and a Smart pointer names the hero. Signal 0 separates fetching the spray can from guarding
 * and chasing. The parameter block must be loaded before a Mom is built.
 */
#include "characters/Mom.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/CapsuleProxy.h"
#include "data/collision/SphereVolume.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Cheese.h"
#include "effects/PesticideCloud.h"
#include "effects/TolvekSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/Action.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "rooms/Room.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <cmath>
#include <cstring>
#include <vector>

MomParameters momParameters{};

namespace {

constexpr const char* DIRECTORY = "Mom";
constexpr const char* SOUND_DIRECTORY = "mom";
constexpr int GROUP = 15;
constexpr int KITCHEN = 5;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// These index ANIMATIONS, so both lists keep one order. Inside Mom's methods the same names mean
// her action numbers: WALK is 10 here, but Mom::WALK is 3.
enum Animations {
    ANGER,
    HYSTERIA,
    SHOUT,
    ATTACK,
    STAND,
    STAND_NO,
    ROTATE,
    ROTATE_NO,
    FIX_HAIR,
    FIX_HAIR_NO,
    WALK,
    WALK_NO,
    CUPBOARD
};

constexpr AnimationRow ANIMATIONS[] = {
    {"Anger", 34},    {"Hysteria", 33},  {"Shout", 20},   {"Attack", 19},    {"Stand", 2},
    {"StandNo", 2},   {"Rotate", 10},    {"RotateNo", 10}, {"FixHair", 20},  {"FixHairNo", 20},
    {"Walk", 20},     {"WalkNo", 20},    {"Cupboard", 24},
};

// Several actions can share one animation: CUPBOARD_OPEN and CUPBOARD_TAKE use different clips of
// Cupboard, ATTACK and SPRAY different clips of Attack, and WALK_BACK plays Walk backwards.
struct ActionRow {
    int animation;
    float scale;
    std::int32_t style;
    float clipStart;
    float clipEnd;
};

constexpr std::int32_t F = PLAY_FORWARD;
constexpr std::int32_t B = PLAY_BACKWARD;

// By action index.
constexpr ActionRow ACTIONS[] = {
    {CUPBOARD, 1.0f, F, 0.0f, 1.334f}, {CUPBOARD, 1.0f, F, 0.666f, 0.0f},
    {WALK_NO, 1.0f, F, 0.0f, 0.0f},    {WALK, 1.0f, F, 0.0f, 0.0f},
    {WALK, 1.0f, B, 0.0f, 0.0f},       {FIX_HAIR_NO, 1.0f, F, 0.0f, 0.0f},
    {FIX_HAIR, 1.0f, F, 0.0f, 0.0f},   {FIX_HAIR_NO, 1.2f, B, 0.0f, 0.0f},
    {ROTATE_NO, 1.0f, F, 0.0f, 0.0f},  {ROTATE, 1.0f, F, 0.0f, 0.0f},
    {STAND_NO, 4.0f, F, 0.0f, 0.0f},   {STAND, 4.0f, F, 0.0f, 0.0f},
    {ATTACK, 1.0f, F, 0.0f, 0.75f},    {ATTACK, 1.0f, F, 0.83f, 0.0f},
    {SHOUT, 1.0f, F, 0.0f, 0.0f},      {HYSTERIA, 1.0f, F, 0.0f, 0.0f},
    {ANGER, 0.8f, F, 0.0f, 0.0f},
};

struct SoundRow {
    const char* name;
    int volume;
};

constexpr SoundRow SOUNDS[] = {
    {"Mov_intro01", 59},    {"Mov_primp01", 59},    {"Mov_primp02", 59},
    {"Mov_primp03", 59},    {"Mov_primp04", 59},    {"Mov_anger01", 59},
    {"Mov_anger02", 59},    {"Mov_anger03", 59},    {"Mov_hysteria02", 59},
    {"Mov_hysteria03", 59}, {"Mov_hysteria04", 59}, {"Mov_hysteria05", 59},
    {"Mov_hysteria06", 59}, {"Mov_hysteria07", 59}, {"Mov_hysteria08", 59},
    {"Mos_atak01", 58},     {"Mos_bmp01", 56},
};

constexpr const char* PRIMP_VOICES[] = {"Mov_primp01", "Mov_primp02", "Mov_primp03",
                                        "Mov_primp04"};
constexpr const char* ANGER_VOICES[] = {"Mov_anger02", "Mov_anger03"};
constexpr const char* HYSTERIA_VOICES[] = {"Mov_hysteria02", "Mov_hysteria03", "Mov_hysteria04",
                                           "Mov_hysteria05", "Mov_hysteria06", "Mov_hysteria07",
                                           "Mov_hysteria08"};

// The member order matters: the model exists before the constructor body gives its address to the
// animations, and on destruction the actions, which were given raw animation pointers, go before
// the animations, and those before the model.
struct MomAssets {
    MomAssets() {
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(std::make_unique<FullAnimation>(GROUP, &model, row.name, row.steps));
        // The loop index becomes the action's number, so the 17 rows of ACTIONS must follow Mom's
        // constants 0 to 16.
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i) {
            const ActionRow& row = ACTIONS[i];
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i),
                animations[static_cast<std::size_t>(row.animation)].get(), row.scale, row.style,
                1, DURATION_FROM_ANIMATION, row.clipStart, row.clipEnd));
        }
        for (const SoundRow& row : SOUNDS)
            sounds.push_back(std::make_unique<MonoSound>(GROUP, SOUND_DIRECTORY, row.name,
                                                         VolumeSlot{row.volume}));
    }
    FullModel model{GROUP, DIRECTORY, "mo_model"};
    CapsuleProxy capsule{GROUP, 36.0f, 50.5f};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<MonoSound>> sounds;
};

// Built on the first call and shared by every Mom. The tables it reads are constexpr, so they are
// ready however early in start-up that call comes.
MomAssets& Assets() {
    static MomAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVES[] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f)};

// Intent 6 takes its length from the block.
IntentState intents[] = {
    IntentState(0, 0.0f),  IntentState(1, 0.0f), IntentState(2, 0.0f), IntentState(3, 15.0f),
    IntentState(4, 6.66f), IntentState(5, 0.5f), IntentState(6, 5.0f),
};

// The tag of her walks and turns to the cupboard: its class, or hers while the level flow has
// not named it.
const ClassID& CupboardTag() {
    // The spawn handlers tag with this and the force handler compares with it again, so the slot
    // must not change while she walks to the cupboard: a tag that matches no known place is fatal
    // there.
    const ClassID& cupboard = TheMomCalls().cupboardClass;
    return cupboard == ClassID() ? MOM_CLASS_ID : cupboard;
}

const ClassID& KitchenClass() {
    return RoomKindOf(KITCHEN).id;
}

StateArgs Tagged(const ClassID& tag) {
    StateArgs args;
    args.classId = tag;
    return args;
}

// A null thing gives empty arguments, so callers may pass the hero unchecked; the handlers that
// use the pointer test IsValid() first.
StateArgs Naming(Thing* thing) {
    return thing ? StateArgs(Smart<Thing>(thing)) : StateArgs();
}

// Facing that way, upright.
Orientation Facing(const Direction& way) {
    return Orientation(way);
}

} // namespace

void LoadMomParameters() {
    LoadControlFile("mom", &momParameters, sizeof momParameters);
    // The block has to be read before this line uses it. The whole state is replaced, and until
    // then intent 6 keeps its 5.0 s.
    intents[Mom::DISTRACTED] = IntentState(Mom::DISTRACTED, momParameters.distractedSeconds);
}

MomCalls& TheMomCalls() {
    static MomCalls calls;
    return calls;
}

Mom* NewestMom() {
    if (!Scene::Current()) return nullptr;
    auto* member = Mom::Instances().TailIn(CurrentSceneIndex());
    return member ? Mom::Of(member) : nullptr;
}

const IntentState& Mom::IntentDefinition(std::int32_t index) {
    return StateAt(intents, index, " Unhandled intent in mom's spawn handler",
                   StateFault::TEXT_ALONE);
}

const ActionState& Mom::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "Unknown action in mom's force handler.",
                   StateFault::TEXT_ALONE);
}

// One index serves both lists, because Assets().sounds is filled in the order of SOUNDS.
MonoSound& Mom::Voice(const char* name) {
    for (std::size_t i = 0; i < std::size(SOUNDS); ++i)
        if (std::strcmp(SOUNDS[i].name, name) == 0) return *Assets().sounds[i];
    FatalError3("no mom voice ", name, "");
}

// The upper bounds 6, 3 and 1 of the three voice engines are the last indexes of HYSTERIA_VOICES,
// PRIMP_VOICES and ANGER_VOICES. Whoever lengthens or shortens a list must change its bound too.
Mom::Mom(const Position& where, const Orientation& facing)
    : attackTrigger(15.0f, 1, 0.0f), hysteriaVoice(0, 6, 0.0f, 0), primpVoice(0, 3, 0.0f, 0),
      angerVoice(0, 1, 0.0f, 0) {
    MomAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.capsule);
    Place(where, facing);
    SetMass(momParameters.mass);
    SetElasticity(0.05f);
    SetFriction(0.0f);
    SetDrag(1.0f, 1.0f);
    SetMotionLocks(MOTION_LOCK_VERTICAL | MOTION_LOCK_TILT);
    // She is told of the hero's and a cheese's touch: either makes her hysterical.
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(CHEESE_CLASS_ID, 0, true);
    // HasSprayCan() tests this signal, so she starts without the can and her first intent is
    // CUPBOARD.
    States()->LowerSignal(0);
    SetItemClass(MOM_CLASS_ID, HandlerFlagsOf<Mom>());
    EndConstruction();
}

// She owns the trap and the can prop, but either may already be gone, hence the validity tests
// before deleting.
Mom::~Mom() {
    doMe.reset();
    if (sprayCan.IsValid()) delete sprayCan.Get();
    if (mouseTrap.IsValid()) delete mouseTrap.Get();
}

// In the spawn handlers this is the action that has just ended. The two-part sequences, such as
// ATTACK then SPRAY, depend on it.
std::int32_t Mom::LastAction() const {
    return States()->PreviousAction().type;
}

// Gives -1 for a missing hero or one without states. That matches no intent, so callers can
// compare the result without a null check.
std::int32_t Mom::HeroIntent() const {
    Thing* hero = NewestTolvek();
    if (!hero || !hero->HasStates()) return -1;
    return hero->States()->PreviousIntent().type;
}

// Lets a sound already playing finish. Mov_anger01 is kept for a spit, and then only when the
// coin's value is not zero; other causes, or a zero coin, draw Mov_anger02 or Mov_anger03.
void Mom::AngryVoice(const ClassID& cause) {
    if (IsSoundPlaying()) return;
    if (cause == TOLVEK_SPIT_CLASS_ID && PlayerCoin().Value())
        PlaySound(Voice("Mov_anger01"), false, 1.0f);
    else
        PlaySound(Voice(ANGER_VOICES[angerVoice.Value()]), false, 1.0f);
}

// Needs a hero: the callers have ruled out null before they come here. If attackAngle were 0.5, a
// hero 0.8 to either side would give ROTATE and one 0.2 aside ATTACK. The spray itself follows
// from the next intent spawn, which sees ATTACK as the last action.
void Mom::TurnOrAttack() {
    Thing* hero = NewestTolvek();
    const float angle = std::fabs(AngleBetween(GetOrientation().forward, DirectionTo(hero)));
    States()->NewAction(ActionDefinition(angle > momParameters.attackAngle ? ROTATE : ATTACK),
                        Naming(hero));
}

// Does not ask what she is doing, so a kiss also breaks off a hysterical fit or a chase.
MAIL_HANDLER(Mom) {
    if (letter.code == MOM_KISSED || letter.code == MOM_CHEAT_DISTRACT)
        states.ZapIntent(intents[DISTRACTED]);
}

// HYSTERICAL is left alone, so its 15 s are not restarted. HIT_DISTRACTED is not exempt: a second
// touch within its half second brings the full fit. The toucher's class goes along as the tag that
// AngryVoice() reads.
BUMP_HANDLER(Mom) {
    const std::int32_t intent = states.PreviousIntent().type;
    if (intent == DISTRACTED)
        states.ZapIntent(intents[HIT_DISTRACTED], Tagged(bump.otherClass));
    else if (intent != HYSTERICAL)
        states.ZapIntent(intents[HYSTERICAL], Tagged(bump.otherClass));
}

// Picks the motive afresh whenever none is running. The chase starts by this path: GUARD ends its
// intent on seeing the cheese, the motive spawn handler then ends AT_HOME, and control arrives
// here with HERO_CARRIES_CHEESE still set.
GLOBAL_SPAWN_HANDLER(Mom) {
    if (!HasSprayCan()) {
        states.NewMotive(MOTIVES[AT_HOME], Tagged(CupboardTag()));
        return;
    }
    Thing* hero = NewestTolvek();
    if (hero && HeroIntent() == HERO_CARRIES_CHEESE)
        states.NewMotive(MOTIVES[CHASE_HERO], Naming(hero));
    else
        states.NewMotive(MOTIVES[AT_HOME], Tagged(KitchenClass()));
}

MOTIVE_SPAWN_HANDLER(Mom) {
    CharacterStates& states = *States();
    Thing* hero = NewestTolvek();
    switch (motive.type) {
    case AT_HOME:
        if (!HasSprayCan())
            states.NewIntent(intents[CUPBOARD]);
        else if (GroundDistanceTo(momParameters.postSpot) > 5.0f)
            states.NewIntent(intents[BACK_TO_POST]);
        else if (hero && HeroIntent() == HERO_CARRIES_CHEESE)
            states.EndMotive();
        else
            states.NewIntent(intents[GUARD]);
        break;
    case CHASE_HERO: {
        if (!hero) {
            states.EndMotive();
            break;
        }
        Thing* door = NewestNidDoor();
        if (!door) FatalError("Mom discovered that the NidDoor was deleted.");
        // Measured from the hero to the door, not from Mom. The tag stays fixed for the whole
        // CHASE intent, so her goal is chosen again only when that intent ends, after 6.66 s at
        // the latest.
        const bool nearDoor = hero->IsInRange(momParameters.doorAlarmRange, door);
        states.NewIntent(intents[CHASE], Tagged(nearDoor ? NID_DOOR_CLASS_ID : KitchenClass()));
        break;
    }
    default:
        FatalError("Unhandled motive in mom spawn handler.");
    }
}

INTENT_BEGIN_HANDLER(Mom) {
    (void)parent;
    // The answer is dropped on purpose, so that a trigger already due does not set off an attack
    // as soon as guarding begins.
    if (intent.type == GUARD) (void)attackTrigger.IsTriggered();
    // The old DoMe is destroyed before a new one is built for the same owner; plain assignment
    // would build the new one first. Intents other than the three below leave her without one, and
    // IsDoable() is then false.
    doMe.reset();
    if (intent.type == GUARD || intent.type == HYSTERICAL || intent.type == CHASE) {
        const MomParameters& p = momParameters;
        doMe = std::make_unique<DoMe>(
            SphereVolume(Position(p.doMeOffsetX, p.doMeOffsetY, p.doMeOffsetZ), p.doMeRadius),
            this);
    }
}

// Called for each next action of the running intent. The order of the tests is the logic: the
// first that holds decides, and later ones rely on it, for instance on the hero not being null.
INTENT_SPAWN_HANDLER(Mom) {
    (void)parent;
    CharacterStates& states = *States();
    const MomParameters& p = momParameters;
    const ClassID& cupboard = CupboardTag();
    Thing* hero = NewestTolvek();
    const std::int32_t last = LastAction();
    switch (intent.type) {
    case CUPBOARD:
        // GREET, CUPBOARD_OPEN and CUPBOARD_TAKE follow each other through the last action. These
        // tests stand before the range test, so the sequence goes on even if the hero walks off.
        // If she is pushed 5 units or more from the spot she walks back, the last action becomes
        // WALK_NO, and she has to greet again. CUPBOARD_TAKE raises signal 0, which ends the
        // intent at the next spawn.
        if (HasSprayCan()) {
            states.EndIntent();
        } else if (GroundDistanceTo(p.cupboardSpot) >= 5.0f) {
            states.NewAction(ActionDefinition(WALK_NO), Tagged(cupboard));
        } else if (last == CUPBOARD_OPEN) {
            states.NewAction(ActionDefinition(CUPBOARD_TAKE));
        } else if (last == GREET) {
            states.NewAction(ActionDefinition(CUPBOARD_OPEN));
        } else if (AngleBetween(EAST, Heading()) > 0.3f) {
            states.NewAction(ActionDefinition(ROTATE_NO), Tagged(cupboard));
        } else if (hero && IsInRange(p.greetRange, hero)) {
            states.NewAction(ActionDefinition(GREET));
        } else if (hero) {
            states.NewAction(ActionDefinition(PlayerCoin().Value() ? STAND_NO : FIX_HAIR_NO));
        } else {
            states.NewAction(ActionDefinition(STAND_NO));
        }
        break;
    case BACK_TO_POST:
        // This agrees with the motive spawn handler's limit: at 4.9 units the intent ends, 4.9 >
        // 5.0 is false there, and she goes on to guard instead of walking again.
        if (GroundDistanceTo(p.postSpot) < 5.0f)
            states.EndIntent();
        else
            states.NewAction(ActionDefinition(WALK_BACK), Tagged(KitchenClass()));
        break;
    case GUARD:
        // The cupboard tag makes SPRAY aim around the trap's spot, whether the attack came from
        // the random trigger or from the hero nearing the trap.
        if (last == ATTACK) {
            states.NewAction(ActionDefinition(SPRAY), Tagged(cupboard));
        } else if (!hero) {
            states.NewAction(ActionDefinition(STAND));
        } else if (HeroIntent() == HERO_CARRIES_CHEESE) {
            states.EndIntent();
        } else if (AngleBetween(EAST, Heading()) > 0.3f) {
            states.NewAction(ActionDefinition(ROTATE), Tagged(cupboard));
        } else if (attackTrigger.IsTriggered()) {
            states.NewAction(ActionDefinition(ATTACK));
        } else if (mouseTrap.IsValid()) {
            if (mouseTrap->IsInRange(p.trapAlarmRange, hero))
                states.NewAction(ActionDefinition(ATTACK));
            else
                states.NewAction(ActionDefinition(PlayerCoin().Value() ? STAND : FIX_HAIR));
        } else {
            states.NewAction(ActionDefinition(STAND));
        }
        break;
    case HYSTERICAL:
        // The first action is the fit itself, with the voice chosen by what touched her. Later
        // spawns repeat it while the hero is close and otherwise turn to him or attack.
        if (intent.actions == 0) {
            states.NewAction(ActionDefinition(HYSTERIA), Naming(hero));
            AngryVoice(intent.args.classId);
        } else if (!hero) {
            states.EndIntent();
        } else if (last == ATTACK) {
            states.NewAction(ActionDefinition(SPRAY), Naming(hero));
        } else if (GroundDistanceTo(hero) < p.hysteriaDistance) {
            states.NewAction(ActionDefinition(HYSTERIA), Naming(hero));
            if (!IsSoundPlaying()) PlaySound(Voice(ANGER_VOICES[angerVoice.Value()]), false, 1.0f);
        } else {
            TurnOrAttack();
        }
        break;
    case CHASE: {
        if (!hero) {
            states.EndIntent();
        } else if (last == ATTACK) {
            states.NewAction(ActionDefinition(SPRAY), Naming(hero));
        } else if (IsInRange(p.attackRange, hero)) {
            TurnOrAttack();
        } else {
            // The tag set by the motive picks the goal. Once within 5 units of it she turns or
            // attacks even if the hero is beyond attackRange; the spray then goes straight ahead.
            const Position& spot =
                intent.args.classId == NID_DOOR_CLASS_ID ? p.doorSpot : p.kitchenSpot;
            if (GroundDistanceTo(spot) < 5.0f)
                TurnOrAttack();
            else
                states.NewAction(ActionDefinition(WALK), Tagged(intent.args.classId));
        }
        break;
    }
    case HIT_DISTRACTED:
        states.NewAction(ActionDefinition(HYSTERIA), Naming(hero));
        AngryVoice(intent.args.classId);
        break;
    case DISTRACTED:
        states.NewAction(ActionDefinition(ANGER));
        if (!IsSoundPlaying()) PlaySound(Voice(HYSTERIA_VOICES[hysteriaVoice.Value()]), false, 1.0f);
        break;
    default:
        FatalError(" Unhandled intent in mom's spawn handler");
    }
}

ACTION_BEGIN_HANDLER(Mom) {
    (void)parent;
    const MomParameters& p = momParameters;
    switch (action.type) {
    case CUPBOARD_TAKE:
        // From here on signal 0, not the sprayCan pointer, says that she has the can: the prop is
        // deleted and the pointer cleared as she takes it.
        States()->RaiseSignal(0, StateArgs());
        if (sprayCan.IsValid()) {
            delete sprayCan.Get();
            sprayCan = Smart<Thing>();
        }
        break;
    case FIX_HAIR:
        if (!IsSoundPlaying()) PlaySound(Voice(PRIMP_VOICES[primpVoice.Value()]), false, 1.0f);
        break;
    case GREET: {
        PlaySound(Voice("Mov_intro01"), false, 1.0f);
        const MomCalls& calls = TheMomCalls();
        // A second greeting leaves the first trap and can where they are.
        mouseTrap = Smart<Thing>(calls.newMouseTrap ? calls.newMouseTrap(p.mouseTrapSpot,
                                                                         Orientation(NORTH), 0, 1)
                                                    : nullptr);
        sprayCan = Smart<Thing>(
            calls.newSprayCan ? calls.newSprayCan(p.sprayCanSpot, Orientation(NORTH)) : nullptr);
        Thing* cupboard = calls.newestMomCupboard ? calls.newestMomCupboard() : nullptr;
        // Empty slots for the trap and the can merely leave null pointers, but a missing cupboard
        // is fatal because the letter needs a receiver.
        if (!cupboard)
            FatalError("Mom went to the cupboad to get poor Davur a bone, but when she got there "
                       "she found the cupboard was bare.");
        cupboard->SendMail(this, MOM_CUPBOARD_OPEN, StateArgs(), 0.0f);
        break;
    }
    case SPRAY: {
        const Position start = RelativePosition(p.nozzleForward, p.nozzleUp, p.nozzleRight);
        Position target;
        // A spray tagged for the cupboard ignores the hero: its target lies 10 units from the
        // trap's spot along Direction(0u), raised by 10.
        if (action.args.classId == CupboardTag()) {
            target = p.mouseTrapSpot + Direction(0u) * 10.0f + Vector(0.0f, 10.0f, 0.0f);
        } else {
            // The default is a point attackRange ahead. Range and angle are tested again because
            // the hero may have moved, or be gone, since ATTACK was chosen.
            target = start + GetOrientation().forward * p.attackRange;
            const Smart<Thing>& aimed = action.args.thing;
            if (aimed.IsValid() && IsInRange(p.attackRange, aimed.Get()) &&
                std::fabs(AngleBetween(GetOrientation().forward, DirectionTo(aimed.Get()))) <
                    p.attackAngle) {
                // A moving target is led by predicting its position with 1.0; anything else is
                // aimed at where it stands.
                if (MovingThing* moving = aimed->AsMovingThing())
                    target = moving->PredictPosition(1.0f);
                else
                    target = aimed->GetPosition();
            }
        }
        PlaySound(Voice("Mos_atak01"), false, 1.0f);
        new MomSpray(start, target);
        break;
    }
    case HYSTERIA: {
        const Smart<Thing>& hero = action.args.thing;
        if (hero.IsValid() && hero->ItemClass() == TOLVEK_CLASS_ID) {
            // DirectionTo() points from her to him, so a positive hysteriaShove drives him away.
            // It is added to his impulse and leaves what others have put there.
            if (MovingThing* moving = hero->AsMovingThing())
                moving->impulse += DirectionTo(hero.Get()) * p.hysteriaShove;
        }
        break;
    }
    default:
        break;
    }
}

// Pushes towards the target and turns her as she goes. Backwards changes only the facing: with the
// target due east she moves east but faces west. Arrival is not judged here; the intent spawn
// handler does that with its 5-unit tests.
void Mom::Walk(const Position& target, bool backwards) {
    const MomParameters& p = momParameters;
    PushToPosition(target, p.walkSpeed, p.walkFactor, p.walkLookahead, 10.0f);
    // On the very spot there is no heading to compute, so she keeps the facing she has.
    if (GroundDistanceTo(target) <= 0.0f) return;
    const Direction heading = HeadingTo(target);
    SpinToOrientation(Facing(backwards ? heading.Opposite() : heading), p.turnSpeed, p.turnFactor,
                      p.turnLookahead, 0.25f);
}

// Turns the tag chosen at spawn into a place or facing. An unknown tag on a walk is fatal, while a
// rotation with neither the cupboard tag nor a valid thing applies no spin.
ACTION_FORCE_HANDLER(Mom) {
    (void)parent;
    const MomParameters& p = momParameters;
    const ClassID& tag = action.args.classId;
    const ClassID& cupboard = CupboardTag();
    switch (action.type) {
    case WALK_NO:
    case WALK:
        if (tag == cupboard)
            Walk(p.cupboardSpot, false);
        else if (tag == KitchenClass())
            Walk(p.kitchenSpot, false);
        else if (tag == NID_DOOR_CLASS_ID)
            Walk(p.doorSpot, false);
        else
            FatalError("Mom is too stupid to figure out where to walk to.");
        break;
    // The kitchen tag means postSpot here but kitchenSpot for the forward walks above.
    case WALK_BACK:
        if (tag == KitchenClass())
            Walk(p.postSpot, true);
        else if (tag == cupboard)
            Walk(p.cupboardSpot, true);
        else
            FatalError("Mom isn't smart enough to figure out what to walk back toward.");
        break;
    case ROTATE_NO:
    case ROTATE:
        // EAST is also the direction that the CUPBOARD and GUARD intents measure her heading
        // against, so the turn ends once she is within 0.3 of it. Change them together.
        if (tag == cupboard) {
            SpinToOrientation(Facing(EAST), p.turnSpeed, p.turnFactor, p.turnLookahead, 0.25f);
        } else if (action.args.thing.IsValid()) {
            Thing* other = action.args.thing.Get();
            if (GroundDistanceTo(other) > 0.0f)
                SpinToOrientation(Facing(HeadingTo(other)), p.turnSpeed, p.turnFactor,
                                  p.turnLookahead, 0.25f);
        }
        break;
    default:
        // The remaining known actions get no force; a number above the last action is fatal.
        if (action.type > ANGER) FatalError("Unknown action in mom's force handler.");
        break;
    }
}
