// BSP files (".bsp"): the tree loaded by its proxy, asked each kind of question, placed, and
// asked again. A tree read is written again, read back and written once more: both files hold
// the same bytes. Its inputs reach trees as deep as the reader allows (4,096 nodes, some 160 KB
// of payload), which are read three times and asked eight questions each, so the target runs
// several hundred inputs a second rather than thousands. A plane's normal is made a unit
// direction again each time it is read, which may move its last bits and those of the point kept
// on the plane, so the two files may differ there by rounding, and nowhere else.
#include "data/collision/BSPBuilder.h"
#include "data/collision/FixedProxy.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// True when every plane of the tree has a finite normal of unit length, as the builder writes
// them; a normal of another length is made a unit one when read, which the round trip cannot
// keep (a length that underflows even becomes NaN).
bool UnitNormals(const BSPTree& tree) {
    std::vector<const BSPTree*> nodes{&tree};
    while (!nodes.empty()) {
        const BSPTree* node = nodes.back();
        nodes.pop_back();
        const Vector& n = node->faces.plane.normal;
        const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
        if (!std::isfinite(squared) || std::fabs(squared - 1.0f) > 1e-3f) return false;
        if (node->front) nodes.push_back(node->front.get());
        if (node->back) nodes.push_back(node->back.get());
    }
    return true;
}

// The radius and tree of a ".bsp" written to `to`, as they were read from `from`; true when the
// tree read has unit normals.
bool Rewrite(const std::string& from, const std::string& to) {
    BinaryFileInStream in(from);
    const float radius = in.ReadFloat();
    const auto tree = BSPTree::Read(in, static_cast<std::int64_t>(in.UncompressedSize()) - 4);
    in.ExpectEnd(from);
    BinaryFileOutStream out(to, 0);
    out.WriteFloat(radius);
    WriteTree(out, *tree);
    return UnitNormals(*tree);
}

// The payload of a ".bsp" as its 4-byte words (floats and counts alike).
std::vector<std::uint32_t> Words(const std::string& path) {
    BinaryFileInStream in(path);
    std::vector<std::uint32_t> words(in.UncompressedSize() / 4);
    for (std::uint32_t& word : words)
        word = in.ReadUInt32();
    return words;
}

// The same words, but for floats, which may differ in their last bits: a normal made a unit one
// again moves the plane's point that is kept on it.
bool SameTree(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if ((a[i] & 0x7F800000u) == 0 || (b[i] & 0x7F800000u) == 0) {
            // Counts and tokens, or floats too small for an exponent: the file's size already
            // holds the counts, so a few units are the rounding of a tiny float.
            const std::uint32_t apart = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
            if (apart > 4) return false;
            continue;
        }
        float x, y;
        std::memcpy(&x, &a[i], 4);
        std::memcpy(&y, &b[i], 4);
        if (!(std::fabs(x - y) <= 1e-4f * std::max({std::fabs(x), std::fabs(y), 1.0f})))
            return false;
    }
    return true;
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
    bool unit = false;
    fuzz::Expect(fuzz::Survive([&] {
                     unit = Rewrite(path, once);
                     Rewrite(once, twice);
                 }),
                 "a tree the game wrote is refused");
    if (!unit) return 0;
    std::vector<std::uint32_t> first, second;
    fuzz::Expect(fuzz::Survive([&] {
                     first = Words(once);
                     second = Words(twice);
                 }),
                 "a tree the game wrote cannot be read as words");
    fuzz::Expect(SameTree(first, second), "a tree reads back otherwise than it was written");
    return 0;
}
