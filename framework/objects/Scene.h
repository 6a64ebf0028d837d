#pragma once
// One level's world: the root frame under which every model frame of the level hangs, and the
// scene index (0..5) that picks this scene's list in every class list. One scene exists at a
// time; the game shell creates it when a level is built and deletes it when the level ends.
// Deleting the scene deletes every thing still in it, newest first.
#include "platform/rm/Frame.h"

#include <cstdint>
#include <memory>

inline constexpr int MAXIMUM_SCENES = 6;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    platform::Frame* Frame() const { return frame.get(); }
    std::uint8_t Index() const { return index; }

    // The current scene, or null; and how many exist.
    static Scene* Current();
    static int Count();

private:
    std::unique_ptr<platform::Frame> frame;
    std::uint8_t index = 0;
    Scene* next = nullptr;
};

// Fatal when there is no current scene.
platform::Frame* CurrentSceneFrame();
int CurrentSceneIndex();
