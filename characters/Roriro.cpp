/*
 * Drives a flying boss through two phases, chosen by whether any Vezivo or zapper is in the scene.
 * The global spawn handler picks the motive, the motive's spawn handler the intent, the intent's
 * spawn handler actions, sounds and effects, and the force handler the steering. Letters about
 * fallen allies end the first phase or release new ones; salt bumps take hit points in the second.
 * currentNode and previousNode carry his place and direction on the route between intents. Once
 * the hit points reach zero the spawn handlers choose nothing further, so the dying intent is the
 * last.
 */
#include "characters/Roriro.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "characters/Vezivo.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Lightning.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/StaticBall.h"
#include "effects/ZapperSpiral.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/Action.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/MailInfo.h"
#include "framework/states/Motive.h"
#include "framework/states/StateTable.h"
#include "platform/clock/Clock.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

// Zero until LoadRoriroParameters runs, which has to be before a Roriro is built: a zero block
// passes CheckRoute, as 0 is a valid node, but gives him no hit points and so nothing to do.
RoriroParameters roriroParameters{};

const Position Roriro::RELEASE_POINTS[Roriro::RELEASED] = {
    Position(-392.0f, 110.0f, -90.0f), Position(-392.0f, 130.0f, -90.0f),
    Position(-380.0f, 110.0f, -90.0f), Position(-380.0f, 130.0f, -90.0f),
    Position(-380.0f, 95.0f, -70.0f),  Position(-392.0f, 95.0f, -70.0f),
};

namespace {

constexpr const char* DIRECTORY = "Roriro";
constexpr int GROUP = 17;

struct AnimationRow {
    const char* name;
    std::uint32_t steps;
};

// Rows of ANIMATIONS. Inside Roriro's methods his own constants of the same names hide these and
// mean action indexes instead.
enum Animations { FLY, SPIT1, SPIT2, BUMPED1, GLIDE, FLEX, PRONE };

constexpr AnimationRow ANIMATIONS[] = {{"Fly", 8},     {"Spit1", 6}, {"Spit2", 6}, {"Bumped1", 17},
                                       {"Glide", 10},  {"Flex", 18}, {"Prone", 4}};

// Lets several actions share one animation: actions 6 and 7 both use PRONE, with scales 1 and 5.
struct ActionRow {
    int animation;
    float scale;
};

// By action index.
constexpr ActionRow ACTIONS[] = {{FLY, 1.0f},   {SPIT1, 1.0f}, {SPIT2, 1.0f}, {BUMPED1, 1.0f},
                                 {GLIDE, 1.0f}, {FLEX, 1.0f},  {PRONE, 1.0f}, {PRONE, 5.0f}};

// The flag picks the class of the sound object, and the handlers have to match it: those marked
// spacial are played with PlaySpacialSound, the others with PlaySound. Changing a flag means
// changing the calls.
struct SoundRow {
    const char* name;
    bool spacial;
    int volume;
};

constexpr SoundRow SOUNDS[] = {
    {"Slv_tnt01", false, 74},  {"Slv_tnt02", false, 74},  {"Slv_tnt03", false, 74},
    {"Slv_tnt04", false, 74},  {"Slv_tnt05", false, 74},  {"Slv_tnt06", false, 74},
    {"Slv_tnt07", false, 74},  {"Slv_tnt08", false, 74},  {"Slv_tnt09", false, 74},
    {"Sls_atak01", true, 69},  {"Sls_dft01", false, 68},  {"Sls_fly01", true, 72},
    {"Sls_fly02", true, 73},   {"Sls_hov01", true, 70},   {"Sls_hov02", true, 71},
    {"Sls_shot01", false, 66}, {"Sls_shot02", false, 65}, {"Sls_clid01", true, 67},
};

constexpr const char* TAUNT_VOICES[] = {"Slv_tnt01", "Slv_tnt02", "Slv_tnt03",
                                        "Slv_tnt04", "Slv_tnt05", "Slv_tnt06",
                                        "Slv_tnt07", "Slv_tnt08", "Slv_tnt09"};
constexpr const char* FLY_SOUNDS[] = {"Sls_fly01", "Sls_fly02"};
constexpr const char* HOVER_SOUNDS[] = {"Sls_hov01", "Sls_hov02"};

// Builds the sounds in the order of SOUNDS, which lets Sound() use the index of a name in that
// table for this vector. The model comes before the animations because they are given its address.
struct RoriroAssets {
    RoriroAssets() {
        for (const AnimationRow& row : ANIMATIONS)
            animations.push_back(std::make_unique<FullAnimation>(GROUP, &model, row.name, row.steps));
        for (std::size_t i = 0; i < std::size(ACTIONS); ++i)
            actions.push_back(std::make_unique<ActionState>(
                static_cast<std::uint16_t>(i),
                animations[static_cast<std::size_t>(ACTIONS[i].animation)].get(), ACTIONS[i].scale,
                PLAY_FORWARD, 1, DURATION_FROM_ANIMATION));
        for (const SoundRow& row : SOUNDS) {
            if (row.spacial)
                sounds.push_back(std::make_unique<SpacialSound>(GROUP, DIRECTORY, row.name,
                                                                VolumeSlot{row.volume}));
            else
                sounds.push_back(std::make_unique<MonoSound>(GROUP, DIRECTORY, row.name,
                                                             VolumeSlot{row.volume}));
        }
    }
    FullModel model{GROUP, DIRECTORY, "sl_model"};
    SphereProxy sphere{GROUP, 2.9f};
    std::vector<std::unique_ptr<FullAnimation>> animations;
    std::vector<std::unique_ptr<ActionState>> actions;
    std::vector<std::unique_ptr<PlayableSound>> sounds;
};

RoriroAssets& Assets() {
    static RoriroAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVES[] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f)};
