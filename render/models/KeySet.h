#pragma once
// One keyframe animation of a full model, sampled per time step: for every subframe ("frame")
// and step a transform, a mesh choice and a visibility. Equal transforms are stored once, so a
// subframe that holds still gives the same transform address step after step and the model can
// skip it by comparing addresses.
//
// Cells not set read: transform index 0xFFFF, mesh 254, visibility 1. Frames and steps are
// bytes. The accessors the model uses report "Error : Array index out of range", the setters
// "Array index out of range".
#include "framework/math/FrameTransform.h"
#include "framework/math/Matrix4D.h"

#include <cstdint>
#include <vector>

class BinaryFileInStream;
class BinaryFileOutStream;

class KeySet {
public:
    static constexpr std::uint16_t NO_TRANSFORM = 0xFFFF;
    static constexpr std::uint8_t NO_MESH_SET = 254;

    KeySet() = default;
    KeySet(std::uint8_t frames, std::uint8_t steps);

    void Allocate(std::uint8_t frames, std::uint8_t steps);

    void SetTransform(std::uint8_t frame, std::uint8_t step, const Matrix4D& matrix);
    void SetMeshIndex(std::uint8_t frame, std::uint8_t step, std::uint8_t mesh);
    void SetVisibility(std::uint8_t frame, std::uint8_t step, std::uint8_t visible);

    const FrameTransform* GetTransform(std::uint8_t frame, std::uint8_t step) const;
    std::uint8_t GetMeshIndex(std::uint8_t frame, std::uint8_t step) const;
    std::uint8_t GetVisibility(std::uint8_t frame, std::uint8_t step) const;

    std::uint8_t Frames() const { return frames; }
    std::uint8_t Steps() const { return steps; }
    int TransformCount() const { return static_cast<int>(transforms.size()); }
    std::uint32_t MemorySize() const;

    // The block of a keyframe file. Read allocates first, so it is fatal on a key set with rows.
    void Read(BinaryFileInStream& stream);
    void Write(BinaryFileOutStream& stream) const;

private:
    std::uint8_t frames = 0;
    std::uint8_t steps = 0;
    std::vector<FrameTransform> transforms;
    std::vector<std::vector<std::uint16_t>> transformIndex;
    std::vector<std::vector<std::uint8_t>> meshIndex;
    std::vector<std::vector<std::uint8_t>> visibility;
};

// Reads a keyframe data file (".anm": version 2.1, kind tag 9, the block) into an empty key set.
void ReadKeyframeFile(const char* path, KeySet& keys);
// Writes one, as the converter does.
void WriteKeyframeFile(const char* path, const KeySet& keys, int method);
