/*
 * Runs the zapper as layers of timed states. The global spawn handler picks a motive by what the
 * scene holds; the motive handler turns it into one intent at a time, the intent handler into
 * effects and actions, and the start of a zapping action makes the bolt and mails the target. The
 * force handler steers during an intent, while letters and bumps can replace the motive. The armed
 * flag carries a finished arming to the next decision. LoadZapperParameters must run before the
 * first intent, because intents, actions and effects take their times from its block.
 */
#include "robobugs/Zapper.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Explosion.h"
#include "effects/MultipleExplosion.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/StaticBall.h"
#include "effects/TolvekSpit.h"
#include "effects/ZapperSpiral.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/FloatEngine.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateTable.h"
#include "framework/time/FrameTiming.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "render/models/TextureAnimation.h"
#include "robobugs/Zap.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <deque>
#include <memory>

ZapperParameters zapperParameters{};

namespace {

constexpr int GROUP = 32;
constexpr const char* DIRECTORY = "zapper";

// The order of the members matters: they are built from top to bottom, and the textures, the set,
// the model and the animations each take the address of something declared above them.
struct ZapperAssets {
    RenderImage grillImage{GROUP, DIRECTORY, "ZP_GRILL", 16, 16, 8, 1};
    RenderImage metalImage{GROUP, DIRECTORY, "ZP_METAL", 16, 16, 8, 1};
    RenderImage chargeImage{GROUP, DIRECTORY, "ZP_GRILL2", 16, 16, 8, 4};
    Texture grill{GROUP, "ZP_GRILL", &grillImage, 1.0f, 0, 2};
    Texture metal{GROUP, "ZP_METAL", &metalImage, 1.0f, 0, 0};
    TextureSet set{GROUP, &grill, &metal};
    SimpleModel model{GROUP, DIRECTORY, "zp_model", &set};
    TextureAnimation grillCharge{GROUP, &model, &grill, &chargeImage, 4};
    TextureAnimation grillSteady{GROUP, &model, &grill, &grillImage, 1};
    SphereProxy proxy{GROUP, 8.3f};
    SpacialSound zap{GROUP, DIRECTORY, "zps_zap01", VolumeSlot{88}};
    SpacialSound hit{GROUP, DIRECTORY, "zp_hit01", VolumeSlot{89}};
    SpacialSound arm{GROUP, DIRECTORY, "zp_arm01", VolumeSlot{87}};
};

// Built on the first call, so code that runs during start-up in another file still gets finished
// assets, whatever the order of initialisation.
ZapperAssets& Assets() {
    static ZapperAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// The place in the table and the number in each entry must agree: MotiveOf looks up by place,
// while the handlers switch on the type. Only the hunt has a time of its own.
const MotiveState MOTIVES[6] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f),
                                MotiveState(2, 0.0f), MotiveState(3, Zapper::HUNT_SECONDS),
                                MotiveState(4, 0.0f), MotiveState(5, 0.0f)};

// The states armTime times, made when the block is read. A later read makes new ones and keeps
// the old: a running state still points at its definition.
struct TimedStates {
    // Each entry's number equals its place, as in MOTIVES. Action 2 is a filler that keeps 3 and 4
    // in their places; ActionOf refuses it.
    explicit TimedStates(float armTime)
        : intents{IntentState(0, 2.0f), IntentState(1, 1.0f), IntentState(2, armTime),
                  IntentState(3, 2.0f), IntentState(4, 0.0f), IntentState(5, 0.0f),
                  IntentState(6, 4.0f), IntentState(7, 2.0f)},
          actions{ActionState(0, 1.0f), ActionState(1, 2.0f), ActionState(2, 0.0f),
                  ActionState(3, 1.0f), ActionState(4, armTime)},
          effects{EffectState(0, &Assets().grillCharge, armTime * 4.0f, PLAY_FORWARD, 1,
                              DURATION_FROM_ANIMATION),
                  EffectState(1, &Assets().grillSteady, 1.0f, HOLD_FIRST, 0, 1.0f),
                  EffectState(2, &Assets().grillCharge, 1.0f, HOLD_LAST, 0, 1.0f)} {}
    IntentState intents[8];
    ActionState actions[5];
    EffectState effects[3];
};

