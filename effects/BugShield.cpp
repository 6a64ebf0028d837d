/*
 * Runs a shield through powering up, repelling, solid and powering down. GlobalSpawnHandler
 * chooses the motive from whether a sound still plays, and MotiveSpawnHandler chooses the intent
 * beneath it from what Repel finds inside. BumpHandler answers contacts, while MailHandler starts
 * the power-down and later deletes the shield. The POWERING_DOWN intent is the shared signal that
 * stops both throwing and flashing.
 */
#include "effects/BugShield.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/StaticShield.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/Letters.h"

BugShieldParameters bugShieldParameters{};

namespace {

struct BugShieldAssets {
    // Sized by the block when it is read.
    SphereProxy sphere{13, 0.0f};
    MonoSound powerUp{13, "weapons", "bgshld_powerup01", VolumeSlot{39}};
    MonoSound powerDown{13, "weapons", "bgshld_powerdown01", VolumeSlot{40}};
    SpacialSound hit{13, "weapons", "bgshld_hit01", VolumeSlot{38}};
};

BugShieldAssets& Assets() {
    static BugShieldAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState POWERING_UP_MOTIVE(BugShield::POWERING_UP, 0.5f);
const MotiveState POWERED_MOTIVE(BugShield::POWERED, 0.0f);
const IntentState SOLID_INTENT(BugShield::SOLID, 0.0f);
const IntentState REPELLING_INTENT(BugShield::REPELLING, 0.5f);
const IntentState POWERING_DOWN_INTENT(BugShield::POWERING_DOWN, 0.0f);

} // namespace

// The sphere already exists with radius 0 when the block is read, so it is resized in place.
// Radius and radiusSquared must change together: a radius of 10 needs 100 beside it.
void LoadBugShieldParameters() {
    LoadControlFile("bugshield", &bugShieldParameters, sizeof bugShieldParameters);
    SphereProxy& sphere = Assets().sphere;
    sphere.volume.radius = bugShieldParameters.radius;
    sphere.volume.radiusSquared = bugShieldParameters.radius * bugShieldParameters.radius;
}

SphereProxy& BugShield::Sphere() {
    return Assets().sphere;
}

MonoSound& BugShield::PowerUpSound() {
    return Assets().powerUp;
}

MonoSound& BugShield::PowerDownSound() {
    return Assets().powerDown;
}

SpacialSound& BugShield::HitSound() {
    return Assets().hit;
}

BugShield::BugShield(const Position& where) {
    UseBaseProxy(Sphere());
    Place(where, Orientation(NORTH));
    SetItemClass(BUG_SHIELD_CLASS_ID, HandlerFlagsOf<BugShield>());
    EndConstruction();
}

// No children yet means the first dispatch, the only one that starts the power-up sound. After
// that, 0.5 s motives follow one another while it plays: a sound of 1.2 s would take three of
// them, and POWERED would follow at about 1.5 s.
GLOBAL_SPAWN_HANDLER(BugShield) {
    if (states.GlobalRecord().children == 0) {
        PlaySound(PowerUpSound(), false, 1.0f);
        states.NewMotive(POWERING_UP_MOTIVE);
    } else if (IsSoundPlaying()) {
        states.NewMotive(POWERING_UP_MOTIVE);
    } else {
        states.NewMotive(POWERED_MOTIVE);
    }
}

MOTIVE_SPAWN_HANDLER(BugShield) {
    (void)motive;
    CharacterStates& states = *States();
    // Leaving without a new intent keeps a shield that is powering down from throwing again or
    // redeclaring its contacts.
    if (states.PreviousIntent().type == POWERING_DOWN) return;
    const bool hit = Repel();
    const bool up = states.PreviousMotive().type == POWERED;
    // The wall goes up only after a pass that found no bug inside, so none is shut in by it. While
    // something is still hit, REPELLING brings the next pass 0.5 s later, even in the POWERED
    // motive.
    if (up && !hit) {
        states.NewIntent(SOLID_INTENT);
        DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, true);
        // The last argument is false, unlike the three above: these projectiles meet the wall
        // without BumpHandler being told, so they cause no flash or sound.
        DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, false);
        return;
    }
    states.NewIntent(REPELLING_INTENT);
    // No hit sounds during power-up, whose length GlobalSpawnHandler measures by IsSoundPlaying; a
    // hit sound could prolong it.
    if (up) PlaySpacialSound(HitSound(), false, 1.0f);
}

bool BugShield::Repel() {
    // Comparing squares spares a square root for each bug. One exactly at the radius counts as
    // outside.
    const float reach2 = bugShieldParameters.radius * bugShieldParameters.radius;
    bool hit = false;
    const auto repel = [&](auto& list, auto of) {
        list.BeginScan();
        while (auto* member = list.NextScan()) {
            AllPlayers* bug = of(member);
            const Vector d = bug->GetPosition() - position;
            if (d.SquaredLength() >= reach2) continue;
            // A zero vector has no direction, so a bug exactly at the centre needs this separate
            // case.
            const Direction away = d == NULLVECTOR ? UP : Direction(d);
            new StaticShield(bug->GetPosition(), Orientation(away));
            // Scaling by mass makes the change of speed the same for all: a mass of 2 gets an
            // impulse of 120, which is again 60 units a second. Adding keeps impulses already
            // gathered from elsewhere.
            bug->impulse += away * (THROW_SPEED * bug->Mass());
            hit = true;
        }
        list.EndScan();
    };
    repel(AllGoodBugs::Instances(), [](auto* m) -> AllPlayers* { return AllGoodBugs::Of(m); });
    repel(AllRoboBugs::Instances(), [](auto* m) -> AllPlayers* { return AllRoboBugs::Of(m); });
    return hit;
}

BUMP_HANDLER(BugShield) {
    if (states.PreviousIntent().type == POWERING_DOWN) return;
    Position at = bump.contactPoint;
    if (bump.kind != 0) at = bump.other.IsValid() ? bump.other.Get()->GetPosition() : position;
    new StaticShield(at, Orientation(bump.normal));
    if (states.PreviousMotive().type == POWERED &&
        (bump.otherClass == TOLVEK_CLASS_ID || !IsSoundPlaying()))
        PlaySpacialSound(HitSound(), false, 1.0f);
}

MAIL_HANDLER(BugShield) {
    switch (letter.code) {
    case BUG_SHIELD_GONE:
        states.DeleteMe();
        break;
    case BUG_SHIELD_POWER_DOWN:
        // Undoes the four declarations made when the shield turned solid, so that bugs and
        // projectiles pass through while the power-down sound plays.
        BumpWith(ALL_GOOD_BUGS_CLASS_ID, 1);
        BumpWith(ALL_ROBO_BUGS_CLASS_ID, 1);
        BumpWith(ALL_TOLVEK_PROJECTILES_CLASS_ID, 1);
        BumpWith(ALL_NORMAL_PROJECTILES_CLASS_ID, 1);
        states.ZapIntent(POWERING_DOWN_INTENT);
        PlaySound(PowerDownSound(), false, 1.0f);
        // The shield posts this letter to itself with the sound's length as the delay; the case
        // above then deletes it. Deleting it here would not leave it in place for the sound.
        SendMail(this, BUG_SHIELD_GONE, StateArgs(), PowerDownSound().GetDuration());
        break;
    default:
        FatalError("BugShield received undefined mail.");
    }
}
