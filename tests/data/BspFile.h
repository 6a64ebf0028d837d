/*
 * Writes a tree in the layout the proxy loads: the radius, then the nodes depth first, each as
 * plane, face counts, faces and child tokens. WriteBsp opens the stream and hands the root to
 * WriteNode, which calls itself for the children and WriteFace for the polygons. The order of the
 * writes is the format.
 */
#pragma once
// Writes trees as ".bsp" files with the game's own container writer, for the proxy tests.
#include "data/collision/BSPTree.h"
#include "data/files/BinaryFileOutStream.h"

#include <string>

inline void WriteFace(BinaryFileOutStream& out, const Polygon& face) {
    out.WriteInt32(static_cast<std::int32_t>(face.Count()));
    for (std::uint32_t i = 0; i < face.Count(); ++i) {
        const Position& v = face.GetVertex(i);
        out.WriteFloat(v.x);
        out.WriteFloat(v.y);
        out.WriteFloat(v.z);
    }
}

inline void WriteNode(BinaryFileOutStream& out, const BSPTree& node) {
    const Plane& plane = node.faces.plane;
    for (float f : {plane.normal.x, plane.normal.y, plane.normal.z, plane.point.x, plane.point.y,
                    plane.point.z})
        out.WriteFloat(f);
    // Both counts come before any face, so a reader knows how to divide the faces that follow.
    out.WriteInt32(node.faces.FrontCount());
    out.WriteInt32(node.faces.BackCount());
    for (const Polygon& face : node.faces.frontFaces)
        WriteFace(out, face);
    for (const Polygon& face : node.faces.backFaces)
        WriteFace(out, face);
    // Front tokens are 0 for none and 1 for a child that follows; back tokens are 2 and 3.
    out.WriteInt32(node.front ? 1 : 0);
    if (node.front) WriteNode(out, *node.front);
    out.WriteInt32(node.back ? 3 : 2);
    if (node.back) WriteNode(out, *node.back);
}

inline void WriteBsp(const std::string& path, float radius, const BSPTree& tree) {
    BinaryFileOutStream out(path, BinaryFileStream::SMALLEST);
    out.WriteFloat(radius);
    WriteNode(out, tree);
}
