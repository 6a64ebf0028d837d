#pragma once
// The area of a doable entry, in coordinates relative to its thing's position: all that the
// doable search asks of a volume. VolumeArea adapts the collision volumes to it.
#include "framework/math/Vector.h"

class DoableArea {
public:
    virtual ~DoableArea() = default;

    // The point-inside test of the volume; the surface counts as inside.
    virtual bool Contains(const Position& local) const = 0;
    virtual Position Centre() const = 0;
};
