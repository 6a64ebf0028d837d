#pragma once
// A doable area made from any volume type V that offers IsPositionViolation (Position), Centre ()
// and Clone () (a new copy, as a raw or a unique pointer). The area owns its own copy, so the
// volume it was made from may go away.
#include "framework/objects/DoableArea.h"

#include <memory>
#include <type_traits>
#include <utility>

template <class V>
class VolumeArea final : public DoableArea {
public:
    explicit VolumeArea(const V& volume) : copy(Own(volume.Clone())) {}

    bool Contains(const Position& local) const override { return copy->IsPositionViolation(local); }
    Position Centre() const override { return copy->Centre(); }

private:
    template <class P>
    static auto Own(P clone) {
        if constexpr (std::is_pointer_v<P>)
            return std::unique_ptr<std::remove_pointer_t<P>>(clone);
        else
            return clone;
    }

    decltype(Own(std::declval<const V&>().Clone())) copy;
};
