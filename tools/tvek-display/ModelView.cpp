/*
 * Loads a model, and an animation when one is asked for, then renders one picture of it per Draw.
 * The constructor reads the model first, because the camera's place and the view's depth are
 * worked out from its radius. Draw either steps the animation or turns the model on the spot.
 */
#include "ModelView.h"

#include "data/files/InstallPaths.h"
#include "platform/files/Files.h"
#include "render/display/DirectDraw.h"
#include "render/models/FullModel.h"
#include "render/models/SimpleModel.h"
#include "render/window/Window.h"
#include "toolkit/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <vector>

ModelView::ModelView(Window& window_, const std::string& name_, const std::string& animation_,
                     unsigned steps)
    : window(window_), name(name_), animationName(animation_) {
    const std::string full = DataDirectory() + "\\" + name + "_" + name + ".ful";
    std::vector<std::uint8_t> probe;
    if (platform::ReadFile(full, probe))
        model = std::make_unique<FullModel>(1, "Models", name.c_str());
    else
        model = std::make_unique<SimpleModel>(1, "Models", name.c_str());
    {
        tool::FileContext context("tvek-display", "reading", model->DataPath());
        model->Demand();
    }
    // A name given for a model without subframes is passed over, and Draw then turns the model
    // instead.
    if (!animationName.empty() && model->HasSubframes()) {
        animation = std::make_unique<FullAnimation>(1, model.get(), animationName.c_str(), steps);
        tool::FileContext context("tvek-display", "reading", animation->DataPath());
        animation->Demand();
    }
    model->SetInScene(true);
    model->PlaceModel(Position(0, 0, 0), Orientation());
    const float distance = 3.0f * model->GetRadius();
    camera = platform::Frame::Create(scene.Frame());
    // A height of 0.3 for each unit back matches the slope of the view direction below, so the
    // camera looks straight at the origin.
    camera->SetPosition(nullptr, 0, distance * 0.3f, -distance);
    camera->SetOrientation(nullptr, {0, -0.3f, 1}, {0, 1, 0});
    lamp = platform::Frame::Create(scene.Frame());
    lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0});
    light = platform::DirectionalLight::Create({1, 1, 1});
    lamp->AddLight(light.get());
    // The layer's default depth of 100 would cut off anything bigger than a bug.
    platform::Viewport* view = window.CreateViewport(camera.get());
    // Five radii in all, while the far side of the model is about 4.1 radii from the camera.
    view->SetBack(distance + 2.0f * model->GetRadius());
    std::printf("tvek-display: %s, radius %g, %u subframes\n", model->ClassName(),
                model->GetRadius(), model->SubframeCount());
}

ModelView::~ModelView() {
    window.ReleaseViewport();
    model->SetInScene(false);
    // The animation was built on the model's pointer, so it goes first.
    animation.reset();
    model.reset();
}

void ModelView::Draw(int frame) {
    if (animation) {
        const unsigned steps = animation->Steps();
        // Runs from 0 to just under 1 and starts over: with 12 steps, frame 15 gives 3/12, or
        // 0.25.
        const float phase =
            static_cast<float>(static_cast<unsigned>(frame) % steps) / static_cast<float>(steps);
        model->Animate(animation.get(), phase, 0);
    } else {
        model->PlaceModel(
            Position(0, 0, 0),
            Orientation(Direction(Vector(std::sin(0.04f * frame), 0.0f, std::cos(0.04f * frame))),
                        UP));
    }
    DirectDraw& dd = *window.GetDirectDraw();
    window.ClearSurface(dd.HasSurface(2) ? 2 : 1);
    window.ClearZBuffer();
    window.GetViewport()->Render(scene.Frame());
    window.UpdateScreen();
}