// A deque, because adding at its end leaves references to the older elements valid. A vector could
// move them and leave running states pointing at freed memory.
std::deque<TimedStates>& Timed() {
    static std::deque<TimedStates> timed;
    return timed;
}

// The newest block wins: states begun after a reload use the new armTime, those already running
// keep their old definitions. Motives don't pass through here, so a zapper built too early fails
// only when its first intent is looked up.
const TimedStates& Current() {
    if (Timed().empty()) FatalError("zapper made before its parameter block was loaded");
    return Timed().back();
}

// Shared by every zapper: the grill light they all show and when it moves on.
float nextGrillFlash = 0.0f;
std::uint16_t grillLight = 1;

bool Is(const Thing& thing, const ClassID& id) {
    return thing.ItemClass() == id;
}

} // namespace

// The block is read before the states are made, since their constructor takes armTime from it.
// Each call adds one more set to Timed().
void LoadZapperParameters() {
    LoadControlFile("zapper", &zapperParameters, sizeof zapperParameters);
    Timed().emplace_back(zapperParameters.armTime);
}

const MotiveState& Zapper::MotiveOf(std::int32_t index) {
    return StateAt(MOTIVES, index, "no zapper motive");
}

const IntentState& Zapper::IntentOf(std::int32_t index) {
    return StateAt(Current().intents, index, "no zapper intent");
}

const ActionState& Zapper::ActionOf(std::int32_t index) {
    // Slot 2 of its table is none of its actions.
    if (index == 2) FatalErrorWithValue("no zapper action", 2.0f);
    return StateAt(Current().actions, index, "no zapper action");
}

const EffectState& Zapper::EffectOf(std::int32_t index) {
    return StateAt(Current().effects, index, "no zapper effect");
}

SimpleModel& Zapper::Model() {
    return Assets().model;
}

TextureAnimation& Zapper::GrillCharge() {
    return Assets().grillCharge;
}

TextureAnimation& Zapper::GrillSteady() {
    return Assets().grillSteady;
}

SpacialSound& Zapper::ZapSound() {
    return Assets().zap;
}

SpacialSound& Zapper::HitSound() {
    return Assets().hit;
}

SpacialSound& Zapper::ArmSound() {
    return Assets().arm;
}

std::uint16_t Zapper::GrillLight() {
    return grillLight;
}

float Zapper::NextGrillFlash() {
    return nextGrillFlash;
}

Zapper::Zapper(const Position& where, const Orientation& facing) {
    (void)facing; // a zapper always faces north
    UseBaseModelAndProxy(Model(), Assets().proxy);
    Place(where, Orientation(NORTH, UP));
    armed = false;
    SetMass(zapperParameters.mass);
    SetFriction(0.01f);
    SetElasticity(1.0f);
    // The timer is shared, so each new zapper also puts off the next change of light for those
    // already there: one made at 12.0 s sets it to 12.1 s.
    nextGrillFlash = gameClock.Seconds() + GRILL_FLASH;
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_VILLIANS_CLASS_ID, 0, false);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    States()->NewMotive(MotiveOf(IDLE));
    SetItemClass(ZAPPER_CLASS_ID, HandlerFlagsOf<Zapper>());
    EndConstruction();
}

// Walks the scene's list from its head and counts until it meets the zapper. ToSpiral uses the
// result to give each zapper its own point, so when an earlier one leaves the list, those behind
// it move up one index and head for another point.
std::uint16_t Zapper::GetIndex(const Thing* zapper) {
    if (!zapper) Fatal("no character specified in GetIndex:", ' ', ZAPPER_CLASS_ID);
    auto& list = ZapperMember::Instances();
    const int count = list.CountInScene();
    if (count == 0) Fatal("GetIndex found no characters in database:", ' ', ZAPPER_CLASS_ID);
    auto* member = list.HeadInScene();
    for (int i = 0; i < count && member; ++i, member = ZapperMember::InstanceList::Next(member))
        if (static_cast<const Thing*>(ZapperMember::Of(member)) == zapper)
            return static_cast<std::uint16_t>(i);
    Fatal("GetIndex did not find character in database:", ' ', ZAPPER_CLASS_ID);
}

void Zapper::Intend(std::int32_t intent, const StateArgs& args) {
    States()->NewIntent(IntentOf(intent), args);
}

// --- choosing ---

