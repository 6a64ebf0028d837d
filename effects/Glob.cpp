/*
 * Runs a blob through a chain of timed motives that first grow and then shrink it.
 * GlobalSpawnHandler chooses the next motive from the one that ended, and MotiveBeginHandler fits
 * model, sphere and mass to the size in its arguments. Contacts can cut the chain short through
 * BumpHandler. The size is not a field of its own but lives in the motive's arguments, so code
 * that needs it has to read it from there.
 */
#include "effects/Glob.h"

#include "audio/sound/MonoSound.h"
#include "data/collision/SphereProxy.h"
#include "effects/Explosion.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Motive.h"
#include "render/models/SimpleModel.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/LevelClasses.h"

#include <bit>

namespace {

struct GlobAssets {
    MonoSound splat{16, "primitives", "QVS_GLOBCOLID01", VolumeSlot{49}};
    SimpleModel models[3] = {
        {16, "Primitives", "glob1"}, {16, "Primitives", "glob2"}, {16, "Primitives", "glob3"}};
    SphereProxy spheres[Glob::SIZES] = {
        {16, Glob::RADII[0]}, {16, Glob::RADII[1]}, {16, Glob::RADII[2]}, {16, Glob::RADII[3]},
        {16, Glob::RADII[4]}, {16, Glob::RADII[5]}, {16, Glob::RADII[6]}};
};

GlobAssets& Assets() {
    static GlobAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState GROW_MOTIVE(Glob::GROW, 0.2f);
const MotiveState SHRINK_MOTIVE(Glob::SHRINK, 15.0f);

// Shared by every glob: which model it wears.
IntegerEngine& ModelDraw() {
    // Built at the first call and then shared, so successive globs draw from one engine and not
    // each from a fresh one.
    static IntegerEngine draw(0, 2, 0.0f, 0);
    return draw;
}

// Packs the size as the bits of a float, and SizeOf undoes it. Size 3 is stored as the bits of
// 3.0f, so reading the word as a plain integer would give 1077936128.
StateArgs OfSize(int size) {
    StateArgs args;
    args.value = std::bit_cast<std::int32_t>(static_cast<float>(size));
    return args;
}

int SizeOf(const StateArgs& args) {
    return static_cast<int>(std::bit_cast<float>(args.value));
}

} // namespace

SimpleModel& Glob::Model(int index) {
    return Assets().models[index];
}

SphereProxy& Glob::Sphere(int size) {
    return Assets().spheres[size];
}

MonoSound& Glob::Splat() {
    return Assets().splat;
}

Glob::Glob(const Position& where, const Vector& velocity) : modelIndex(ModelDraw().Value()) {
    // Starts with the sphere of size 0, and below with its mass, to agree with the GROW motive of
    // size 0 that the first dispatch starts.
    UseBaseModelAndProxy(Model(modelIndex), Sphere(0));
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_HEROES_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, false);
    DeclareCollisionClass(GLOB_CLASS_ID, 0, false);
    DeclareCollisionClass(STINKULATOR_CLASS_ID, 0, false);
    const Direction forward(0u);
    const Direction up(0u);
    Place(where, Orientation(forward, up));
    const Direction tumble(0u);
    SetVelocity(velocity, tumble * 6.66f);
    SetDrag(0.24f, 0.0f);
    SetElasticity(1.0f);
    SetFriction(1.0f);
    SetMass(MASSES[0]);
    SetItemClass(GLOB_CLASS_ID, HandlerFlagsOf<Glob>());
    EndConstruction();
}

int Glob::Size() const {
    const Motive& motive = States()->GetMotive();
    return motive.IsSet() ? SizeOf(motive.args) : -1;
}

// Size 6 is used twice, once as the last growing step and once as the first shrinking one. Seven
// steps of 0.2 s and seven of 15 s give 1.4 + 105 = 106.4 s. The type is -1 before any motive has
// run, and the size read above the switch is not used then.
GLOBAL_SPAWN_HANDLER(Glob) {
    const Motive& last = states.PreviousMotive();
    const int n = SizeOf(last.args);
    switch (last.type) {
    case -1:
        states.NewMotive(GROW_MOTIVE, OfSize(0));
        break;
    case GROW:
        if (n < SIZES - 1)
            states.NewMotive(GROW_MOTIVE, OfSize(n + 1));
        else
            states.NewMotive(SHRINK_MOTIVE, OfSize(n));
        break;
    case SHRINK:
        if (n > 0)
            states.NewMotive(SHRINK_MOTIVE, OfSize(n - 1));
        else
            states.DeleteMe();
        break;
    default:
        FatalErrorWithValue("Unhandled motive state for the glob to be in:",
                            static_cast<float>(last.type));
    }
}

// One index drives all three, so the size must stay within 0..6, the bounds of RADII and MASSES.
// GlobalSpawnHandler keeps it there by testing before it adds or subtracts 1.
MOTIVE_BEGIN_HANDLER(Glob) {
    const int size = SizeOf(motive.args);
    SelectVisual(static_cast<unsigned>(size));
    SwitchBaseProxy(Sphere(size));
    SetMass(MASSES[size]);
}

MOTIVE_FORCE_HANDLER(Glob) {
    (void)motive;
    force += NORTH * NORTH_PUSH;
}

BUMP_HANDLER(Glob) {
    Thing* other = bump.other.Get();
    if (other->IsA(ALL_ROOMS_CLASS_ID)) {
        // A z above 0.95 means a contact direction within about 18 degrees of the z axis. Other
        // room contacts change nothing here, and the return keeps rooms away from the hero's
        // branch below.
        if (bump.normal.z > 0.95f) states.DeleteMe();
        return;
    }
    if (other->ItemClass() != TOLVEK_CLASS_ID) return;
    if (other->States()->PreviousIntent().type == HERO_WITH_LIT_MATCH) {
        const int size = SizeOf(states.PreviousMotive().args);
        // The radius grows by 35 per size: size 4 gives 140. Size 0 gives a radius of 0, for which
        // Explosion pushes nobody but still plays its sound.
        new Explosion(position, BLAST_PER_SIZE * static_cast<float>(size), BLAST_GLOB);
        states.DeleteMe();
    } else {
        PlaySound(Splat(), false, 1.0f);
    }
}
