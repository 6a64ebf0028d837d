/*
 * Runs a match from its throw to its rest. The constructor picks the sphere and the first motive
 * from the mode, the motive handler then sets how the match falls and what it collides with, and
 * the bump handler counts floor contacts. Coming to rest is a replacement, not a change of motive:
 * a new match with the resting sphere is made and the old one deleted, so pointers to the old one
 * must not be kept. LoadMatchParameters has to run before the first match can rest.
 */
#include "level/Match.h"

#include "data/collision/SphereProxy.h"
#include "data/files/ParameterBlocks.h"
#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "world/groups/CharacterClasses.h"
#include "render/models/SimpleModel.h"

#include <cmath>
#include <memory>
#include <numbers>

MatchParameters matchParameters{};

namespace {

constexpr int GROUP = 33;

struct MatchAssets {
    SimpleModel model{GROUP, "Props", "match"};
    // A free match collides as a sphere of radius 0, in effect a point; only the resting one has a
    // size from the block.
    SphereProxy free{GROUP, 0.0f};
};

// Built on the first call, so code that runs during static initialisation can use the assets
// whatever the order of the source files.
MatchAssets& Assets() {
    static MatchAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Null until LoadMatchParameters builds it, since its radius comes from the block.
std::unique_ptr<SphereProxy> resting;

// Each entry's place equals its type, so RESTING, FREE and THROWN serve as indices as well as
// types. A duration of 0 has no end; only the throw runs out by itself.
const MotiveState MOTIVES[3] = {MotiveState(0, 0.0f), MotiveState(1, 0.0f),
                                MotiveState(2, 0.15f)};

// A contact within this of straight underneath counts towards coming to rest.
constexpr float FLOOR_ANGLE = 2.0f * std::numbers::pi_v<float> / 36.0f;

// The explosion table's match-lighting sound.
constexpr std::int32_t MATCH_LIGHT_SOUND = 6;

constexpr unsigned UNLIT_VISUAL = 0;
constexpr unsigned LIT_VISUAL = 1;

} // namespace

void LoadMatchParameters() {
    LoadControlFile("match", &matchParameters, sizeof matchParameters);
    // The sphere is built once. Loading the block again changes matchParameters but leaves this
    // sphere, which matches may be using, as it was.
    if (!resting)
        resting = std::make_unique<SphereProxy>(GROUP,
                                                static_cast<float>(matchParameters.restingRadius));
}

SimpleModel& Match::Model() {
    return Assets().model;
}

SphereProxy& Match::FreeProxy() {
    return Assets().free;
}

SphereProxy& Match::RestingProxy() {
    if (!resting) FatalError("Match made before its parameter block was loaded");
    return *resting;
}

// The index must be 0 to 2; it is not checked here.
const MotiveState& Match::MotiveDefinition(std::int32_t index) {
    return MOTIVES[index];
}

Match::Match(const Position& where, const Orientation& facing, const Vector& velocity,
             const Vector& spin, bool lit, std::int32_t mode) {
    floorContacts = 0;
    DeclareCollisionClass(ROBO_SPIT_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    switch (mode) {
    case RESTING:
        UseBaseModelAndProxy(Model(), RestingProxy());
        States()->NewMotive(MOTIVES[RESTING]);
        break;
    case FREE:
        UseBaseModelAndProxy(Model(), FreeProxy());
        // Mode FREE starts in the motive THROWN, so that a match leaving the hero's hand is not
        // picked up again at once.
        States()->NewMotive(MOTIVES[THROWN]);
        break;
    default:
        FatalError("Match constructed with illegal parameter");
    }
    Place(where, facing);
    SetFriction(0.7f);
    SetMass(1.0f);
    SetElasticity(0.5f);
    SetVelocity(velocity, spin);
    SetRotationalDrag(0.1f);
    SetVisual(UNLIT_VISUAL, !lit);
    SetVisual(LIT_VISUAL, lit);
    // The signal is the match's only record of being lit. IsLit reads it back when a resting match
    // takes over, while the two visuals merely show it.
    if (lit) States()->RaiseSignal(0, StateArgs());
    SetItemClass(MATCH_CLASS_ID, HandlerFlagsOf<Match>());
    EndConstruction();
}

bool Match::IsLit() const {
    return TestSignal(0);
}

MOTIVE_BEGIN_HANDLER(Match) {
    switch (motive.type) {
    case RESTING:
        SetFallAcceleration(0.0f);
        SetMotionLocks(MOTION_LOCK_VERTICAL | MOTION_LOCK_HORIZONTAL | MOTION_LOCK_ROTATION);
        BumpWith(ALL_FURNITURE_CLASS_ID, 1);
        BumpWith(ALL_ROOMS_CLASS_ID, 1);
        BumpWith(TOLVEK_CLASS_ID, 1);
        break;
    case FREE:
    case THROWN:
        SetFallAcceleration(FALL_ACCELERATION);
        DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
        DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
        // Free, the hero's own wish to touch props decides; just thrown, he cannot.
        BumpWith(TOLVEK_CLASS_ID, motive.type == FREE ? 1 : 0);
        break;
    default:
        FatalError("Match in illegal state");
    }
}

// Reached when the throw's 0.15 s are up: the match goes on falling, but the hero can now touch
// it.
GLOBAL_SPAWN_HANDLER(Match) {
    states.NewMotive(MOTIVES[FREE]);
}

BUMP_HANDLER(Match) {
    // The other thing may be gone by now. It then counts as null, which is no floor, so the
    // contact resets the count.
    Thing* other = bump.other.IsValid() ? bump.other.Get() : nullptr;
    if (other && other->ItemClass() == ROBO_SPIT_CLASS_ID) {
        new Explosion(GetPosition(), 0.0f, MATCH_LIGHT_SOUND);
        states.DeleteMe();
        return;
    }
    // The normal has to point down from the match to within 10° of vertical, and the other thing
    // has to be a fixture. A normal 8° off straight down counts; one 12° off, as on a steeper
    // slope, does not.
    const bool underneath = other && other->IsA(FIXTURE_CLASS_ID) &&
                            AngleBetween(UP, bump.normal.Opposite()) < FLOOR_ANGLE;
    if (!underneath) {
        // A wall or a character ends the throw early as well as clearing the count.
        states.ZapMotive(MOTIVES[FREE]);
        floorContacts = 0;
        return;
    }
    // Floor, floor, wall, floor, floor, floor counts 1, 2, 0, 1, 2, 3, so only the last contact
    // brings the match to rest.
    if (++floorContacts < CONTACTS_TO_REST) return;
    // Position, heading and the lit state pass on; velocity and spin end here. The new match is
    // made first, while this one can still be asked for them.
    new Match(GetPosition(), Orientation(Heading()), NULLVECTOR, NULLVECTOR, IsLit(), RESTING);
    states.DeleteMe();
}

Thing* NewMatch(const Position& where, const Orientation& facing, const Vector& velocity,
                const Vector& spin, std::int32_t lit, std::int32_t mode) {
    return new Match(where, facing, velocity, spin, lit != 0, mode);
}