GLOBAL_SPAWN_HANDLER(Zapper) {
    // A zapper that has overloaded takes no further task; what is left for it is to blow up.
    if (states.PreviousMotive().type == OVERLOAD) return;
    if (VozirizaMember* voziriza = NewestVoziriza()) {
        // Voziriza comes before any guarding. The distance at this moment only picks which way to
        // move while she is out of reach, the spiral or herself; both motives arm and zap alike
        // once she is in range.
        const bool near = IsInRange(zapperParameters.range, voziriza);
        states.NewMotive(MotiveOf(near ? APPROACH_VOZIRIZA : WAIT_ON_SPIRAL),
                         StateArgs(Smart<Thing>(voziriza)));
        return;
    }
    if (Thing* door = NewestNidDoor()) {
        ChooseGuard(states, *door);
        return;
    }
    states.NewMotive(MotiveOf(GUARD));
}

void Zapper::ChooseGuard(CharacterStates& states, Thing& door) {
    auto* guarded = dynamic_cast<NidDoorMember*>(&door);
    // A door's own guard choosing again (after a zap on the hero ended its task) keeps the door:
    // else it would leave for the matchbox with the door still naming it, and no zapper would
    // ever guard the door again.
    if (guarded && (!guarded->guard.IsValid() || guarded->guard.Get() == this)) {
        guarded->guard = Smart<Thing>(this);
        states.NewMotive(MotiveOf(GUARD), StateArgs(Smart<Thing>(&door)));
        return;
    }
    // Also reached when the door is not a NidDoorMember, because the cast above then gives null.
    MatchboxMember* box = NewestMatchbox();
    if (!box) Fatal("Zapper Message: There was a niddoor found on a level without a matchbox!");
    // A matchbox guarded already is guarded again, its guard kept.
    if (!box->guard.IsValid()) box->guard = Smart<Thing>(this);
    states.NewMotive(MotiveOf(GUARD), StateArgs(Smart<Thing>(box)));
}

MOTIVE_SPAWN_HANDLER(Zapper) {
    // One decision per arming.
    const bool wasArmed = armed;
    // Cleared whichever branch follows, so a charge that this decision does not use is lost and
    // the zapper has to arm again. The copy above must therefore be taken first.
    armed = false;
    const Smart<Thing> target = motive.args.thing;
    CharacterStates& states = *States();
    const float range = zapperParameters.range;
    switch (motive.type) {
    case IDLE:
        Intend(IDLING);
        break;
    case WAIT_ON_SPIRAL:
    case APPROACH_VOZIRIZA:
        // Voziriza is gone, so the motive has nothing left to do. Ending it lets the global spawn
        // handler choose again.
        if (!target.IsValid()) {
            states.EndMotive();
        } else if (IsInRange(range, target.Get())) {
            // In range this takes two decisions: the first arms, the next one, finding the flag
            // set, zaps. If she slips out of range in between, the charge is spent and the zapper
            // moves again.
            if (wasArmed)
                Intend(ZAP, StateArgs(target));
            else
                Intend(ARM);
        } else {
            Intend(motive.type == WAIT_ON_SPIRAL ? TO_SPIRAL : APPROACH, StateArgs(target));
        }
        break;
    case HUNT: {
        Thing* hero = NewestTolvek();
        if (!hero) {
            states.EndMotive();
            break;
        }
        const Smart<Thing> h(hero);
        if (IsInRange(range, hero)) {
            FaceHero(h, wasArmed);
        } else if (wasArmed) {
            // Armed and the hero away: the first other robot bug near enough takes the zap.
            Thing* prey = nullptr;
            // Takes the first match in list order, not the nearest. The reach is twice the normal
            // range, the same limit the zapping action applies to robot bugs: with a range of 50,
            // a bug 90 away will do. Zappers are passed over, which also keeps this one from
            // choosing itself. With no prey it goes on after the hero.
            for (auto* m = AllRoboBugs::Instances().HeadInScene(); m && !prey;
                 m = AllRoboBugs::InstanceList::Next(m)) {
                Thing* bug = AllRoboBugs::Of(m);
                if (!Is(*bug, ZAPPER_CLASS_ID) && bug->IsInRange(2.0f * range, this)) prey = bug;
            }
            Intend(prey ? ZAP : APPROACH, StateArgs(prey ? Smart<Thing>(prey) : h));
        } else {
            Intend(APPROACH, StateArgs(h));
        }
        break;
    }
    case OVERLOAD:
        // The previous intent serves as the memory here: the first decision of the motive finds
        // another intent and overloads, the second finds OVERLOADING and blows up.
        Intend(states.PreviousIntent().type == OVERLOADING ? BLOW_UP : OVERLOADING,
               StateArgs(target));
        break;
    case GUARD: {
        Thing* hero = NewestTolvek();
        if (hero && IsInRange(range, hero))
            FaceHero(Smart<Thing>(hero), wasArmed);
        else
            Intend(HOVER, StateArgs(target));
        break;
    }
    default:
        FatalErrorWithValue("Unhandled motive in Zapper's MOTIVE_SPAWN_HANDLER",
                            static_cast<float>(motive.type));
    }
}

