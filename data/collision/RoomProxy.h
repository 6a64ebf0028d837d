#pragma once
// RoomProxy: the BSP kind of a level's room. It stands at the origin facing north, is held by
// its room alone and is never instanced.
#include "data/collision/BSPProxy.h"

class RoomProxy : public BSPProxy {
public:
    RoomProxy(int group, const char* directory, const char* name)
        : BSPProxy(group, directory, name) {}

    const char* ClassName() const override { return "RoomProxy"; }
    // Only at the origin facing north; the tree is not touched.
    void Place(const Position& p, const Orientation& o) override;
    // Whatever is near the room is tested against its walls, not its bounding sphere.
    bool IsLevelOneCollision(Proxy& other) override;
    bool LevelOneIsSpheres() const override { return false; }
    std::unique_ptr<Proxy> Clone() override;
};
