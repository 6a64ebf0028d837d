// The three bucky bugs' own minds: what each hunts, and how each takes a collision.
#include "robobugs/BuckyBug.h"

#include "audio/sound/SpacialSound.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "robobugs/RoboBugMoves.h"
#include "world/groups/AllFood.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

namespace {

// Null when the current scene has no grub in its list.
Thing* LastGrub() {
    auto* member = TransportGrubMember::Instances().TailIn(CurrentSceneIndex());
    return member ? TransportGrubMember::Of(member) : nullptr;
}

// The grub after this one in the current scene's list; null after the last.
Thing* NextGrub(Thing& grub) {
    auto* self = dynamic_cast<TransportGrubMember*>(&grub);
    // A thing that is no grub gives null just as the last grub does, so the caller checks the item
    // class first.
    if (!self) return nullptr;
    auto* next = TransportGrubMember::InstanceList::Next(self);
    return next ? TransportGrubMember::Of(next) : nullptr;
}

} // namespace

// --- Easy ---

EasyBuckyBug::EasyBuckyBug(const Position& where, const Orientation& facing,
                           const Vector& velocity)
    : ClassMember(BuckyKind::EASY, where, facing, velocity) {
    // The class claims food here and nowhere else: once HOLD_CLAIM has ended, GlobalSpawnHandler
    // offers no way back to it. Food whose approachOffset is 0 is claimed too, but its motive ends
    // as it begins.
    const Smart<AllFood> food = AllFood::FindUnclaimedFood1();
    if (food.IsValid()) {
        food->claimer = Smart<Thing>(this);
        States()->NewMotive(MotiveOf(Kind(), HOLD_CLAIM), On(food.Get()));
    } else {
        States()->NewMotive(MotiveOf(Kind(), LOITER));
    }
    SetItemClass(EASY_BUCKY_BUG_CLASS_ID, HandlerFlagsOf<EasyBuckyBug>());
    EndConstruction();
}

// Writes targetPoint when it succeeds and leaves it alone when it returns false. Food at (10, 0,
// 0) facing along x with an offset of 2 gives (12, 0, 0).
bool EasyBuckyBug::FoodPlace(Thing& food) {
    auto* f = dynamic_cast<AllFood*>(&food);
    if (!f || f->approachOffset == 0.0f) return false;
    targetPoint = food.GetPosition() + food.GetOrientation().forward * f->approachOffset;
    return true;
}

GLOBAL_SPAWN_HANDLER(EasyBuckyBug) {
    // The ended motive's target says how far the bug has come along the grub list. With grubs A,
    // B, C, D and a random start at B, it visits B, C and D, then begins AFTER_LAST_GRUB with D
    // still as its target. When that ends, the same test asks again whether a grub now follows D.
    const Smart<Thing>& previous = states.PreviousMotive().args.thing;
    if (previous.IsValid() && previous->ItemClass() == TRANSPORT_GRUB_CLASS_ID) {
        if (Thing* next = NextGrub(*previous.Get()))
            states.NewMotive(MotiveOf(Kind(), VISIT_GRUB), On(next));
        else
            states.NewMotive(MotiveOf(Kind(), AFTER_LAST_GRUB), StateArgs(previous));
        return;
    }
    // Reached when the last target was no grub or is gone, so the walk along the list starts
    // afresh at a random grub.
    if (Thing* grub = RandomGrub()) {
        states.NewMotive(MotiveOf(Kind(), VISIT_GRUB), On(grub));
        return;
    }
    if (Thing* hero = NewestTolvek()) {
        // An earlier target that still exists makes for the stubborn hunt: HUNT_PREY chases at any
        // distance and does not stop for grubs. HUNT_HERO gives way as soon as there is a grub,
        // and only watches a hero beyond huntRange.
        states.NewMotive(MotiveOf(Kind(), previous.IsValid() ? HUNT_PREY : HUNT_HERO), On(hero));
        return;
    }
    states.NewMotive(MotiveOf(Kind(), LOITER));
}

MOTIVE_BEGIN_HANDLER(EasyBuckyBug) {
    switch (motive.type) {
    case HOLD_CLAIM: {
        const Smart<Thing>& food = motive.args.thing;
        if (!food.IsValid() || !FoodPlace(*food.Get())) States()->EndMotive();
        break;
    }
    case LOITER:
    case AFTER_LAST_GRUB:
        // Drops the place left by the motive before, so the first spawn wanders to a new random
        // point.
        targetPoint = Position();
        break;
    case HUNT_HERO:
    case HUNT_PREY:
    case ROVE:
    case VISIT_GRUB:
        break;
    default: Unhandled("MOTIVE_BEGIN_HANDLER", "Motive");
    }
}