// Shared by hunting and guarding. After a short circuit it sets no intent, since the letter just
// sent to this zapper replaces the motive with OVERLOAD.
void Zapper::FaceHero(const Smart<Thing>& hero, bool wasArmed) {
    if (!wasArmed) {
        Intend(ARM);
        return;
    }
    if (ShortCircuit()) return;
    Intend(ZAP, StateArgs(hero));
}

// Stops at the first zapper that fits, so one decision never sets off more than one partner.
// HasStates must be asked before States() is used on the other.
bool Zapper::ShortCircuit() {
    for (auto* m = ZapperMember::Instances().HeadInScene(); m;
         m = ZapperMember::InstanceList::Next(m)) {
        Thing* other = ZapperMember::Of(m);
        if (other == this || !other->HasStates()) continue;
        if (other->States()->PreviousIntent().type != ARM) continue;
        if (!other->IsInRange(zapperParameters.range, this)) continue;
        const Smart<Thing> partner(other), self(this);
        other->SendMail(this, ZAPPER_SHORT_CIRCUIT, StateArgs(partner), 0.0f);
        SendMail(other, ZAPPER_SHORT_CIRCUIT, StateArgs(self), 0.0f);
        return true;
    }
    return false;
}

// --- doing ---

INTENT_SPAWN_HANDLER(Zapper) {
    (void)parent;
    CharacterStates& states = *States();
    // Ends the last intent's effect before the new one sets its own, so the grill doesn't keep
    // charging or flickering into an intent such as BLOW_UP that starts no effect.
    states.EndEffect();
    const Smart<Thing> target = intent.args.thing;
    switch (intent.type) {
    case TO_SPIRAL:
    case APPROACH:
    case HOVER:
        states.NewEffect(EffectOf(GRILL_STEADY));
        states.NewAction(ActionOf(STEER));
        break;
    case ARM:
        PlaySpacialSound(ArmSound(), false, 1.0f);
        states.NewEffect(EffectOf(GRILL_CHARGE));
        states.NewAction(ActionOf(ARMING));
        // Set as the arming begins, but read only by the next motive decision, which comes after
        // the wait. Since only that decision clears it, the flag outlives a change of motive: a
        // zapper hit while arming can start its hunt armed.
        armed = true;
        break;
    case ZAP:
        states.NewEffect(EffectOf(GRILL_FLICKER));
        states.NewAction(ActionOf(ZAPPING), StateArgs(target));
        break;
    case BLOW_UP:
        BlowUp();
        break;
    case IDLING:
        states.NewEffect(EffectOf(GRILL_STEADY));
        states.NewAction(ActionOf(REST));
        break;
    case OVERLOADING:
        Overload(target);
        break;
    default:
        FatalErrorWithValue("Unhandled intent in Zapper's INTENT_SPAWN_HANDLER",
                            static_cast<float>(intent.type));
    }
}

// Throws nine pieces of shrapnel, three rounds of visuals 2, 1 and 0, from one position taken at
// the start. The letters name this zapper as their sender, so deletion comes last.
void Zapper::BlowUp() {
    const Position at = GetPosition();
    for (int round = 0; round < 3; ++round) {
        FloatEngine speed(0.0f, 0);
        for (std::int32_t visual : {2, 1, 0}) {
            const Direction way(0u);
            const float s = speed.Value() * 15.0f;
            new Shrapnel(at, way * s, visual);
        }
    }
    new MultipleExplosion(at, 25.0f, BLAST_ZAPPER);
    if (Thing* director = NewestDirector())
        director->SendMail(this, DIRECTOR_ZAPPER_DESTROYED, StateArgs(), 0.0f);
    if (Thing* roriro = NewestRoriro())
        roriro->SendMail(this, RORIRO_ZAPPER_DESTROYED, StateArgs(), 0.0f);
    States()->DeleteMe();
}

