#pragma once
// The material of one mesh group as the model data files store it (49 bytes): colour, specular
// and emissive as red, green, blue floats (alpha is not stored), power, render quality (128 is
// unlit flat), texture index into the model's texture set (-1 for none) and the converter's
// textured-and-self-lit flag.
#include "render/display/Color.h"

#include <cstdint>

class BinaryFileInStream;
class BinaryFileOutStream;

struct ModelMaterial {
    static constexpr int STREAM_SIZE = 49;
    static constexpr std::int32_t UNLIT_FLAT = 128;
    static constexpr std::int32_t NO_TEXTURE = -1;

    Color colour = COLOR_WHITE;
    Color specular = COLOR_WHITE;
    Color emissive = COLOR_WHITE;
    float power = 0.0f;
    std::int32_t quality = UNLIT_FLAT;
    std::int32_t textureIndex = NO_TEXTURE;
    std::uint8_t flag = 0;

    void Read(BinaryFileInStream& stream);
    void Write(BinaryFileOutStream& stream) const;
};