MOTIVE_SPAWN_HANDLER(EasyBuckyBug) {
    if (ArmedRule()) return;
    const Smart<Thing>& target = motive.args.thing;
    CharacterStates& states = *States();
    switch (motive.type) {
    case HUNT_HERO:
        if (AnyGrub()) {
            states.EndMotive();
            return;
        }
        if (RecoilPause(motive)) return;
        ChaseRule(target, true);
        break;
    case HUNT_PREY:
        if (RecoilPause(motive)) return;
        ChaseRule(target, false);
        break;
    case HOLD_CLAIM:
        if (!target.IsValid()) {
            states.EndMotive();
            return;
        }
        if (RecoilPause(motive)) return;
        // A recoil clears the target point, so the place is worked out again from where the food
        // is now.
        if (!HasTargetPoint() && !FoodPlace(*target.Get())) {
            states.EndMotive();
            return;
        }
        ApproachRule(true);
        break;
    case LOITER:
        if (AnyGrub()) {
            states.EndMotive();
            return;
        }
        // Tested before RecoilPause, so after a recoil, which clears the point, the bug wanders
        // off at once without pausing. The point that WANDER draws then becomes the place
        // ApproachRule holds.
        if (!HasTargetPoint()) {
            Intend(WANDER);
            return;
        }
        if (RecoilPause(motive)) return;
        ApproachRule(true);
        break;
    case VISIT_GRUB:
        // No range is tested, so the visit itself never arms the bug. It lasts until the grub is
        // gone or a bump ends the motive.
        if (target.IsValid())
            Intend(CHASE, StateArgs(target));
        else
            states.EndMotive();
        break;
    case AFTER_LAST_GRUB:
        DriftRule();
        break;
    case ROVE:
        break;
    default: Unhandled("MOTIVE_SPAWN_HANDLER", "Motive");
    }
}

BUMP_HANDLER(EasyBuckyBug) {
    const Smart<Thing>& other = bump.other;
    if (!other.IsValid()) return;
    Thing& o = *other.Get();
    // The projectile is deleted here as well, after the burst, and the handler must return because
    // o no longer exists.
    if (o.IsA(ALL_TOLVEK_PROJECTILES_CLASS_ID) || o.IsA(ALL_NORMAL_PROJECTILES_CLASS_ID)) {
        Notice();
        DeathBurst();
        delete &o;
        return;
    }
    if (o.IsA(ALL_VILLIANS_CLASS_ID)) {
        // Needs no daze beforehand, unlike the other two kinds. The comparison is strict: with an
        // impulseKill of 5, a bump of 5 is a recoil and one of 5.1 a burst.
        if (bump.impulse > Tuning().impulseKill) {
            Notice();
            DeathBurst();
        } else {
            Recoil();
        }
        return;
    }
    if (IsHero(o)) {
        // Without this test, staying in touch with the hero would start the arming over at each
        // bump, and it might never finish.
        if (states.PreviousIntent().type != ARM)
            states.ZapIntent(IntentOf(Kind(), ARM), StateArgs(other));
        return;
    }
    if (o.IsA(ALL_GOOD_BUGS_CLASS_ID) || o.ItemClass() == DAD_CLASS_ID) {
        // If the bug was visiting a grub, GlobalSpawnHandler now sends it on to the next one in
        // the list.
        states.EndMotive();
        return;
    }
    Recoil();
}

// --- Intermediate ---

IntermediateBuckyBug::IntermediateBuckyBug(const Position& where, const Orientation& facing,
                                           const Vector& velocity)
    : ClassMember(BuckyKind::INTERMEDIATE, where, facing, velocity) {
    // Vudade comes before a trap, and a trap before roving. A trap is looked for only here, so a
    // bug that leaves its trap does not take another. The trap is told of its bug before the
    // motive that holds it starts.
    if (!HuntVudade()) {
        if (MouseTrapMember* trap = FindFreeMouseTrap()) {
            trap->SetCaughtBug(Smart<Thing>(this));
            States()->NewMotive(MotiveOf(Kind(), HOLD_CLAIM), On(trap));
        } else {
            States()->NewMotive(MotiveOf(Kind(), ROVE));
        }
    }
    SetItemClass(INTERMEDIATE_BUCKY_BUG_CLASS_ID, HandlerFlagsOf<IntermediateBuckyBug>());
    EndConstruction();
}

// True whenever there is a Vudade, whichever of the two is hunted, so GlobalSpawnHandler starts
// HUNT_HERO or ROVE only when there is none. Signal 0 on Vudade is what turns the hunt to the
// hero.
bool IntermediateBuckyBug::HuntVudade() {
    VudadeMember* vudade = NewestVudade();
    if (!vudade) return false;
    Thing* prey = vudade->TestSignal(0) ? NewestTolvek() : vudade;
    States()->NewMotive(MotiveOf(Kind(), HUNT_PREY), On(prey));
    return true;
}