// The number of balls is drawn once, before the loop; each ball starts 10 units from the centre
// and gets its own speed and direction. The zapping action that follows goes through the same
// begin handler as a real zap, so an overload started without a thing only plays the sound.
void Zapper::Overload(const Smart<Thing>& target) {
    IntegerEngine count(4, 8, -0.5f, 0);
    const std::int32_t n = count.Value();
    IntegerEngine speed(5, 20, 0.5f, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(speed.Value());
        const Direction way(0u);
        const Direction offset(0u);
        new StaticBall(GetPosition() + offset * 10.0f, way * k, 1.0f);
    }
    CharacterStates& states = *States();
    states.NewEffect(EffectOf(GRILL_FLICKER));
    states.NewAction(ActionOf(ZAPPING), StateArgs(target));
}

ACTION_BEGIN_HANDLER(Zapper) {
    (void)parent;
    if (action.type != ZAPPING) return;
    // Played before any test, so the zap is heard even when the target is gone or out of reach and
    // no bolt appears.
    PlaySpacialSound(ZapSound(), false, 1.0f);
    const Smart<Thing> target = action.args.thing;
    if (!target.IsValid()) return;
    Thing& t = *target.Get();
    const float range = zapperParameters.range;
    const Smart<Thing> self(this);
    if (Is(t, VOZIRIZA_CLASS_ID)) {
        // The range was tested when the intent was chosen, but the target may have moved since, so
        // each branch tests it again before making a bolt or sending a letter.
        if (!IsInRange(range, &t)) return;
        new Zap(self, target, 4.0f, ZAP_ORIGIN);
        t.SendMail(this, VOZIRIZA_ZAPPED, StateArgs(), 1.0f);
    } else if (Is(t, TOLVEK_CLASS_ID)) {
        if (!IsInRange(range, &t) || !IsLineClearOfFurniture(target)) return;
        new Zap(self, target, 0.666f, ZAP_ORIGIN);
        t.SendMail(this, HERO_ZAPPED, StateArgs(), 0.3f);
        // A letter to itself that ends the motive, so after zapping the hero the zapper chooses a
        // new task, even in the middle of a hunt. When furniture blocks the line the branch has
        // already returned, and the motive goes on.
        SendMail(this, ZAPPER_ZAP_DONE, StateArgs(), 1.5f);
    } else if (t.IsA(ALL_ROBO_BUGS_CLASS_ID)) {
        if (!IsInRange(2.0f * range, &t)) return;
        t.SendMail(this, ROBO_BUG_CAUGHT_IN_ZAP, StateArgs(), 0.0f);
        new Zap(self, target, 2.0f, ZAP_ORIGIN);
    }
}

// --- steering ---

void Zapper::PushTo(const Position& point) {
    const ZapperParameters& p = zapperParameters;
    PushToPosition(point, NULLVECTOR, p.approachSpeed, p.approachFactor, p.approachLookAhead,
                   PUSH_APPROACH);
}

void Zapper::KeepLevel() {
    const ZapperParameters& p = zapperParameters;
    SpinToOrientation(Orientation(NORTH, UP), NULLVECTOR, p.spinSpeed, p.spinFactor,
                      p.spinLookAhead, SPIN_APPROACH);
}

// Goes to the newest spiral, at the point that belongs to this zapper's index, so several zappers
// spread out instead of crowding one place. Without a spiral it is neither pushed nor turned.
void Zapper::ToSpiral() {
    auto* newest = ZapperSpiral::Instances().TailIn(CurrentSceneIndex());
    if (!newest) return;
    Position point;
    ZapperSpiral::Of(newest)->PointAt(GetIndex(this), point);
    PushTo(point);
    KeepLevel();
}

