#include "tools/tvek-sim/StandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FrameModel.h"

#include <cmath>
#include <map>
#include <memory>

namespace {

const MotiveState STAND(0, 0.0f);

// One sphere per radius, shared by the stand-ins of that size.
SphereProxy& Sphere(float radius) {
    // Keyed by the exact float, and entries are never removed, so a returned reference stays good
    // until the program ends.
    static std::map<float, std::unique_ptr<SphereProxy>> spheres;
    auto& sphere = spheres[radius];
    if (!sphere) sphere = std::make_unique<SphereProxy>(4, radius);
    return *sphere;
}

template <class T>
void Stand(T& thing, const Position& where, float radius, const ClassID& id) {
    thing.UseBaseModelAndProxy(TheFrameModel(), Sphere(radius));
    thing.Place(where, Orientation(NORTH));
    thing.SetDrag(0.0f, 0.0f);
    thing.States()->NewMotive(STAND);
    thing.SetItemClass(id, HandlerFlagsOf<T>());
    thing.EndConstruction();
}

void Keep(StandInLog& log, const BumpInfo& bump) {
    // The other thing's class is kept and not the thing itself, so an entry can be read after that
    // thing is gone.
    log.notices.push_back({bump.kind, bump.contactPoint, bump.normal, bump.impulse,
                           bump.otherClass, gameClock.Milliseconds()});
}

} // namespace

void RegisterStandInClasses() {
    static const bool registered = [] {
        RegisterGroups();
        RegisterDavurClass();
        STAND_IN_VILLAIN_CLASS_ID.Register("StandInVillain", ITEM);
        STAND_IN_HERO_CLASS_ID.Register("StandInHero", ITEM);
        STAND_IN_DOME_CLASS_ID.Register("StandInDome", ITEM);
        return true;
    }();
    (void)registered;
}

StandInVillain::StandInVillain(std::string name, const Position& where, float radius) {
    log.name = std::move(name);
    Stand(*this, where, radius, STAND_IN_VILLAIN_CLASS_ID);
}

BUMP_HANDLER(StandInVillain) {
    (void)states;
    Keep(log, bump);
}

StandInHero::StandInHero(std::string name, const Position& where, float radius) {
    log.name = std::move(name);
    Stand(*this, where, radius, STAND_IN_HERO_CLASS_ID);
}

BUMP_HANDLER(StandInHero) {
    (void)states;
    Keep(log, bump);
}

StandInDavur::StandInDavur(std::string name, const Position& where, float radius) {
    log.name = std::move(name);
    Stand(*this, where, radius, DAVUR_CLASS_ID);
}

BUMP_HANDLER(StandInDavur) {
    (void)states;
    Keep(log, bump);
}

MAIL_HANDLER(StandInDavur) {
    (void)states;
    log.letters.push_back(
        {letter.code, letter.senderClass, letter.payload.value, gameClock.Milliseconds()});
}

StandInDome::StandInDome(const Position& centre, float radius) {
    UseBaseModelAndProxy(TheFrameModel(), Sphere(radius));
    Place(centre, Orientation(NORTH));
    States()->NewMotive(STAND);
    SetItemClass(STAND_IN_DOME_CLASS_ID, HandlerFlagsOf<StandInDome>());
    EndConstruction();
}

// The offset lies in the x-y plane and ignores the dome's orientation: with radius 10, an angle of
// 30 degrees gives (5, 8.66, 0) from the centre.
Position StandInDome::SurfaceAt(float angle) const {
    const float radius = BaseProxy().Radius();
    return GetPosition() + Vector(radius * std::sin(angle), radius * std::cos(angle), 0.0f);
}
