/*
 * Gives the hero's spit a second look: the model and proxy are its own, while launch, range and
 * both handlers go through the hero_spit functions. The flight motive and the splat sound
 * therefore come from TolvekSpit, and a change to those functions changes both spits.
 */
#include "effects/SaltSpit.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "render/models/SimpleModel.h"

namespace {

struct SaltSpitAssets {
    SimpleModel model{17, "Weapons", "saltspit"};
    SphereProxy proxy{17, 1.25f};
};

SaltSpitAssets& Assets() {
    static SaltSpitAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

} // namespace

SimpleModel& SaltSpit::Model() {
    return Assets().model;
}

SphereProxy& SaltSpit::Proxy() {
    return Assets().proxy;
}

SaltSpit::SaltSpit(const Position& where, const Orientation& facing, const Vector& velocity,
                   float range) {
    UseBaseModelAndProxy(Model(), Proxy());
    hero_spit::Launch(*this, where, facing, velocity);
    SetItemClass(SALT_SPIT_CLASS_ID, HandlerFlagsOf<SaltSpit>());
    // This comes after SetItemClass, because the spit can take letters only once its class is set,
    // and it posts this one to itself.
    hero_spit::SendRangeLetter(*this, velocity, range);
    EndConstruction();
}

BUMP_HANDLER(SaltSpit) {
    (void)states;
    hero_spit::Bump(*this, bump);
}

MAIL_HANDLER(SaltSpit) {
    (void)states;
    hero_spit::Mail(*this, letter);
}
