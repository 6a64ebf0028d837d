#pragma once
// A model file of the data directory on show: NAME_NAME.ful or else NAME_NAME.sim, placed
// at the origin of a scene, lit by one light, seen from in front at three times its radius. A
// full model plays its keyframe animation (NAME_ANIMATION.anm) when one is named, a step of a
// twelfth of a second per frame. Models drawn here have no texture set: textured groups show
// their material colour.
#include "framework/objects/Scene.h"
#include "platform/rm/DirectionalLight.h"
#include "render/models/FullAnimation.h"
#include "render/models/Model.h"

#include <memory>
#include <string>

class Window;

class ModelView {
public:
    ModelView(Window& window, const std::string& name, const std::string& animation,
              unsigned steps);
    ~ModelView();
    void Draw(int frame);
    const Model& Shown() const { return *model; }

private:
    Window& window;
    std::string name, animationName;
    Scene scene;
    std::unique_ptr<Model> model;
    std::unique_ptr<FullAnimation> animation;
    std::unique_ptr<platform::DirectionalLight> light;
    std::unique_ptr<platform::Frame> camera, lamp;
};
