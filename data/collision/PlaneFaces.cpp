/*
 * Searches and transforms the faces lying in one plane. The nearest-face search shares its range
 * with the caller, so faces compete with earlier finds from elsewhere.
 */
#include "data/collision/PlaneFaces.h"

#include <cmath>

bool PlaneFaces::NearestFacePoint(const Position& p, Position& point, Direction& normal,
                                  float& range, const Direction* facing) const {
    const float signedDistance = plane.SignedDistance(p);
    const float sign = signedDistance >= 0.0f ? 1.0f : -1.0f;
    const float planeDistance = std::fabs(signedDistance);
    bool found = false;
    // True when nothing in the plane can come nearer.
    auto visit = [&](const std::vector<Polygon>& faces, const Direction& faceNormal) {
        // All faces in a list share one normal, so a single test rejects the whole list.
        if (facing != nullptr && Dot(*facing, faceNormal) >= 0.0f) return false;
        for (const Polygon& face : faces) {
            float distance;
            const Position nearest = face.NearestPoint(p, distance);
            if (distance < std::fabs(range)) {
                range = distance * sign;
                point = nearest;
                normal = faceNormal;
                found = true;
                // No point of the plane is nearer than planeDistance, so a face reaching it ends
                // the search and the back faces are skipped.
                if (distance <= planeDistance) return true;
            }
        }
        return false;
    };
    if (!visit(frontFaces, plane.normal)) visit(backFaces, plane.normal.Opposite());
    return found;
}

const Polygon* PlaneFaces::FindFaceContaining(const Position& p) const {
    for (const Polygon& face : frontFaces)
        if (face.Contains(p)) return &face;
    for (const Polygon& face : backFaces)
        if (face.Contains(p)) return &face;
    return nullptr;
}

void PlaneFaces::Transform(const Matrix4D& m) {
    // Plane and faces must move together, or distances to the plane would no longer match the
    // faces.
    plane.Transform(m);
    for (Polygon& face : frontFaces)
        face.Transform(m);
    for (Polygon& face : backFaces)
        face.Transform(m);
}
