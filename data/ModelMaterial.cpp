/*
 * Reads and writes one material record. Read and Write must name the fields in the same order,
 * since the stream carries no tags and a mismatch would shift every later value.
 */
#include "data/ModelMaterial.h"

#include "data/BinaryFileInStream.h"
#include "data/BinaryFileOutStream.h"

namespace {

ModelMaterial::Rgb ReadRgb(BinaryFileInStream& stream) {
    // One statement for each channel fixes the reading order, which function arguments would not.
    ModelMaterial::Rgb c;
    c.red = stream.ReadFloat();
    c.green = stream.ReadFloat();
    c.blue = stream.ReadFloat();
    return c;
}

void WriteRgb(BinaryFileOutStream& stream, const ModelMaterial::Rgb& c) {
    stream.WriteFloat(c.red);
    stream.WriteFloat(c.green);
    stream.WriteFloat(c.blue);
}

} // namespace

void ModelMaterial::Read(BinaryFileInStream& stream) {
    colour = ReadRgb(stream);
    specular = ReadRgb(stream);
    emissive = ReadRgb(stream);
    power = stream.ReadFloat();
    quality = stream.ReadInt32();
    textureIndex = stream.ReadInt32();
    flag = static_cast<std::uint8_t>(stream.ReadInt8());
}

void ModelMaterial::Write(BinaryFileOutStream& stream) const {
    WriteRgb(stream, colour);
    WriteRgb(stream, specular);
    WriteRgb(stream, emissive);
    stream.WriteFloat(power);
    stream.WriteInt32(quality);
    stream.WriteInt32(textureIndex);
    // The flag's bits survive the signed byte: 200 is written as -56 and Read casts it back to
    // 200.
    stream.WriteInt8(static_cast<std::int8_t>(flag));
}
