// The spatial questions every character asks of itself and of others.
#include "framework/objects/Thing.h"

#include "framework/core/FatalError.h"

namespace {

// Below this the horizontal part of a facing counts as none.
constexpr float LEVEL_EPSILON = 1e-7f;

// Drops the height, so what follows measures on the ground plane.
Vector Level(const Vector& v) {
    return Vector(v.x, 0.0f, v.z);
}

} // namespace

// The length test also guards the division. With forward (0, 1, 0) and up (0, 0, -1) the flat part
// is zero, and the heading becomes (0, 0, 1).
Direction Thing::Heading() const {
    const Vector flat = Level(orientation.forward);
    const float length = flat.Length();
    if (length < LEVEL_EPSILON) return Direction(Level(orientation.up.Opposite()));
    return Direction(flat / length);
}

Direction Thing::DirectionTo(const Thing* other) const {
    if (!other) Fatal("null thing in DirectionTo: ", *this);
    return DirectionTo(other->position);
}

Direction Thing::DirectionTo(const Position& where) const {
    const Vector offset = where - position;
    // Either sign of zero: the two places coincide.
    if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) return UP;
    return Direction(offset);
}

Direction Thing::HeadingTo(const Thing* other) const {
    if (!other) Fatal("null thing in HeadingTo: ", *this);
    return HeadingTo(other->position);
}

// Only an exact zero falls back to NORTH; a tiny ground offset still gives its own direction. From
// the origin to (3, 12, 4) the offset used is (3, 0, 4).
Direction Thing::HeadingTo(const Position& where) const {
    const Vector offset = Level(where - position);
    if (offset.x == 0.0f && offset.z == 0.0f) return NORTH;
    return Direction(offset);
}

// Height counts here, unlike in GroundDistanceTo: from the origin to (3, 12, 4) this gives 13, the
// ground distance 5.
float Thing::DistanceTo(const Thing* other) const {
    if (!other) Fatal("null thing in DistanceTo: ", *this);
    return (other->position - position).Length();
}

float Thing::GroundDistanceTo(const Thing* other) const {
    if (!other) Fatal("null thing in GroundDistanceTo: ", *this);
    return GroundDistanceTo(other->position);
}

float Thing::GroundDistanceTo(const Position& where) const {
    return Level(where - position).Length();
}

bool Thing::IsInRange(float range, const Thing* other) const {
    if (range < 0.0f) FatalErrorWithValue("bad distance in IsInRange:", range);
    if (!other) Fatal("null thing in IsInRange: ", *this);
    return IsInRange(range, other->position);
}

// Compares squares to spare the square root, and the border is inside: at distance 13 a range of
// 13 passes, 169 against 169. The sign must be tested first, because squaring would make -13
// behave like 13.
bool Thing::IsInRange(float range, const Position& where) const {
    if (range < 0.0f) FatalErrorWithValue("bad distance in IsInRange:", range);
    return (where - position).SquaredLength() <= range * range;
}

Position Thing::AheadBy(float d) const {
    if (d < 0.0f) FatalErrorWithValue("bad distance in AheadBy:", d);
    return position + orientation.forward * d;
}

// The distance is negated, not the facing: from (5, 0, 0) with forward (0, 0, 1), a d of 2 gives
// (5, 0, -2).
Position Thing::BehindBy(float d) const {
    if (d < 0.0f) FatalErrorWithValue("bad distance in BehindBy:", d);
    return position + orientation.forward * -d;
}

Position Thing::AboveBy(float d) const {
    if (d < 0.0f) FatalErrorWithValue("bad distance in AboveBy:", d);
    return position + orientation.up * d;
}

// Down is measured along the thing's own up, so for a tilted thing the point also shifts sideways.
Position Thing::BelowBy(float d) const {
    if (d < 0.0f) FatalErrorWithValue("bad distance in BelowBy:", d);
    return position + orientation.up * -d;
}

// Negative parts are allowed here, unlike in AheadBy and its fellows, and mean behind, below and
// left. Right is reached by subtracting the left vector.
Position Thing::RelativePosition(float forward, float up, float right) const {
    // A zero part is skipped, so a facing whose left is undefined still answers along the rest.
    Position result = position;
    if (forward != 0.0f) result += orientation.forward * forward;
    if (up != 0.0f) result += orientation.up * up;
    if (right != 0.0f) result -= orientation.Left() * right;
    return result;
}

float SquaredDistanceTo(const Position& point, const Thing& thing) {
    return (thing.GetPosition() - point).SquaredLength();
}