GLOBAL_SPAWN_HANDLER(IntermediateBuckyBug) {
    if (HuntVudade()) return;
    if (Thing* hero = NewestTolvek())
        states.NewMotive(MotiveOf(Kind(), HUNT_HERO), On(hero));
    else
        states.NewMotive(MotiveOf(Kind(), ROVE));
}

MOTIVE_BEGIN_HANDLER(IntermediateBuckyBug) {
    switch (motive.type) {
    case HOLD_CLAIM: {
        const Smart<Thing>& trap = motive.args.thing;
        if (!trap.IsValid())
            States()->EndMotive();
        else
            targetPoint = trap->AboveBy(Tuning().trapHover);
        break;
    }
    case ROVE:
    case DAZED:
        targetPoint = Position();
        break;
    case HUNT_HERO:
    case HUNT_PREY:
    case LOITER:
    case VISIT_GRUB:
        break;
    default: Unhandled("MOTIVE_BEGIN_HANDLER", "Motive");
    }
}

MOTIVE_SPAWN_HANDLER(IntermediateBuckyBug) {
    if (ArmedRule()) return;
    const Smart<Thing>& target = motive.args.thing;
    CharacterStates& states = *States();
    switch (motive.type) {
    case HUNT_HERO:
        // Makes way for HUNT_PREY, which GlobalSpawnHandler picks first while a Vudade is about.
        if (NewestVudade()) {
            states.EndMotive();
            return;
        }
        if (RecoilPause(motive)) return;
        ChaseRule(target, true);
        break;
    case HUNT_PREY: {
        if (RecoilPause(motive)) return;
        if (!target.IsValid()) {
            states.EndMotive();
            return;
        }
        // A freed Vudade ends the motive, and this tick still goes after him; the next motive
        // turns to the hero.
        const Smart<Thing> prey = target;
        if (prey->ItemClass() == VUDADE_CLASS_ID && prey->TestSignal(0)) states.EndMotive();
        ChaseRule(prey, false);
        break;
    }
    case HOLD_CLAIM:
        if (!target.IsValid()) {
            states.EndMotive();
            return;
        }
        if (RecoilPause(motive)) return;
        // Unset after a recoil; the hover point is taken again from where the trap is now.
        if (!HasTargetPoint()) targetPoint = target->AboveBy(Tuning().trapHover);
        ApproachRule(true);
        break;
    case ROVE:
        if (NewestVudade()) {
            states.EndMotive();
            return;
        }
        // No RecoilPause in this motive: a recoil has cleared the point, and the bug flies
        // straight off to a new one.
        if (!HasTargetPoint()) {
            Intend(WANDER);
            return;
        }
        // Handles a hero who turns up without ending the motive: the bug arms or chases within
        // range and otherwise goes on from point to point.
        ApproachRule(false);
        break;
    case DAZED:
        DriftRule();
        break;
    case LOITER:
    case VISIT_GRUB:
        break;
    default: Unhandled("MOTIVE_SPAWN_HANDLER", "Motive");
    }
}

BUMP_HANDLER(IntermediateBuckyBug) {
    const Smart<Thing>& other = bump.other;
    if (!other.IsValid()) return;
    Thing& o = *other.Get();
    if (o.ItemClass() == TOLVEK_SPIT_CLASS_ID) {
        Notice();
        DeathBurst();
        return;
    }
    // Tested by exact class ahead of the group of normal projectiles, so a salt spit knocks the
    // bug back and never bursts it, whatever groups it belongs to. An armed bug only makes the
    // sound, since Recoil then does nothing.
    if (o.ItemClass() == SALT_SPIT_CLASS_ID) {
        PlaySpacialSound(ShotSound(), false, 1.0f);
        Recoil();
        return;
    }
    if (o.IsA(ALL_NORMAL_PROJECTILES_CLASS_ID)) {
        Notice();
        DeathBurst();
        return;
    }
    if (o.IsA(ALL_VILLIANS_CLASS_ID)) {
        // Only a dazed bug can be burst by a villain. With an impulseKill of 5, a bump of 8 bursts
        // it during DAZED and is a mere recoil in any other motive.
        if (states.PreviousMotive().type == DAZED && bump.impulse > Tuning().impulseKill) {
            // Goes out before DeathBurst, while the bug that signs it as sender has not yet asked
            // to be deleted.
            o.SendMail(this, VILLAIN_ALERTED, StateArgs(), 0.0f);
            Notice();
            DeathBurst();
        } else {
            Recoil();
        }
        return;
    }
    if (IsHero(o)) {
        // An arming already under way is left to run; zapping it again at each touch would keep
        // putting off the detonation.
        if (states.PreviousIntent().type != ARM)
            states.ZapIntent(IntentOf(Kind(), ARM), StateArgs(other));
        return;
    }
    if (o.IsA(ALL_GOOD_BUGS_CLASS_ID)) {
        states.EndMotive();
        return;
    }
    Recoil();
}

