// BSP files (".bsp"): the tree loaded by its proxy, asked each kind of question, placed, and
// asked again.
#include "data/collision/FixedProxy.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.bsp";
    fuzz::WriteInput(path, data, size);
    fuzz::Survive([&] {
        FixedProxy proxy(14, "fuzz", "ANY");
        proxy.LoadFile(path);
        Position point;
        Direction normal;
        proxy.IsPositionViolation(Position(0.5f, 0.25f, -1.0f));
        proxy.IsSphereViolation(Position(1.0f, 2.0f, 3.0f), 0.75f);
        proxy.IsLineViolation(Position(-3.0f, 0.5f, 0.0f), Position(3.0f, 0.25f, 0.5f));
        proxy.CastRay(Position(0.0f, 5.0f, 0.0f), DOWN, 0.0f, point, normal);
        proxy.NearestPointOnSurface(Position(0.25f, 0.5f, 2.0f), 0.0f, point, normal);
        proxy.NearestCollisionSurface(Position(2.0f, 0.0f, 0.0f), WEST, 10.0f, point, normal);
        // Placing carries every plane and face through a matrix; then the questions again.
        proxy.Place(Position(1.0f, 2.0f, 3.0f), Orientation(EAST, UP));
        proxy.IsSphereViolation(Position(1.0f, 2.0f, 3.0f), 0.75f);
        proxy.IsLineViolation(Position(-3.0f, 0.5f, 0.0f), Position(3.0f, 0.25f, 0.5f));
    });
    return 0;
}