INTENT_FORCE_HANDLER(Zapper) {
    const Smart<Thing>& target = intent.args.thing;
    switch (intent.type) {
    case TO_SPIRAL:
        ToSpiral();
        break;
    case APPROACH:
        if (!target.IsValid()) return;
        PushTo(target->AheadBy(APPROACH_AHEAD));
        KeepLevel();
        break;
    case ARM:
        // Arming while waiting for Voziriza keeps the zapper on its moving place. Under every
        // other motive arming applies no force.
        if (parent.type == WAIT_ON_SPIRAL) ToSpiral();
        break;
    case HOVER:
        // A matchbox is guarded from 12.666 above it, a door from 12.666 in front. If the guarded
        // thing is gone, the zapper only keeps level until its next decision.
        if (target.IsValid())
            PushTo(Is(*target.Get(), MATCHBOX_CLASS_ID) ? target->AboveBy(GUARD_HOVER)
                                                        : target->AheadBy(GUARD_HOVER));
        KeepLevel();
        break;
    case ZAP:
    case BLOW_UP:
    case IDLING:
    case OVERLOADING:
        break;
    default:
        FatalErrorWithValue("Unhandled intent in Zapper's INTENT_FORCE_HANDLER",
                            static_cast<float>(intent.type));
    }
}

INTENT_DRAW_HANDLER(Zapper) {
    (void)intent;
    (void)parent;
    const float now = gameClock.Seconds();
    // The first zapper drawn after the time is up moves the light and the timer on; the others
    // then find the timer in the future. So the pace doesn't grow with the number of zappers, and
    // a long gap between draws gives one step, not several.
    if (now >= nextGrillFlash) {
        nextGrillFlash = now + GRILL_FLASH;
        // Steps 1 to 2, 2 to 3 and 3 back to 1, so the value stays within the three visuals set
        // below.
        grillLight = static_cast<std::uint16_t>(grillLight % 3 + 1);
    }
    for (unsigned k = 1; k <= 3; ++k)
        SetVisual(k, k == grillLight);
}

// --- told and touched ---

MAIL_HANDLER(Zapper) {
    // Once overloading, nothing may replace the motive: a second kill or short-circuit letter
    // would otherwise start the overload again and put off the end.
    if (states.PreviousMotive().type == OVERLOAD) return;
    switch (letter.code) {
    case VILLAIN_CHEAT_KILL:
    case VILLAIN_MENU_DESTROY:
        states.ZapMotive(MotiveOf(OVERLOAD));
        break;
    case ZAPPER_CHOOSE_TASK:
        // Only an idle zapper is set free; one that already has a task keeps it.
        if (states.PreviousMotive().type == IDLE) states.EndMotive();
        break;
    case ZAPPER_SHORT_CIRCUIT:
        states.ZapMotive(MotiveOf(OVERLOAD), StateArgs(letter.payload.thing));
        break;
    case ZAPPER_ZAP_DONE:
        states.EndMotive();
        break;
    default:
        break; // ROBO_BUG_CAUGHT_IN_ZAP, another zapper's zap, among them
    }
}

BUMP_HANDLER(Zapper) {
    // A reference to the states' own record, so everything needed from it is read before ZapMotive
    // puts a new motive in place.
    const Motive& before = states.PreviousMotive();
    if (before.type == OVERLOAD) return;
    const ClassID& from = bump.otherClass;
    if (from == TOLVEK_SPIT_CLASS_ID || from == SALT_SPIT_CLASS_ID || from == TOLVEK_CLASS_ID) {
        // A zapper leaving its post must take its name off the guarded thing. ChooseGuard treats a
        // valid guard as taken, so the door would otherwise stay closed to other zappers while
        // this one lives.
        if (before.type == GUARD && before.args.thing.IsValid()) {
            Thing* guarded = before.args.thing.Get();
            if (auto* door = dynamic_cast<NidDoorMember*>(guarded))
                door->guard = Smart<Thing>();
            else if (auto* box = dynamic_cast<MatchboxMember*>(guarded))
                box->guard = Smart<Thing>();
            else
                Fatal("The thing a zapper is guarding is neither a mathbox nor a niddor!");
        }
        // Also done during a hunt, so each further hit begins a new one with its full 40 s.
        states.ZapMotive(MotiveOf(HUNT));
    }
    // The sound answers to the whole projectile group, not just the two spits above, and stays
    // silent when the hero himself touches the zapper.
    if (bump.other.IsValid() && bump.other->IsA(ALL_TOLVEK_PROJECTILES_CLASS_ID))
        PlaySpacialSound(HitSound(), false, 1.0f);
}