// In the order of the intent constants in the header. DYING has a time of 0 and is ended by its
// own spawn handler after its last burst.
const IntentState INTENTS[] = {
    IntentState(0, 2.0f), IntentState(1, 1.0f), IntentState(2, 1.0f), IntentState(3, 1.0f),
    IntentState(4, 0.0f), IntentState(5, 0.1f), IntentState(6, 0.9f),
};

bool AlliesRemain() {
    return VezivoMember::Instances().CountInScene() > 0 ||
           ZapperMember::Instances().CountInScene() > 0;
}

// Does no check of its own. It relies on CheckRoute having passed startNode and all links, and on
// SetRoute being given nodes from 0 to 43.
const RoriroNode& Node(std::int16_t index) {
    return roriroParameters.nodes[index];
}

bool InGraph(std::int32_t index) {
    return index >= 0 && index < RORIRO_NODES;
}

// Passes null through, so callers need one test for both no thing and a thing that does not move.
MovingThing* Moving(Thing* thing) {
    return thing ? thing->AsMovingThing() : nullptr;
}

} // namespace

void LoadRoriroParameters() {
    LoadControlFile("roriro", &roriroParameters, sizeof roriroParameters);
}

void Roriro::CheckRoute(const RoriroParameters& block) {
    if (!InGraph(block.startNode)) {
        std::ostringstream text;
        text << "bad startNode in roriro's route: " << block.startNode;
        FatalError(text.str().c_str());
    }
    // Checks link2 at plain nodes too, although it is followed only from a perch. A link of 44 at
    // node 7 stops with "bad link in roriro's route at node 7: 44".
    for (int i = 0; i < RORIRO_NODES; ++i) {
        const RoriroNode& node = block.nodes[i];
        for (const std::int16_t link : {node.link0, node.link1, node.link2}) {
            if (InGraph(link)) continue;
            std::ostringstream text;
            text << "bad link in roriro's route at node " << i << ": " << link;
            FatalError(text.str().c_str());
        }
    }
}

const IntentState& Roriro::IntentDefinition(std::int32_t index) {
    return StateAt(INTENTS, index, "Unhandled intent in Roriro's INTENT_SPAWN_HANDLER",
                   StateFault::TEXT_ALONE);
}

const ActionState& Roriro::ActionDefinition(std::int32_t index) {
    return StateAt(Assets().actions, index, "no roriro action");
}

PlayableSound& Roriro::Sound(const char* name) {
    for (std::size_t i = 0; i < std::size(SOUNDS); ++i)
        if (std::strcmp(SOUNDS[i].name, name) == 0) return *Assets().sounds[i];
    FatalError3("no roriro sound ", name, "");
}

Roriro::Roriro(const Position& where, const Orientation& facing)
    : hitPoints(roriroParameters.hitPoints, roriroParameters.hitPoints),
      tauntTrigger(40.0f, 1, 0.0f), tauntVoice(0, 8, 0.0f, 0), flySound(0, 1, 0.0f, 0),
      hoverSound(0, 1, 0.0f, 0), fleeLink(0, 2, 0.0f, 0), currentNode(roriroParameters.startNode),
      previousNode(roriroParameters.startNode) {
    // The initialisers above only copy startNode. No node is looked up before this check has
    // passed.
    CheckRoute(roriroParameters);
    RoriroAssets& assets = Assets();
    UseBaseModelAndProxy(assets.model, assets.sphere);
    Place(where, facing);
    SetElasticity(0.5f);
    SetFriction(1.0f);
    SetDrag(0.36f, 0.49f);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    States()->NewMotive(MOTIVES[WITH_ALLIES]);
    SetItemClass(RORIRO_CLASS_ID, HandlerFlagsOf<Roriro>());
    EndConstruction();
}

