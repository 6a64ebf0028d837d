#pragma once
// Builds the solid-leaf BSP tree of a room or a piece of furniture from the triangles of its
// artist mesh, and its ".bsp" data file. Every splitting plane is the plane of one of the mesh's
// own faces; a node holds the faces lying in its plane, those facing along its normal as front
// faces, the others as back faces.
//
// The builder's face lists take each new face at their front, so a list holds its faces in the
// reverse of the order they were made; which plane is chosen, and so the whole tree, depends on
// that order.
#include "data/collision/BSPTree.h"

#include <memory>
#include <string>
#include <vector>

class BinaryFileOutStream;

class FaceList {
public:
    void InsertFront(Polygon face) { reversed.push_back(std::move(face)); }
    std::size_t Size() const { return reversed.size(); }
    bool Empty() const { return reversed.empty(); }
    // In list order: the face inserted last comes first.
    const Polygon& operator[](std::size_t i) const { return reversed[reversed.size() - 1 - i]; }
    Polygon& operator[](std::size_t i) { return reversed[reversed.size() - 1 - i]; }

private:
    std::vector<Polygon> reversed;
};

// Of the first 100 faces, the plane of the one that splits the fewest others; a tie goes to the
// later face when it has at least as many faces lying in its plane.
Plane ChooseSplitPlane(const FaceList& faces);
// Faces in front, behind, in the plane facing along its normal (less than 120 degrees apart)
// and in the plane facing away. A straddling face is split; a quad part becomes two triangles.
void PartitionFaces(const Plane& plane, const FaceList& faces, FaceList& front, FaceList& back,
                    FaceList& coplanarSame, FaceList& coplanarOpposite);
// The same, moving the faces out of a list that is not needed any more.
void PartitionFaces(const Plane& plane, FaceList&& faces, FaceList& front, FaceList& back,
                    FaceList& coplanarSame, FaceList& coplanarOpposite);
// Fatal "no faces associated with this plane" should a chosen plane hold no face facing along
// it, and "BSP tree is too deep:" past the depth the reader accepts.
std::unique_ptr<BSPTree> BuildBSPTree(const FaceList& faces);
// The square root of the largest squared distance of a vertex from the origin.
float BoundingRadius(const FaceList& faces);

// The node records in pre-order, each followed by its front token (1 and the front subtree, or
// 0) and its back token (3 and the back subtree, or 2).
void WriteTree(BinaryFileOutStream& out, const BSPTree& tree);

// The ".bsp" file of the first mesh of a ".3ds" scene, read as the simple-model converter reads
// it (axes converted, materials checked, textures ignored): the bounding radius about the
// model's origin, then the tree.
void ConvertBSP(const std::string& sourcePath, const std::string& dataPath);
