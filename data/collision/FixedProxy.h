#pragma once
// FixedProxy: the BSP kind of furniture and fixed props.
#include "data/collision/BSPProxy.h"

class FixedProxy : public BSPProxy {
public:
    FixedProxy(int group, const char* directory, const char* name)
        : BSPProxy(group, directory, name) {}
    explicit FixedProxy(FixedProxy& master) : BSPProxy(master) {}

    const char* ClassName() const override { return "FixedProxy"; }
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<FixedProxy>(*this); }
};
