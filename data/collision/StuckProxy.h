#pragma once
// StuckProxy: the kinds that never move (the BSP kinds); they are only placed.
#include "data/collision/Proxy.h"

class StuckProxy : public Proxy {
public:
    void Move(const Position&, const Orientation&, const Vector&, const Vector&) override;
    bool CollideStuck(StuckProxy&) override;

protected:
    StuckProxy(int group, const char* directory, const char* name)
        : Proxy(group, directory, name) {}
    explicit StuckProxy(StuckProxy& master) : Proxy(master) {}
};
