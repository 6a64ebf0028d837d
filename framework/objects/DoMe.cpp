/*
 * Keeps the process-wide list of doable entries and searches it for the one a player faces.
 * Construction checks the thing first, then Adopt stores the area and joins the list; destruction
 * leaves it.
 */
#include "framework/objects/DoMe.h"

#include "framework/core/FatalError.h"
#include "framework/math/Direction.h"

namespace {

constexpr float PI = 3.1415927f;

} // namespace

DoMe::List& DoMe::Entries() {
    static List entries;
    return entries;
}

DoMe::DoMe(Thing* doable) {
    if (!doable) FatalError("Null Thing pointer passed to DoMe constructor");
    thing = doable;
}

void DoMe::Adopt(std::unique_ptr<DoableArea> copy) {
    area = std::move(copy);
    Entries().Append(this);
}

DoMe::~DoMe() {
    Entries().Remove(this);
}

Thing* FindDoable(const Position& point, const Direction& direction, float maxAngle) {
    if (maxAngle < 0.0f || maxAngle > PI) FatalError("bad angle in FindDoable");
    Thing* best = nullptr;
    float bestAngle = PI;
    for (DoMe* entry = DoMe::Entries().Head(); entry; entry = DoMe::List::Next(entry)) {
        // An entry whose thing is gone is never read through.
        Thing* thing = entry->Doable().IsValid() ? entry->Doable().Get() : nullptr;
        if (!thing) continue;
        // Areas are relative to their thing: a point at x = 5 and a thing at x = 3 give a local x
        // of 2.
        const Position local(point - thing->GetPosition());
        if (!entry->Area().Contains(local)) continue;
        // A zero vector must not reach AngleBetween, which is fatal for it.
        const Vector toCentre = entry->Area().Centre() - local;
        // Standing on the centre faces it whichever way one looks.
        const float angle =
            toCentre == NULLVECTOR ? 0.0f : AngleBetween(Direction(toCentre), direction);
        // Testing for no best yet admits an angle of exactly PI, which is not below the starting
        // bestAngle; the strict comparison keeps the older entry on ties.
        if (angle <= maxAngle && (!best || angle < bestAngle)) {
            best = thing;
            bestAngle = angle;
        }
    }
    return best;
}