// Keeps him going the same way along a chain by not turning back. At node 5 with links 4 and 6,
// coming from 4 gives 6 and coming from 6 gives 4. If he came from neither, for instance over a
// link2 or at the start, link0 is taken.
std::int16_t Roriro::NextPlainNode() const {
    const RoriroNode& node = Node(currentNode);
    return node.link0 == previousNode ? node.link1 : node.link0;
}

// Right after a hit five times the radius is enough. With a radius of 4, a hit 15 away from the
// node counts as arrived, so the motive goes on to choose the next node instead of sending him
// back to this one.
bool Roriro::Arrived() const {
    const Position& at = Node(currentNode).position;
    const float r = roriroParameters.nodeRadius;
    return IsInRange(r, at) || (States()->PreviousIntent().type == HIT && IsInRange(5.0f * r, at));
}

void Roriro::FaceThe(const Position& where) {
    const RoriroParameters& p = roriroParameters;
    // No direction leads from a point to itself.
    if (where == GetPosition()) return;
    SpinToOrientation(Orientation(DirectionTo(where)), p.turnSpeed, p.turnFactor,
                      p.turnLookahead);
}

// Called when the last zapper has fallen and no Vezivo is left. The six new ones are allies again,
// so he stays in the first phase until they are gone.
void Roriro::Release() {
    // Takes the head afresh each time, because the spiral just deleted can no longer lead to the
    // next one.
    while (auto* spiral = ZapperSpiral::Instances().HeadInScene())
        delete ZapperSpiral::Of(spiral);
    for (const Position& at : RELEASE_POINTS)
        new Vezivo(at, Orientation(SOUTH));
}

// Asks one Vezivo at random to attack, unless one is attacking already. Called each time the alarm
// intent is started.
void Roriro::SendVezivo() {
    const int n = VezivoMember::Instances().CountInScene();
    if (n == 0) return;
    for (auto* v = VezivoMember::Instances().HeadInScene(); v; v = VezivoMember::InstanceList::Next(v))
        if (VezivoMember::Of(v)->States()->PreviousMotive().type == Vezivo::ATTACK) return;
    // Scales the draw to 0 to n - 1. With n = 6, a draw of 16000 gives 2.93 and so 2; a draw of
    // 32767 gives 6, which the next line brings back to 5. Without that the walk below would run
    // off the list's end.
    int k = static_cast<int>(static_cast<float>(platform::Rand()) / 32767.0f *
                             static_cast<float>(n));
    if (k >= n) k = n - 1;
    auto* v = VezivoMember::Instances().HeadInScene();
    while (k-- > 0)
        v = VezivoMember::InstanceList::Next(v);
    VezivoMember::Of(v)->SendMail(this, VEZIVO_ATTACK, StateArgs(), 0.0f);
}

MAIL_HANDLER(Roriro) {
    switch (letter.code) {
    case VILLAIN_CHEAT_KILL:
    case VILLAIN_MENU_DESTROY:
        // Emptied first, so that after the dying intent the spawn handlers see no points and start
        // nothing.
        hitPoints.Empty();
        states.ZapIntent(INTENTS[DYING]);
        break;
    case RORIRO_VEZIVO_DESTROYED:
        // Ending the motive lets the global spawn handler count again: with a zapper still up he
        // goes back to WITH_ALLIES, otherwise he is alone. If the zappers fell before the last
        // Vezivo, there is no release.
        if (VezivoMember::Instances().CountInScene() == 0) states.EndMotive();
        break;
    case RORIRO_ZAPPER_DESTROYED:
        if (!AlliesRemain()) Release();
        break;
    default:
        break;
    }
}

BUMP_HANDLER(Roriro) {
    // With allies about, salt has no effect at all.
    if (bump.otherClass != SALT_SPIT_CLASS_ID || states.PreviousMotive().type != ALONE) return;
    // One point for each salt spit, stopping at zero. With 1 point left, a hit gives 0 and starts
    // DYING; later hits find DYING already running and do not restart it.
    if (hitPoints.points > 0) hitPoints.SetPoints(hitPoints.points - 1);
    if (hitPoints.points > 0)
        states.ZapIntent(INTENTS[HIT]);
    else if (states.PreviousIntent().type != DYING)
        states.ZapIntent(INTENTS[DYING]);
}

