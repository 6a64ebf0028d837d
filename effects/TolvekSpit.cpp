/*
 * Holds the hero's spit and the hero_spit functions that the salt spit shares. A constructor first
 * sets model and proxy, then calls Launch, sets its class, and last sends the range letter. From
 * then on the spit ends by its flight motive, by a kind-1 bump or by that letter, whichever comes
 * first, while other bumps just make it splat.
 */
#include "effects/TolvekSpit.h"

#include "audio/sound/SpacialSound.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/models/SimpleModel.h"
#include "world/groups/Letters.h"

#include <cmath>

namespace {

struct TolvekSpitAssets {
    SimpleModel model{3, "Weapons", "tolvekspit"};
    SphereProxy proxy{3, 1.25f};
    SpacialSound splat{3, "Weapons", "qvspit", 0.3f};
};

TolvekSpitAssets& Assets() {
    static TolvekSpitAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// Launch starts this same motive for the salt spit too.
const MotiveState FLIGHT(0, HERO_SPIT_FLIGHT);

} // namespace

SimpleModel& TolvekSpit::Model() {
    return Assets().model;
}

SphereProxy& TolvekSpit::Proxy() {
    return Assets().proxy;
}

SpacialSound& TolvekSpit::SplatSound() {
    return Assets().splat;
}

const MotiveState& TolvekSpit::Flight() {
    return FLIGHT;
}

// Sets neither model nor class, which differ between the two spits and stay with their
// constructors.
void hero_spit::Launch(Actor& spit, const Position& where, const Orientation& facing,
                       const Vector& velocity) {
    // With no drag and full elasticity the spit keeps its launch speed, which SendRangeLetter
    // relies on: it turns the range into a time once, so the range is measured along the path,
    // bounces included.
    spit.SetDrag(0.0f, 0.0f);
    spit.SetFriction(1.0f);
    spit.SetElasticity(1.0f);
    spit.SetMass(0.666f);
    spit.Place(where, facing);
    spit.SetVelocity(velocity, NULLVECTOR);
    spit.DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
    spit.DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
    spit.States()->NewMotive(FLIGHT);
}

void hero_spit::SendRangeLetter(Thing& spit, const Vector& velocity, float range) {
    // Only a letter due before the flight ends can end the spit; at speed 0 none is (the delay
    // would be infinite).
    const float speed = velocity.Length();
    // With a range of 280, a speed of 140 passes (280 < 420) and the letter comes after 2 s; at a
    // speed of 90 the limit is 270, no letter is sent and the flight ends the spit at 3 s.
    if (speed > 0.0f && range < HERO_SPIT_FLIGHT * speed)
        spit.SendMail(&spit, SPIT_OUT_OF_RANGE, StateArgs(), range / speed);
}

void hero_spit::Bump(Thing& spit, const BumpInfo& bump) {
    // The early return keeps a spit that ends on a touch from also playing the bounce sound.
    if (bump.kind == 1) {
        spit.States()->DeleteMe();
        return;
    }
    spit.PlaySpacialSound(TolvekSpit::SplatSound(), false, 1.0f);
}

void hero_spit::Mail(Thing& spit, const MailInfo& letter) {
    // Letters with another code are ignored.
    if (letter.code == SPIT_OUT_OF_RANGE) spit.States()->DeleteMe();
}

TolvekSpit::TolvekSpit(const Position& where, const Orientation& facing, const Vector& velocity,
                       float range) {
    UseBaseModelAndProxy(Model(), Proxy());
    hero_spit::Launch(*this, where, facing, velocity);
    SetItemClass(TOLVEK_SPIT_CLASS_ID, HandlerFlagsOf<TolvekSpit>());
    hero_spit::SendRangeLetter(*this, velocity, range);
    EndConstruction();
}

BUMP_HANDLER(TolvekSpit) {
    (void)states;
    hero_spit::Bump(*this, bump);
}

MAIL_HANDLER(TolvekSpit) {
    (void)states;
    hero_spit::Mail(*this, letter);
}
