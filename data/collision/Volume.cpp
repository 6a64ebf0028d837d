/*
 * Gives each query a fatal default that names it, so a kind of volume overrides only the queries
 * it can answer, and a call to one it left out stops at once instead of returning a made-up
 * result.
 */
#include "data/collision/Volume.h"

bool Volume::IsPositionViolation(const Position&) const {
    FatalError("IsPositionViolation not available for Volume:");
}

bool Volume::DoesSphereIntersect(const Position&, const float&) const {
    FatalError("DoesSphereIntersect not available for Volume:");
}

bool Volume::IsSphereInside(const Position&, const float&) const {
    FatalError("IsSphereInside not available for Volume:");
}

bool Volume::CastRay(const Position&, const Direction&, float&, Position&, Direction&) const {
    FatalError("CastRay not available for Volume:");
}

bool Volume::NearestSurface(const Position&, float&, Position&, Direction&) const {
    FatalError("NearestSurface not available for Volume:");
}
