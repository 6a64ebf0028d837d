/*
 * Stores sampled poses as tables of small cells, where a transform cell is an index into a list of
 * distinct transforms. Allocate sizes the tables, the setters fill them, and Write and Read carry
 * them through a file in one fixed order. Reading replaces the allocated rows with the file's own,
 * so accessors check the actual row sizes, not the frame and step counts. The getters serve
 * FullModel while it poses.
 */
#include "render/models/KeySet.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/GeometryFiles.h"
#include "framework/core/FatalError.h"
#include "framework/core/GrowableArray.h"

#include <bit>

namespace {

// The row is checked first, so a bad frame number never indexes the table. Rows may differ in
// length.
template <class Table>
bool InTable(const Table& table, std::uint8_t frame, std::uint8_t step) {
    return frame < table.size() && step < table[frame].size();
}

// Reads one table: a row count, then per row an entry count and the entries. Rows are added as
// they are read: a count is only a claim until its bytes have come.
template <class Entry>
void ReadRows(BinaryFileInStream& stream, std::vector<std::vector<Entry>>& table) {
    // Each row takes at least the 4 bytes of its own entry count.
    const std::uint32_t rows = stream.ReadCount(4);
    table.clear();
    for (std::uint32_t i = 0; i < rows; ++i)
        stream.ReadArray(table.emplace_back(), stream.ReadCount(sizeof(Entry)));
}

template <class Entry>
void WriteRows(BinaryFileOutStream& stream, const std::vector<std::vector<Entry>>& table) {
    stream.WriteInt32(static_cast<std::int32_t>(table.size()));
    for (const std::vector<Entry>& row : table) {
        stream.WriteInt32(static_cast<std::int32_t>(row.size()));
        // An empty row is just its count of 0, which ReadRows turns back into an empty row.
        if (!row.empty()) stream.Write(row.data(), row.size() * sizeof(Entry));
    }
}

} // namespace

KeySet::KeySet(std::uint8_t frames, std::uint8_t steps) {
    Allocate(frames, steps);
}

// Fatal once the tables have rows. A set allocated with 0 frames has none, so it can be allocated
// again.
void KeySet::Allocate(std::uint8_t frameCount, std::uint8_t stepCount) {
    if (!transformIndex.empty() || !meshIndex.empty() || !visibility.empty())
        FatalError("Internal structures for KeySet are already allocated");
    frames = frameCount;
    steps = stepCount;
    transformIndex.assign(frames, std::vector<std::uint16_t>(steps, NO_TRANSFORM));
    meshIndex.assign(frames, std::vector<std::uint8_t>(steps, NO_MESH_SET));
    visibility.assign(frames, std::vector<std::uint8_t>(steps, 1));
}

// Searches the list for an equal transform and appends only if there is none. Four steps with
// poses A, A, A, B store two transforms and the indices 0, 0, 0, 1. The search is linear, so the
// cost grows with the number of distinct poses.
void KeySet::SetTransform(std::uint8_t frame, std::uint8_t step, const Matrix4D& matrix) {
    const FrameTransform transform(matrix);
    std::size_t index = 0;
    while (index < transforms.size() && !(transforms[index] == transform))
        ++index;
    if (index == transforms.size()) {
        // Growth follows GrowableArray's rule instead of the vector's own. It moves the entries,
        // so addresses from GetTransform do not survive it.
        if (transforms.size() == transforms.capacity())
            transforms.reserve(static_cast<std::size_t>(
                GrowableArray<FrameTransform>::GrownCapacity(static_cast<std::int32_t>(index))));
        transforms.push_back(transform);
    }
    if (index > 65535) FatalError("Not enough room to store all the keyframe transformations");
    if (!InTable(transformIndex, frame, step)) FatalError("Array index out of range");
    transformIndex[frame][step] = static_cast<std::uint16_t>(index);
}

void KeySet::SetMeshIndex(std::uint8_t frame, std::uint8_t step, std::uint8_t mesh) {
    if (!InTable(meshIndex, frame, step)) FatalError("Array index out of range");
    meshIndex[frame][step] = mesh;
}

