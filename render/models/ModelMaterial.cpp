/*
 * Stores one material as a fixed run of fields. Records follow one another without a tag, so a
 * field read or written in another order or width would shift everything after it.
 */
#include "render/models/ModelMaterial.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"

void ModelMaterial::Read(BinaryFileInStream& stream) {
    stream >> colour >> specular >> emissive;
    power = stream.ReadFloat();
    quality = stream.ReadInt32();
    textureIndex = stream.ReadInt32();
    flag = static_cast<std::uint8_t>(stream.ReadInt8());
}

void ModelMaterial::Write(BinaryFileOutStream& stream) const {
    stream << colour << specular << emissive;
    stream.WriteFloat(power);
    stream.WriteInt32(quality);
    stream.WriteInt32(textureIndex);
    stream.WriteInt8(static_cast<std::int8_t>(flag));
}
