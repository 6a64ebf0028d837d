#pragma once
// For the tests of the kinds and groups: the start-up registration, a concrete class on any
// kind or group (Piece<Kind>), a frame model that records how it was posed, and a scene.
#include "data/collision/SphereProxy.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "render/models/Animation.h"
#include "render/models/FrameModel.h"
#include "world/groups/GroupClassIDs.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline constinit ClassID PIECE_ID; // ITEM

inline void RegisterTestKinds() {
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterGroups();
        PIECE_ID.Register("Piece", ITEM);
        return true;
    }();
    (void)registered;
}

// A concrete class built on Kind; the arguments go to Kind.
template <class Kind>
class Piece : public Kind {
public:
    template <class... Args>
    explicit Piece(Args&&... args) : Kind(std::forward<Args>(args)...) {
        this->SetItemClass(PIECE_ID, 0);
        this->EndConstruction();
    }
};

// A frame model that keeps the animations it was posed with.
class PoseModel : public FrameModel {
public:
    PoseModel() : FrameModel(1) {}
    using Model::Animate;
    void Animate(Animation* animation, float phase, std::int32_t) override {
        poses.push_back({animation, phase});
    }
    Model* Instance() override { return new PoseModel(*this); }

    struct Pose {
        Animation* animation;
        float phase;
    };
    std::vector<Pose> poses;

private:
    explicit PoseModel(PoseModel& master) : FrameModel(master) {}
};

inline const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

template <class Printable>
std::string Printed(const Printable& thing) {
    std::ostringstream out;
    out << thing;
    return out.str();
}

struct KindsTest : testing::Test {
    void SetUp() override {
        RegisterTestKinds();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override { scene.reset(); }

    // Where the model's frame stands in the scene.
    static Position FramePosition(Model& model) {
        const platform::Point3 p = model.GetFrame()->GetPosition(CurrentSceneFrame());
        return Position(p.x, p.y, p.z);
    }

    // Assets outlive the scene, whose things hold them.
    FrameModel model{1};
    FrameModel otherModel{1};
    SphereProxy proxy{1, 1.0f};
    SphereProxy otherProxy{1, 2.0f};
    std::unique_ptr<Scene> scene;
};