void KeySet::SetVisibility(std::uint8_t frame, std::uint8_t step, std::uint8_t visible) {
    if (!InTable(visibility, frame, step)) FatalError("Array index out of range");
    visibility[frame][step] = visible;
}

// Returns an address inside this set's list, not a copy. Cells with the same index give the same
// address, which is what lets FullModel::SetFrameTransform skip a pose that holds.
const FrameTransform* KeySet::GetTransform(std::uint8_t frame, std::uint8_t step) const {
    if (!InTable(transformIndex, frame, step)) FatalError("Error : Array index out of range");
    const std::uint16_t index = transformIndex[frame][step];
    if (index == NO_TRANSFORM) FatalError("Frame transform not initialized");
    // Read does not compare the indices with the transform count, so a bad one from a file is
    // caught here.
    if (index >= transforms.size()) FatalError("Error : Array index out of range");
    return &transforms[index];
}

std::uint8_t KeySet::GetMeshIndex(std::uint8_t frame, std::uint8_t step) const {
    if (!InTable(meshIndex, frame, step)) FatalError("Error : Array index out of range");
    return meshIndex[frame][step];
}

std::uint8_t KeySet::GetVisibility(std::uint8_t frame, std::uint8_t step) const {
    if (!InTable(visibility, frame, step)) FatalError("Error : Array index out of range");
    return visibility[frame][step];
}

// Counts 4 bytes a cell (2 for the transform index, 1 each for mesh and visibility) and 48 a
// transform. With 10 steps, 5 frames and 7 transforms that is (50 + 84) * 4 = 536.
std::uint32_t KeySet::MemorySize() const {
    return (static_cast<std::uint32_t>(steps) * frames +
            static_cast<std::uint32_t>(transforms.size()) * 12) *
           4;
}

void KeySet::Read(BinaryFileInStream& stream) {
    // The cast back to unsigned restores counts above 127: a stored 200 is read as -56 and becomes
    // 200 again.
    const auto frameCount = static_cast<std::uint8_t>(stream.ReadInt8());
    const auto stepCount = static_cast<std::uint8_t>(stream.ReadInt8());
    Allocate(frameCount, stepCount);
    const std::uint32_t transformCount = stream.ReadCount(sizeof(FrameTransform));
    for (std::uint32_t i = 0; i < transformCount; ++i)
        transforms.push_back(ReadFrameTransform(stream));
    ReadRows(stream, transformIndex);
    ReadRows(stream, meshIndex);
    ReadRows(stream, visibility);
}

// The order here must match Read exactly, as the block carries no field names.
void KeySet::Write(BinaryFileOutStream& stream) const {
    stream.WriteInt8(static_cast<std::int8_t>(frames));
    stream.WriteInt8(static_cast<std::int8_t>(steps));
    stream.WriteInt32(static_cast<std::int32_t>(transforms.size()));
    for (const FrameTransform& transform : transforms)
        WriteFrameTransform(stream, transform);
    WriteRows(stream, transformIndex);
    WriteRows(stream, meshIndex);
    WriteRows(stream, visibility);
}

namespace {
constexpr float KEYFRAME_VERSION = 2.1f;
constexpr std::uint32_t KEYFRAME_TAG = 9;
} // namespace

void ReadKeyframeFile(const char* path, KeySet& keys) {
    BinaryFileInStream stream(path);
    // Compares the bits, so only the exact float that WriteKeyframeFile stores is accepted.
    if (std::bit_cast<std::uint32_t>(stream.ReadFloat()) !=
        std::bit_cast<std::uint32_t>(KEYFRAME_VERSION))
        Fatal(path, ' ', " is the wrong version. Delete it and try again.");
    if (stream.ReadUInt32() != KEYFRAME_TAG) Fatal("Can't read keyframe data from ", path);
    keys.Read(stream);
    // Bytes left after the block mean that the file does not have the expected layout.
    stream.ExpectEnd(path);
}

void WriteKeyframeFile(const char* path, const KeySet& keys, int method) {
    BinaryFileOutStream stream(path, method);
    stream.WriteFloat(KEYFRAME_VERSION);
    stream.WriteTag(KEYFRAME_TAG);
    keys.Write(stream);
}
