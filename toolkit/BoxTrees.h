#pragma once
// BSP trees of boxes built in memory: the collision shapes of the scenarios, tests and benchmarks
// that need a room or a piece of furniture without a data file. Each wall is one node holding a
// square face, as the converter's trees hold the faces of their planes.
#include "data/collision/BSPTree.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A square of half-size h around c in the plane with normal n, its vertices ordered so that its
// Normal is n.
inline Polygon Square(const Position& c, const Direction& n, float h) {
    const Direction u(std::fabs(n.y) < 0.5f ? Cross(n, UP) : Cross(n, NORTH));
    const Vector v = Cross(n, u);
    Polygon face(c + (-u - v) * h, c + (u - v) * h, c + (u + v) * h);
    face.AddVertex(c + (v - u) * h);
    return face;
}

// One node: the plane through c with normal n, holding a square front face of half-size h.
inline std::unique_ptr<BSPTree> Node(const Position& c, const Direction& n, float h) {
    PlaneFaces faces{Plane(n, c)};
    faces.frontFaces.push_back(Square(c, n, h));
    return std::make_unique<BSPTree>(faces);
}

// The six walls of the box around c with the given half-extents, each the child of the one
// before: the back child for the solid box of a convex piece of furniture, whose planes face out;
// the front child for the hollow box of a room, whose planes face in.
inline std::unique_ptr<BSPTree> BoxTree(const Position& c, const Vector& half, bool hollow) {
    const Direction normals[] = {EAST, WEST, UP, DOWN, NORTH, SOUTH};
    const float size = std::max(std::max(half.x, half.y), half.z);
    std::unique_ptr<BSPTree> root;
    BSPTree* last = nullptr;
    for (const Direction& n : normals) {
        const float extent = std::fabs(Dot(n, half));
        auto node = Node(c + n * extent, hollow ? n.Opposite() : n, size);
        BSPTree* added = node.get();
        if (last == nullptr)
            root = std::move(node);
        else
            (hollow ? last->front : last->back) = std::move(node);
        last = added;
    }
    return root;
}

// The solid box around c.
inline std::unique_ptr<BSPTree> Box(const Position& c, const Vector& half) {
    return BoxTree(c, half, false);
}

// The inside of a box around c: empty within its walls, solid beyond them.
inline std::unique_ptr<BSPTree> Hollow(const Position& c, const Vector& half) {
    return BoxTree(c, half, true);
}
