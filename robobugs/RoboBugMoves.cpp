/*
 * Plain functions that robot bugs share, holding no state of their own: they read the bug's place
 * and facing, the scene's instance lists and the game clock, and act by sending mail or making
 * effects. The effects are made with new and their pointers are not kept here. WeavePush takes its
 * direction from WeavePhase, so calls between two whole seconds of the clock push a bug the same
 * way relative to its own facing.
 */
#include "robobugs/RoboBugMoves.h"

#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/Shrapnel.h"
#include "effects/Zing.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"

#include <cmath>

void NoticeDefeat(Thing& bug) {
    if (Thing* director = NewestDirector())
        director->SendMail(&bug, DIRECTOR_ROBO_BUG_DEFEATED, StateArgs(), 0.0f);
}

void BurstRoboBug(Thing& bug, const BurstLook& look) {
    const Position at = bug.GetPosition();
    for (int i = 0; i < 8; ++i)
        new Shrapnel(at, Direction(0u) * 10.0f, look.shrapnelVisual);
    const Position sides[2] = {bug.RelativePosition(5.5f, 0.0f, -2.5f),
                               bug.RelativePosition(5.5f, 0.0f, 2.5f)};
    for (const Position& p : sides)
        new BigShrapnel(p, bug.GetOrientation(), (p - at) * (look.blastSize * 0.5f),
                        Direction(0u) * 5.0f, 0);
    new Explosion(at, look.blastSize, look.blastSound);
}

void DropPunchLoot(const Thing& bug, bool buzz, const Position& zingAt) {
    if (buzz)
        new Buzz(bug.GetPosition(), bug.GetOrientation().forward);
    else
        new Zing(zingAt, bug.GetOrientation().forward);
}

bool AnyGrub() {
    return TransportGrubMember::Instances().CountInScene() > 0;
}

Thing* RandomGrub() {
    const int n = TransportGrubMember::Instances().CountInScene();
    if (n == 0) return nullptr;
    const int r = platform::Rand();
    int index = static_cast<int>(static_cast<float>(r) * (1.0f / 32767.0f) * static_cast<float>(n));
    // A draw of 32767 scales to n itself: with n = 3 it gives index 3, one step past the last
    // grub, so it is pulled back to 2.
    if (index >= n) index = n - 1;
    auto* member = TransportGrubMember::Instances().HeadInScene();
    for (; index > 0; --index)
        member = TransportGrubMember::InstanceList::Next(member);
    return TransportGrubMember::Of(member);
}

bool IsHero(const Thing& thing) {
    return thing.ItemClass() == TOLVEK_CLASS_ID;
}

StateArgs On(Thing* thing) {
    return StateArgs(Smart<Thing>(thing));
}

// At 5500 ms with serial 259, the whole seconds are 5 and the low byte is 3, so 8 mod 4 gives
// phase 0. The wrap at 256 seconds is a multiple of 4 and does not break the cycle.
int WeavePhase(std::int32_t clockMs, std::int32_t serial) {
    const double seconds = std::floor(std::fmod(static_cast<double>(clockMs) * 0.001, 256.0));
    return static_cast<int>(std::floor(std::fmod(seconds + (serial & 255), 4.0)));
}

Vector WeavePush(const Thing& bug, float magnitude) {
    const Orientation& o = bug.GetOrientation();
    switch (WeavePhase(gameClock.Milliseconds(), bug.Serial())) {
    case 0: return o.Left() * magnitude;
    case 1: return o.up.Opposite() * magnitude;
    case 2: return o.Right() * magnitude;
    default: return o.up * magnitude;
    }
}
