#pragma once
// What the render pass decides for one acquired character model each frame: the distance and
// the angle off the camera's forward direction, and from them whether the model is on screen,
// near enough to be animated, and whether it must be posed and drawn on its own because an
// earlier instance of the same base model holds the shared pose this frame.
#include <cstdint>

class Model;
class Thing;

class RenderInfo {
public:
    explicit RenderInfo(Model* model);
    ~RenderInfo() { model = nullptr; }

    void Update(const Thing& camera, const Thing& thing, std::int32_t frameNumber);
    // viewAngle: from the forward direction to the edge of the view, 0 <= viewAngle < pi/2.
    bool ModelIsOnscreen(float viewAngle) const;
    bool ModelIsNear() const;
    bool ModelShouldRenderSeparately() const;

    float Radius() const { return radius; }
    float Distance() const { return distance; }
    float Angle() const { return angle; }
    // For tests and tools that place the camera by hand.
    void Set(float newDistance, float newAngle) {
        distance = newDistance;
        angle = newAngle;
    }

private:
    Model* model;
    float radius;
    float distance = 0.0f;
    float angle = 0.0f;
};