GLOBAL_SPAWN_HANDLER(Roriro) {
    if (hitPoints.points <= 0) return;
    states.NewMotive(MOTIVES[AlliesRemain() ? WITH_ALLIES : ALONE]);
}

MOTIVE_SPAWN_HANDLER(Roriro) {
    // Keeps a dead Roriro from taking up a new intent when the dying one ends.
    if (hitPoints.points <= 0) return;
    CharacterStates& states = *States();
    const RoriroParameters& p = roriroParameters;
    Thing* hero = NewestTolvek();
    if (motive.type == WITH_ALLIES) {
        if (hero && IsInRange(p.alarmRange, hero)) {
            states.NewIntent(INTENTS[ALARM]);
            SendVezivo();
        } else {
            states.NewIntent(INTENTS[HOME]);
        }
        return;
    }
    if (motive.type != ALONE) return;
    // Flying is done in intents of 1 s; until he is there, each new one heads for the same node.
    if (!Arrived()) {
        states.NewIntent(INTENTS[FLY_TO_NODE]);
        return;
    }
    if (!hero) {
        states.NewIntent(INTENTS[HOVER_AT_NODE]);
        return;
    }
    const RoriroNode& node = Node(currentNode);
    // A hit counts as fleeing even when the hero is far off, so he leaves a perch once he has been
    // struck.
    const bool flee = IsInRange(p.fleeRange, hero) || states.PreviousIntent().type == HIT;
    // A plain node is only passed through, with or without the hero near. Only at a perch does he
    // stay, and only fleeing moves him on from there.
    if (flee || !node.perch) {
        std::int16_t next = NextPlainNode();
        if (flee && node.perch) {
            // A random one of the three links, which may lead back where he came from.
            const std::int32_t link = fleeLink.Value();
            next = link == 0 ? node.link0 : link == 1 ? node.link1 : node.link2;
        }
        // Has to be saved before currentNode is overwritten, since NextPlainNode needs it to tell
        // the way back.
        previousNode = currentNode;
        currentNode = next;
        states.NewIntent(INTENTS[FLY_TO_NODE]);
        return;
    }
    // The hero goes along as a Smart reference because he may be gone before the spit leaves.
    if (IsInRange(p.spitRange, hero))
        states.NewIntent(INTENTS[SPIT], StateArgs(Smart<Thing>(hero)));
    else
        states.NewIntent(INTENTS[HOVER_AT_NODE]);
}

