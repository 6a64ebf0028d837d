/*
 * Flies a homing bomb on one timed motive that carries its target in its arguments. While the
 * motive runs, the force handler steers and the tick handler smokes. A bump merely ends the
 * motive, so contact and time-out both lead to the burst in GlobalSpawnHandler.
 * LoadMortarParameters has to run before the first mortar, since it sizes the shared sphere and
 * sets the flight time.
 */
#include "effects/Mortar.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Explosion.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Motive.h"
#include "platform/clock/Clock.h"
#include "render/models/SimpleModel.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"

MortarParameters mortarParameters{};

namespace {

struct MortarAssets {
    // Sized by the block when it is read.
    SphereProxy sphere{13, 0.0f};
    SimpleModel model{13, "Weapons", "mortar"};
};

MortarAssets& Assets() {
    static MortarAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

MotiveState flight;

// The hero, or a grub near him.
Thing* ChooseTarget() {
    Thing* hero = NewestTolvek();
    Thing* grub = nullptr;
    // Without a current scene the count is taken as 0, which also keeps the in-scene list below
    // from being touched.
    const int n = Scene::Current() ? TransportGrubMember::Instances().CountInScene() : 0;
    if (n > 0) {
        // Maps the random number onto 0..n. With 4 grubs, 16384 gives 2, but the top value 32767
        // gives exactly 4, one past the last, and is brought back to 3 below.
        int i =
            static_cast<int>(static_cast<float>(platform::Rand()) /
                             static_cast<float>(platform::RAND_MAXIMUM) * static_cast<float>(n));
        if (i >= n) i = n - 1;
        auto* member = TransportGrubMember::Instances().HeadInScene();
        // Walks i links from the head. As i is below the count, the walk stops on a member and
        // does not run off the list.
        while (i-- > 0)
            member = TransportGrubMember::InstanceList::Next(member);
        grub = TransportGrubMember::Of(member);
    }
    // The range is measured from the hero, so without him even a drawn grub is not taken.
    if (!hero) return nullptr;
    return grub && hero->IsInRange(mortarParameters.grubRange, grub) ? grub : hero;
}

} // namespace

void LoadMortarParameters() {
    LoadControlFile("mortar", &mortarParameters, sizeof mortarParameters);
    SphereProxy& sphere = Assets().sphere;
    sphere.volume.radius = mortarParameters.mortarRadius;
    // The sphere stores its radius and the square separately, so both must be set together or they
    // would disagree.
    sphere.volume.radiusSquared = mortarParameters.mortarRadius * mortarParameters.mortarRadius;
    flight = MotiveState(0, mortarParameters.flightTime);
}

SimpleModel& Mortar::Model() {
    return Assets().model;
}

SphereProxy& Mortar::Sphere() {
    return Assets().sphere;
}

const MotiveState& Mortar::Flight() {
    return flight;
}

Mortar::Mortar(const Position& where, const Vector& velocity) {
    UseBaseModelAndProxy(Model(), Sphere());
    Place(where, Orientation(NORTH));
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, COLLIDE_BY_POINT_TEST, true);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, COLLIDE_BY_POINT_TEST, true);
    BumpWith(DAD_CLASS_ID, 0);
    SetFallAcceleration(FALL);
    SetDrag(0.49f, 0.49f);
    SetVelocity(velocity + UP * mortarParameters.mortarLift, NULLVECTOR);
    // The target is chosen once, at launch, and held by a Smart reference. Later readers must ask
    // IsValid before using it, as the target can die in flight.
    States()->NewMotive(flight, StateArgs(Smart<Thing>(ChooseTarget())));
    SetItemClass(MORTAR_CLASS_ID, HandlerFlagsOf<Mortar>());
    EndConstruction();
}

Thing* Mortar::Target() const {
    const Smart<Thing>& target = States()->GetMotive().args.thing;
    return target.IsValid() ? target.Get() : nullptr;
}

MOTIVE_FORCE_HANDLER(Mortar) {
    const Smart<Thing>& target = motive.args.thing;
    // Without a target there is no push, and just the launch velocity, the fall and the drag shape
    // the path.
    if (!target.IsValid()) return;
    PushToSpeed(DirectionTo(target.Get()), mortarParameters.homingSpeed,
                mortarParameters.homingFactor);
}

MOTIVE_TICK_HANDLER(Mortar) {
    (void)motive;
    if (smokeTrigger.IsTriggered()) new Smoke(position);
}

BUMP_HANDLER(Mortar) {
    (void)bump;
    // Does not burst here: ending the motive brings on GlobalSpawnHandler, so the burst is written
    // once for both endings.
    states.EndMotive();
}

GLOBAL_SPAWN_HANDLER(Mortar) {
    (void)states;
    for (int i = 0; i < SHRAPNEL; ++i) {
        const Direction way(0u);
        new Shrapnel(position, way * 10.0f, 0);
    }
    new Explosion(position, BLAST_RADIUS, BLAST_MORTAR);
    const Direction aside(0u);
    // Radius 0 and no sound make this a mere second picture, so players are pushed once, by the
    // blast above.
    new Explosion(position + aside * 2.0f, 0.0f, BLAST_NONE);
}
