/*
 * Registers the classes the spitters' scenes need, gives them a match that remembers its letters,
 * and fills a garage. The garage is built in a fixed order: parameters first, then the Director,
 * the hero and, if asked for, the turrets, the food and a ring of bugs around the hero.
 * Registration is a separate call that the builder does not make.
 */
#include "tools/tvek-sim/SpitterStandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MotiveState.h"
#include "render/models/FrameModel.h"
#include "effects/Food.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/StatSpitter.h"
#include "tools/tvek-sim/BuckyStandIns.h"
#include "tools/tvek-sim/EffectWorld.h"
#include "tools/tvek-sim/WeaponStandIns.h"

#include <cmath>

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& Body() {
    static SphereProxy body(4, BYSTANDER_RADIUS);
    return body;
}

} // namespace

void RegisterSpitterWorldClasses() {
    // The lambda runs on the first call only, so scenarios and tests may each call this without
    // registering a class twice.
    static const bool registered = [] {
        RegisterBuckyWorldClasses();
        RegisterAttackSpitterClasses();
        RegisterStatSpitterClasses();
        return true;
    }();
    (void)registered;
}

TurretMatch::TurretMatch(const Position& where, float fall) {
    UseBaseModelAndProxy(TheFrameModel(), Body());
    Place(where, Orientation(NORTH));
    SetDrag(0.0f, 0.0f);
    SetFallAcceleration(fall);
    States()->NewMotive(STAND);
    SetItemClass(MATCH_CLASS_ID, HandlerFlagsOf<TurretMatch>());
    EndConstruction();
}

void TurretMatch::MailHandler(CharacterStates&, const MailInfo& letter) {
    // Only the code is kept, in order of arrival; the sender and the payload are dropped.
    letters.push_back(letter.code);
}

HeroStandIn* BuildGarageCrowd(bool crowd) {
    LoadBuckyBugParameters();
    LoadAttackSpitterParameters();
    LoadStatSpitterParameters();
    new DirectorStandIn();
    auto* hero = new HeroStandIn("hero", GARAGE_MIDDLE);
    if (!crowd) return hero;
    // The turrets on the walls (the garage is 800 by 700, 320 high), facing in, mounted upright
    // on shelves 100 up.
    const Position walls[6] = {{-390.0f, 100.0f, -200.0f}, {-390.0f, 100.0f, 200.0f},
                               {390.0f, 100.0f, -200.0f},  {390.0f, 100.0f, 200.0f},
                               {0.0f, 100.0f, 340.0f},     {0.0f, 100.0f, -340.0f}};
    for (const Position& at : walls) {
        // Level, towards the vertical line through the origin: from (-390, 100, -200) the
        // direction is (390, 0, 200).
        const Orientation facing(Direction(Vector(-at.x, 0.0f, -at.z)), UP);
        new StatSpitterBase(at, facing, 0);
        NewStatSpitter(TurretKind::EASY, at, facing);
    }
    // The food first: an Easy bucky bug claims a nut when it is built.
    for (int i = 0; i < 5; ++i)
        new Food1(Position(-200.0f + 100.0f * static_cast<float>(i), 2.0f, 150.0f),
                  Orientation(NORTH), 10.0f);
    for (int i = 0; i < 20; ++i) {
        // Steps of 18 degrees on a circle of 250, at 0, 20 and 40 above the middle in turn: bug 5
        // is 250 along x and 40 up.
        const float a = static_cast<float>(i) * TWO_PI / 20.0f;
        const Position at = GARAGE_MIDDLE + Vector(std::sin(a) * 250.0f,
                                                   20.0f * static_cast<float>(i % 3),
                                                   std::cos(a) * 250.0f);
        // The hero's direction to the bug, reversed, so that the bug faces the hero.
        const Orientation facing(hero->DirectionTo(at).Opposite());
        if (i % 2)
            NewAttackSpitter(SpitterKind::EASY, at, facing, NULLVECTOR);
        else
            NewBuckyBug(BuckyKind::EASY, at, facing, NULLVECTOR);
    }
    return hero;
}