INTENT_SPAWN_HANDLER(Roriro) {
    (void)parent;
    CharacterStates& states = *States();
    // Runs again whenever the intent needs another action; intent.actions tells how many it has
    // had, which DYING uses to count its stages.
    switch (intent.type) {
    case ALARM:
        states.NewAction(ActionDefinition(FLEX));
        if (!IsSoundPlaying()) PlaySpacialSound(Sound(HOVER_SOUNDS[hoverSound.Value()]), false, 1.0f);
        break;
    case HOME:
        // Silence decides the flying sound: while a sound still plays he flexes and starts nothing
        // new. A taunt that comes due during another sound gives the gesture without the voice.
        if (tauntTrigger.IsTriggered()) {
            states.NewAction(ActionDefinition(FLEX));
            if (!IsSoundPlaying()) PlaySound(Sound(TAUNT_VOICES[tauntVoice.Value()]), false, 1.0f);
        } else if (IsSoundPlaying()) {
            states.NewAction(ActionDefinition(FLEX));
        } else {
            states.NewAction(ActionDefinition(FLY));
            PlaySpacialSound(Sound(FLY_SOUNDS[flySound.Value()]), false, 1.0f);
        }
        break;
    case FLY_TO_NODE:
        states.NewAction(ActionDefinition(FLY));
        PlaySpacialSound(Sound(FLY_SOUNDS[flySound.Value()]), false, 1.0f);
        break;
    case HOVER_AT_NODE:
        states.NewAction(ActionDefinition(GLIDE));
        break;
    case DYING:
        // Three stages, one for each action: the fall with the first burst, a second burst with
        // lightning after one slow prone, and the report after another.
        if (intent.actions == 0) {
            SetFallAcceleration(10.0f);
            states.NewAction(ActionDefinition(SLOW_PRONE));
            for (int i = 0; i < 10; ++i)
                new Shrapnel(position, Direction(0u) * 4.5f, 0);
            new StaticBall(position, GetOrientation().forward.Opposite() * 10.0f, 1.0f);
            PlaySound(Sound("Sls_dft01"), false, 1.0f);
        } else if (intent.actions == 1) {
            // The factor grows with i, from 0 to 18, so the pieces spread out at different
            // distances instead of as one shell.
            for (int i = 0; i < 10; ++i)
                new Shrapnel(position, Direction(0u) * (2.0f * static_cast<float>(i)), 0);
            for (int i = 0; i < 5; ++i) {
                const Direction d(0u);
                // The same direction gives both place and orientation, so each bolt starts 4 out
                // from him and points away.
                new Lightning(position + d * 4.0f, Orientation(d));
            }
            PlaySound(Sound("Sls_dft01"), false, 1.0f);
            states.NewAction(ActionDefinition(SLOW_PRONE));
        } else {
            // Without a Director the report is left out and the burst still happens.
            if (Thing* director = NewestDirector())
                director->SendMail(this, DIRECTOR_RORIRO_DEFEATED, StateArgs(), DIRECTOR_DELAY);
            for (int i = 0; i < 15; ++i)
                new Shrapnel(position, Direction(0u) * (2.0f * static_cast<float>(i)), 0);
            states.EndIntent();
        }
        break;
    case HIT: {
        // HIT is started only with points left, so the ratio is above 0. Of 10 points, 8 left
        // gives 0.8 and the light bump, 5 gives the first shot sound, 2 the second.
        const float ratio =
            static_cast<float>(hitPoints.points) / static_cast<float>(hitPoints.maximum);
        if (ratio < 0.3f) {
            PlaySound(Sound("Sls_shot02"), false, 1.0f);
            states.NewAction(ActionDefinition(PRONE));
        } else if (ratio < 0.7f) {
            PlaySound(Sound("Sls_shot01"), false, 1.0f);
            states.NewAction(ActionDefinition(PRONE));
        } else {
            PlaySpacialSound(Sound("Sls_clid01"), false, 1.0f);
            states.NewAction(ActionDefinition(BUMPED1));
        }
        break;
    }
    case SPIT: {
        // The hero may have vanished since the motive chose to spit.
        if (!intent.args.thing.IsValid()) {
            states.EndIntent();
            break;
        }
        // Spitting takes two actions. The first call starts SPIT1; when that is over this branch
        // fires the spit and plays SPIT2.
        if (states.PreviousAction().type == SPIT1) {
            Thing& target = *intent.args.thing.Get();
            const Direction way = DirectionTo(&target);
            // His own velocity is added so that the spit leaves at 80 relative to him. It reaches
            // as far as the range at which he decides to spit.
            new RoboSpit(RelativePosition(4.5f, -1.7f, 0.0f), Orientation(way),
                         Velocity() + way * 80.0f, roriroParameters.spitRange, 1);
            states.NewAction(ActionDefinition(SPIT2));
            PlaySpacialSound(Sound("Sls_atak01"), false, 1.0f);
        } else {
            states.NewAction(ActionDefinition(SPIT1));
        }
        break;
    }
    default:
        break;
    }
}

INTENT_FORCE_HANDLER(Roriro) {
    (void)parent;
    Thing* hero = NewestTolvek();
    if (!hero) return;
    const RoriroParameters& p = roriroParameters;
    switch (intent.type) {
    case ALARM:
        // The push acts on the hero, not on Roriro, who does not steer during the alarm.
        if (MovingThing* moving = Moving(hero))
            moving->PushAwayFrom(GetPosition(), p.repelSpeed, p.repelFactor, p.repelLookahead);
        break;
    case HOME:
        // Inside the radius he is not pushed, so he drifts there instead of being held to the
        // exact point.
        if (!IsInRange(p.nodeRadius, p.homeSpot))
            PushToPosition(p.homeSpot, p.flySpeed, p.flyFactor, p.flyLookahead);
        FaceThe(hero->GetPosition());
        break;
    case FLY_TO_NODE: {
        const Position& at = Node(currentNode).position;
        FaceThe(at);
        PushToPosition(at, p.flySpeed, p.flyFactor, p.flyLookahead);
        break;
    }
    case HOVER_AT_NODE:
        FaceThe(hero->GetPosition());
        break;
    case SPIT:
        // The target lies behind him and is worked out anew at each call, so he keeps backing off
        // for as long as he spits.
        PushToPosition(BehindBy(5.0f), p.flySpeed, p.flyFactor, p.flyLookahead, 10.0f);
        FaceThe(hero->GetPosition());
        break;
    // HIT and DYING get no steering, which leaves him to his momentum and, when dying, to the
    // fall.
    default:
        break;
    }
}
