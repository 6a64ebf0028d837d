/*
 * Moves geometric values between files and memory: Position and Direction are parsed from control
 * file words, while a FrameTransform passes through binary streams float by float.
 */
#include "data/files/GeometryFiles.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/ControlFile.h"

Position ReadPosition(ControlFile& file) {
    file.TypeName("Position");
    int index = 0;
    // With no constants, any word but the type name is an error of the file.
    file.ReadTypeToken(index);
    file.ReadToken("(");
    const float x = file.ReadTypedFloat();
    file.ReadToken(",");
    const float y = file.ReadTypedFloat();
    file.ReadToken(",");
    const float z = file.ReadTypedFloat();
    file.ReadToken(")");
    return Position(x, y, z);
}

Direction ReadDirection(ControlFile& file) {
    file.TypeName("Direction");
    file.TypeConstants(DirectionNames.data(), static_cast<std::uint16_t>(DirectionNames.size()));
    int index = 0;
    // 0 means the word Direction itself, which is refused. Otherwise the index found in
    // DirectionNames also selects from DirectionTable, so the two must keep the same order.
    if (file.ReadTypeToken(index) == 0) file.ReportError("a Direction token", "something else");
    return DirectionTable[static_cast<std::size_t>(index)];
}

void WriteFrameTransform(BinaryFileOutStream& stream, const FrameTransform& transform) {
    for (float v : transform.values)
        stream.WriteFloat(v);
}

// Must take the floats in the order WriteFrameTransform puts them.
FrameTransform ReadFrameTransform(BinaryFileInStream& stream) {
    FrameTransform transform;
    for (float& v : transform.values)
        v = stream.ReadFloat();
    return transform;
}
