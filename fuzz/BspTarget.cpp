// BSP files (".bsp"): the tree loaded by its proxy, asked each kind of question, placed, and
// asked again. A tree read is written again, read back and written once more: both files hold
// the same bytes. Its inputs reach trees as deep as the reader allows (4,096 nodes, some 160 KB
// of payload), which are read three times and asked eight questions each, so the target runs
// several hundred inputs a second rather than thousands.
#include "data/collision/BSPBuilder.h"
#include "data/collision/FixedProxy.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The radius and tree of a ".bsp" written to `to`, as they were read from `from`.
void Rewrite(const std::string& from, const std::string& to) {
    BinaryFileInStream in(from);
    const float radius = in.ReadFloat();
    const auto tree = BSPTree::Read(in, static_cast<std::int64_t>(in.UncompressedSize()) - 4);
    in.ExpectEnd(from);
    BinaryFileOutStream out(to, 0);
    out.WriteFloat(radius);
    WriteTree(out, *tree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "..\\Data\\any.bsp";
    fuzz::WriteInput(path, data, size);
    const bool read = fuzz::Survive([&] {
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
    if (!read) return 0;
    const std::string once = "..\\Data\\once.bsp", twice = "..\\Data\\twice.bsp";
    fuzz::Expect(fuzz::Survive([&] {
                     Rewrite(path, once);
                     Rewrite(once, twice);
                 }),
                 "a tree the game wrote is refused");
    fuzz::Expect(fuzz::ReadOutput(once) == fuzz::ReadOutput(twice),
                 "a tree reads back otherwise than it was written");
    return 0;
}
