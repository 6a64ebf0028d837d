/*
 * Makes the falling match and fills the garage scene. BuildGarageCrowd loads the parameter blocks,
 * then places the Director and the hero, then the turrets, the food and the ring of bugs. The hero
 * must exist before the ring, since each bug there is turned towards him.
 */
#include "testkit/standins/SpitterStandIns.h"

#include "effects/Food.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/StatSpitter.h"
#include "testkit/standins/BuckyStandIns.h"

#include <cmath>

TurretMatch* NewTurretMatch(const Position& where, float fall) {
    return new TurretMatch(MATCH_CLASS_ID, where, {.fall = fall});
}

HeroStandIn* BuildGarageCrowd(bool crowd) {
    LoadBuckyBugParameters();
    LoadAttackSpitterParameters();
    LoadStatSpitterParameters();
    NewDirectorStandIn();
    auto* hero = NewHeroStandIn("hero", GARAGE_MIDDLE);
    if (!crowd) return hero;
    // The turrets on the walls (the garage is 800 by 700, 320 high), facing in, mounted upright
    // on shelves 100 up.
    const Position walls[6] = {{-390.0f, 100.0f, -200.0f}, {-390.0f, 100.0f, 200.0f},
                               {390.0f, 100.0f, -200.0f},  {390.0f, 100.0f, 200.0f},
                               {0.0f, 100.0f, 340.0f},     {0.0f, 100.0f, -340.0f}};
    for (const Position& at : walls) {
        // Negating x and z turns each turret towards the room's vertical axis, and the zero y
        // keeps it level: the one at (-390, 100, -200) faces along (390, 0, 200).
        const Orientation facing(Direction(Vector(-at.x, 0.0f, -at.z)), UP);
        new StatSpitterBase(at, facing, 0);
        NewStatSpitter(TurretKind::EASY, at, facing);
    }
    // The food first: an Easy bucky bug claims a nut when it is built.
    for (int i = 0; i < 5; ++i)
        new Food1(Position(-200.0f + 100.0f * static_cast<float>(i), 2.0f, 150.0f),
                  Orientation(NORTH), 10.0f);
    // One bug every 18 degrees, 250 out from the middle, its height cycling through 0, 20 and 40
    // above it. For i = 5 the angle is 90 degrees and 5 % 3 is 2, which gives about (250, 160, 0);
    // being odd, it is an attack spitter.
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * TWO_PI / 20.0f;
        const Position at = GARAGE_MIDDLE + Vector(std::sin(a) * 250.0f,
                                                   20.0f * static_cast<float>(i % 3),
                                                   std::cos(a) * 250.0f);
        // The direction runs from the hero out to the bug, so its opposite makes the bug face him.
        const Orientation facing(hero->DirectionTo(at).Opposite());
        if (i % 2)
            NewAttackSpitter(SpitterKind::EASY, at, facing, NULLVECTOR);
        else
            NewBuckyBug(BuckyKind::EASY, at, facing, NULLVECTOR);
    }
    return hero;
}
