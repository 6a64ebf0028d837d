/*
 * Draws a bolt as repeated chains of Lightning pieces. The constructor starts the single motive;
 * each motive spawn then either ends it or lays one chain and opens a 0.2 s pause, after which the
 * next chain is due. Both ends are read afresh for each chain, so the bolt follows things that
 * move.
 */
#include "robobugs/Zap.h"

#include "effects/Lightning.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"

#include <cmath>

namespace {

const MotiveState BOLT(0, 0.0f);
const IntentState PAUSE(0, 0.2f);

} // namespace

const MotiveState& Zap::ZapMotive() {
    return BOLT;
}

const IntentState& Zap::ChainPause() {
    return PAUSE;
}

std::uint32_t Zap::PieceCount(float distance) {
    // Wide enough for any distance of the house: a long bolt is never cut short.
    const double pieces = std::ceil(static_cast<double>(distance) / PIECE_LENGTH);
    // Written as a negated test so that NaN also gives 1 instead of reaching the cast. 0 gives 1
    // piece, 25 gives 3.
    if (!(pieces >= 1.0)) return 1;
    if (pieces > 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(pieces);
}

Zap::Zap(const Smart<Thing>& source_, const Smart<Thing>& target_, float duration_,
         const Vector& origin_)
    : source(source_), target(target_), duration(duration_), origin(origin_) {
    States()->NewMotive(BOLT);
    SetItemClass(ZAP_CLASS_ID, HandlerFlagsOf<Zap>());
    EndConstruction();
}

MOTIVE_SPAWN_HANDLER(Zap) {
    (void)motive;
    const float age = static_cast<float>((gameClock - Created()).Milliseconds()) * 0.001f;
    if (age > duration || !source.IsValid() || !target.IsValid()) {
        States()->EndMotive();
        return;
    }
    const Position start =
        source->GetPosition() + origin + Vector(source->GetOrientation().forward);
    const Vector d = target->GetPosition() - start;
    const std::uint32_t n = PieceCount(d.Length());
    // With both ends at one point there is no line to follow, so the single piece points along UP.
    const Direction dir = d == NULLVECTOR ? UP : Direction(d);
    const Orientation facing(dir.Opposite());
    Position p = start + dir * FIRST_PIECE;
    for (std::uint32_t i = 0; i < n; ++i) {
        new Lightning(p, facing);
        p = p + dir * PIECE_LENGTH;
    }
    States()->NewIntent(PAUSE);
}
