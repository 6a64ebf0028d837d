#pragma once
// VolumeProxy: a proxy that holds one volume by value and has no data file.
#include "data/Proxy.h"

class VolumeProxy : public Proxy {
protected:
    explicit VolumeProxy(int group) : Proxy(group) {}
    explicit VolumeProxy(VolumeProxy& master) : Proxy(master) {}
};