// --- Hard ---

HardBuckyBug::HardBuckyBug(const Position& where, const Orientation& facing,
                           const Vector& velocity)
    : ClassMember(BuckyKind::HARD, where, facing, velocity) {
    ChooseMotive();
    SetItemClass(HARD_BUCKY_BUG_CLASS_ID, HandlerFlagsOf<HardBuckyBug>());
    EndConstruction();
}

void HardBuckyBug::ChooseMotive() {
    CharacterStates& states = *States();
    // A grub outranks the hero, and the last in the list is taken. The choice holds until the
    // motive ends: HUNT_PREY does not look for grubs that join later.
    if (Thing* grub = LastGrub())
        states.NewMotive(MotiveOf(Kind(), HUNT_PREY), On(grub));
    else if (Thing* hero = NewestTolvek())
        states.NewMotive(MotiveOf(Kind(), HUNT_HERO), On(hero));
    else
        states.NewMotive(MotiveOf(Kind(), ROVE));
}

GLOBAL_SPAWN_HANDLER(HardBuckyBug) {
    (void)states;
    ChooseMotive();
}

MOTIVE_BEGIN_HANDLER(HardBuckyBug) {
    switch (motive.type) {
    case ROVE:
    case DAZED:
        // Makes DriftRule begin with a wander instead of flying on to a point left from before.
        targetPoint = Position();
        break;
    case HUNT_HERO:
    case HUNT_PREY:
    case HOLD_CLAIM:
    case LOITER:
    case VISIT_GRUB:
        break;
    default: Unhandled("MOTIVE_BEGIN_HANDLER", "Motive");
    }
}

MOTIVE_TICK_HANDLER(HardBuckyBug) {
    (void)motive;
    lastMotivePosition = GetPosition();
}

MOTIVE_SPAWN_HANDLER(HardBuckyBug) {
    if (ArmedRule()) return;
    const Smart<Thing>& target = motive.args.thing;
    CharacterStates& states = *States();
    switch (motive.type) {
    case HUNT_HERO:
        // Ends the hunt so that ChooseMotive can turn to the grub.
        if (AnyGrub()) {
            states.EndMotive();
            return;
        }
        if (RecoilPause(motive)) return;
        ChaseRule(target, true);
        break;
    case HUNT_PREY:
        if (RecoilPause(motive)) return;
        ChaseRule(target, false);
        break;
    case ROVE:
        // Unlike the Intermediate bug, which deals with the hero while it roves, this one gives up
        // the motive and lets ChooseMotive start a hunt.
        if (NewestTolvek() || AnyGrub()) {
            states.EndMotive();
            return;
        }
        DriftRule();
        break;
    case DAZED:
        // Looks for neither grub nor hero, so a dazed bug drifts until the motive runs out or a
        // bump ends it.
        DriftRule();
        break;
    case HOLD_CLAIM:
    case LOITER:
    case VISIT_GRUB:
        break;
    default: Unhandled("MOTIVE_SPAWN_HANDLER", "Motive");
    }
}

BUMP_HANDLER(HardBuckyBug) {
    const Smart<Thing>& other = bump.other;
    if (!other.IsValid()) return;
    Thing& o = *other.Get();
    if (o.IsA(ALL_VILLIANS_CLASS_ID)) {
        // The daze has to come first: the same impulse is only a recoil for a bug in another
        // motive.
        if (states.PreviousMotive().type == DAZED && bump.impulse > Tuning().impulseKill) {
            o.SendMail(this, VILLAIN_ALERTED, StateArgs(), 0.0f);
            Notice();
            DeathBurst();
        } else {
            Recoil();
        }
        return;
    }
    // Tested before the good bugs, so a thing that counts as both arms the bug and does not end
    // its motive.
    if (IsHero(o)) {
        if (states.PreviousIntent().type != ARM)
            states.ZapIntent(IntentOf(Kind(), ARM), StateArgs(other));
        return;
    }
    if (o.IsA(ALL_GOOD_BUGS_CLASS_ID)) {
        states.EndMotive();
        return;
    }
    if (o.IsA(ALL_TOLVEK_PROJECTILES_CLASS_ID)) {
        // The hit changes neither motive, intent nor action; the bug flies on as before. During a
        // recoil these projectiles are muted, and not even the sound is heard.
        PlaySpacialSound(ShotSound(), false, 1.0f);
        return;
    }
    Recoil();
}
