/*
 * Spreads gas by bookkeeping rather than by collision. Both classes do their work in a motive
 * spawn handler that ends by starting a pause intent, and the handler's next run waits for that
 * pause. MomSpray walks a point towards its target, laying Spray drops, then hands over to a
 * PesticideCloud, which measures distances to the listed bugs and mails those in reach. The Cloud
 * puffs it throws are separate objects and play no part in that test.
 */
#include "effects/PesticideCloud.h"

#include "audio/sound/SpacialSound.h"
#include "effects/Cloud.h"
#include "effects/Spray.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"

namespace {

struct PesticideAssets {
    SpacialSound hiss{20, "buckybug", "bks_dft02", VolumeSlot{34}};
};

PesticideAssets& Assets() {
    static PesticideAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState CLOUD_LIFE(0, PesticideCloud::LIFETIME);
const IntentState CLOUD_PAUSE(0, PesticideCloud::SPREAD_PAUSE);
const MotiveState SHOT(0, 0.0f);
const IntentState SHOT_PAUSE(0, 0.1f);

// The puffs leave at a multiple of the speed the reach grows at.
constexpr float GROWTH_SPEED =
    (PesticideCloud::FINAL_RADIUS - PesticideCloud::START_RADIUS) / PesticideCloud::LIFETIME;

} // namespace

SpacialSound& PesticideCloud::Hiss() {
    return Assets().hiss;
}

const MotiveState& PesticideCloud::Life() {
    return CLOUD_LIFE;
}

const IntentState& PesticideCloud::Pause() {
    return CLOUD_PAUSE;
}

PesticideCloud::PesticideCloud(const Position& where, std::int32_t deadliness_)
    : deadliness(deadliness_) {
    Place(where, Orientation(NORTH));
    States()->NewMotive(CLOUD_LIFE);
    if (deadliness == 0) PlaySpacialSound(Hiss(), false, 1.0f);
    // The growth speed is (40 - 20) / 5 = 4, so the puffs of the birth leave at 4 * 1.5 = 6 and
    // those of a spread at 4 * 3.5 = 14.
    ThrowPuffs(BIRTH_PUFFS, GROWTH_SPEED * 1.5f);
    // One puff always drifts at the hero.
    if (Thing* hero = NewestTolvek())
        new Cloud(position, DirectionTo(hero) * (GROWTH_SPEED * 1.5f));
    SetItemClass(PESTICIDE_CLOUD_CLASS_ID, HandlerFlagsOf<PesticideCloud>());
    EndConstruction();
}

void PesticideCloud::ThrowPuffs(int count, float speed) {
    for (int i = 0; i < count; ++i) {
        const Direction way(0u);
        new Cloud(position + way * 3.0f, way * speed);
    }
}

MOTIVE_SPAWN_HANDLER(PesticideCloud) {
    (void)motive;
    gasRadius += gasRadiusGrowth;
    AllGoodBugs::InstanceList& good = AllGoodBugs::Instances();
    good.BeginScan();
    while (auto* member = good.NextScan())
        GasTheBug(*AllGoodBugs::Of(member), GOOD_BUG_GASSED);
    good.EndScan();
    AllFixedBugs::InstanceList& fixed = AllFixedBugs::Instances();
    fixed.BeginScan();
    while (auto* member = fixed.NextScan())
        GasTheBug(*AllFixedBugs::Of(member), FIXED_BUG_GASSED);
    fixed.EndScan();
    ThrowPuffs(SPREAD_PUFFS, GROWTH_SPEED * 3.5f);
    // Without this pause the motive would be free to spawn again at once, and the reach would grow
    // every tick instead of every 0.9 s.
    States()->NewIntent(CLOUD_PAUSE);
}

void PesticideCloud::GasTheBug(Thing& bug, std::int32_t letter) {
    // Comparing squares spares a square root. At a reach of 23.6 the limit is 556.96, and a bug
    // exactly on it gets no letter.
    if (SquaredDistanceTo(position, bug) >= gasRadius * gasRadius) return;
    StateArgs gas;
    if (deadliness == 0) {
        gas.classId = PESTICIDE_CLOUD_CLASS_ID;
    } else if (deadliness == 1) {
        gas.classId = MOM_SPRAY_CLASS_ID;
    } else {
        FatalError("Unknown deadliness in GasTheBug()");
    }
    bug.SendMail(this, letter, gas, 0.0f);
}

const MotiveState& MomSpray::Shot() {
    return SHOT;
}

const IntentState& MomSpray::Pause() {
    return SHOT_PAUSE;
}

MomSpray::MomSpray(const Position& nozzle, const Position& target)
    : sprayDirection(target - nozzle), sprayPoint(nozzle) {
    Place(target, Orientation(NORTH));
    States()->NewMotive(SHOT);
    SetItemClass(MOM_SPRAY_CLASS_ID, HandlerFlagsOf<MomSpray>());
    EndConstruction();
}

MOTIVE_SPAWN_HANDLER(MomSpray) {
    (void)motive;
    // Each spawn moves the head 20 along the line, while the stretch that counts as close is 40
    // long, 20 on either side of the target, so the head can't jump over it. From 50 away the
    // distances are 50, 30, 10: two pairs of drops, then the cloud. Raising the step or the drops
    // per spawn needs this checked again.
    if ((position - sprayPoint).Length() < REACH) {
        States()->EndMotive();
        new PesticideCloud(position, 1);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // The point moves before the drop is made, so the first drop lies one step out from the
        // nozzle, not on it.
        sprayPoint += sprayDirection * DROP_STEP;
        new Spray(sprayPoint, Orientation(sprayDirection));
    }
    States()->NewIntent(SHOT_PAUSE);
}
