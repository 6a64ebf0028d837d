/*
 * Treats a model as a sphere around its position and judges from distance and angle whether it can
 * be seen and how near it is. Update has to come first in each frame, since the answers rest on
 * the values it stores.
 */
#include "render/models/RenderInfo.h"

#include "framework/core/FatalError.h"
#include "framework/math/Direction.h"
#include "framework/objects/Thing.h"
#include "render/models/Model.h"

#include <cmath>

RenderInfo::RenderInfo(Model* model_) : model(model_) {
    if (!model) FatalError("no model for RenderInfo");
    radius = model->GetRadius();
}

void RenderInfo::Update(const Thing& camera, const Thing& thing, std::int32_t frameNumber) {
    const Vector v = thing.GetPosition() - camera.GetPosition();
    distance = v.Length();
    // A thing at the camera's own position has no direction, so it counts as straight ahead.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        angle = 0.0f;
    else
        angle = AngleBetween(camera.GetOrientation().forward, Direction(v));
    model->BeginRenderFrame(frameNumber);
}

bool RenderInfo::ModelIsOnscreen(float viewAngle) const {
    constexpr float HALF_PI = 1.5707964f;
    // Written as a negation so that NaN is refused too.
    if (!(viewAngle >= 0.0f && viewAngle < HALF_PI))
        FatalErrorWithValue("bad view angle in ModelIsOnscreen:", viewAngle);
    if (angle <= viewAngle) return true;
    if (radius >= distance) return true;
    const float d = angle - viewAngle;
    // From a right angle on, the closest point of the view's edge is the camera itself, and the
    // test above has found that outside the sphere.
    if (d >= HALF_PI) return false;
    // The sine gives the distance from the centre to the view's edge: at distance 100 and 0.1
    // radians outside it is about 9.98, so a radius of 10 shows and 9 does not.
    return distance * std::sin(d) <= radius;
}

bool RenderInfo::ModelIsNear() const {
    return radius * 50.0f > distance;
}

bool RenderInfo::ModelShouldRenderSeparately() const {
    if (!model->HasTextureSet() && !model->HasSubframes()) return false;
    const unsigned count = model->RenderCount();
    if (count == 0) Fatal("bad animation count in ModelShouldRenderSeparately: ", count);
    return count > 1;
}
