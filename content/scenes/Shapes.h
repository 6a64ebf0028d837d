#pragma once
// The stuff stand-in models are made of, in the game's axes (x east, y up, z north, centimetres):
// meshes of boxes, slabs and balls, parts that hang in a tree, and the scene that writes them
// as a 3D Studio file the game's converters read back into the same axes.
//
// A face is seen from the side where its corners run clockwise (the game's rule); every
// builder takes the side a face must be seen from as a normal and orders the corners itself.
// Faces of boxes get corners of their own, so they light flat; balls share corners, so they
// light smooth. Texture coordinates run 0..1 across every face of a box and around a ball.
//
// Writing a scene turns the axes into 3D Studio's (y and z exchanged, windings reversed, angles
// negated), which the converters turn back. Each part is a mesh and a keyframer node named
// alike; a part's mesh is built around its own origin, the joint it turns about, and hangs at
// an offset from its parent's origin. Parts are written in an order such that the meshes come
// out in part order and, in a full model, the subframes too (lib3ds sorts by name, and the
// converters number siblings in reverse file order).
#include "framework/math/Vector.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Scene3DS;

struct ShapeFace {
    std::array<std::uint16_t, 3> corners;
    int material;
};

class ShapeMesh {
public:
    // A triangle seen from the side of `facing`.
    void AddTriangle(const Vector& a, const Vector& b, const Vector& c, const Vector& facing,
                     int material, std::array<std::array<float, 2>, 3> uv = {});
    // A flat quad with corners in order around it, seen from the side of `facing`; the texture
    // repeats the given number of times from a to b and from b to c.
    void AddQuad(const Vector& a, const Vector& b, const Vector& c, const Vector& d,
                 const Vector& facing, int material, float uRepeat = 1.0f, float vRepeat = 1.0f);
    // An axis-aligned box about its centre; inward boxes are seen from inside (rooms). With a
    // tile size the texture repeats once per tile, else once per face.
    void AddBox(const Vector& centre, const Vector& half, int material, bool inward = false,
                float tile = 0.0f);
    // The same with the material of each face: -x, +x, -y (floor), +y, -z, +z.
    void AddBox(const Vector& centre, const Vector& half, const std::array<int, 6>& materials,
                bool inward = false, float tile = 0.0f);
    // A ball of `rings` bands (at least 2) and `segments` slices (at least 3).
    void AddBall(const Vector& centre, const Vector& radii, int rings, int segments, int material);
    // The same painted in bands, from `bands.front()` at the top to `bands.back()` at the bottom,
    // each face by the height of its middle: shading that needs no light.
    void AddBall(const Vector& centre, const Vector& radii, int rings, int segments,
                 const std::vector<int>& bands);
    // A box whose twelve edges are cut at 45 degrees, `bevel` deep (less than each half size).
    void AddBevelBox(const Vector& centre, const Vector& half, float bevel, int material);
    // A tube of `segments` sides (at least 3) from `base` along `axis` (any length: the tube's
    // length), its radius going from r0 to r1 (a cone when one is 0), closed at both ends with
    // `cap` (no ends when cap is negative). The texture wraps round it once and repeats `repeat`
    // times along it; the ends show it as a disc.
    void AddTube(const Vector& base, const Vector& axis, float r0, float r1, int segments,
                 int material, int cap, float repeat = 1.0f);
    // A flat disc of `segments` sides seen from the side of `facing`, the texture's inscribed
    // circle on it.
    void AddDisc(const Vector& centre, const Vector& facing, float radius, int segments,
                 int material);
    void Translate(const Vector& by);
    // About the origin, alike on every axis.
    void Scale(float factor);

    const std::vector<Vector>& Points() const { return points; }
    const std::vector<std::array<float, 2>>& Texels() const { return texels; }
    const std::vector<ShapeFace>& Faces() const { return faces; }
    bool Empty() const { return faces.empty(); }
    // The largest distance of a corner from the origin.
    float Radius() const;

private:
    std::uint16_t Corner(const Vector& p, std::array<float, 2> uv);

    std::vector<Vector> points;
    std::vector<std::array<float, 2>> texels;
    std::vector<ShapeFace> faces;
};

struct ShapeMaterial {
    std::string name;
    std::array<float, 3> colour;
    // The texture map's name without extension, empty for a plain colour.
    std::string texture;
    // Unlit: drawn in its full colour or texture whatever the lights.
    bool flat = false;
};

// How a part moves in the animations: it swings about its own origin and, at the root, bobs.
struct PartMotion {
    Vector axis{1, 0, 0};
    float swing = 0.0f; // radians either way
    float bob = 0.0f;   // world units either way, along y
    float phase = 0.0f; // fraction of a cycle
    float rest = 0.0f;  // radians about the axis the swing is about (a held pose)
    // Cycles an animation takes; 0: one or two by the animation's name.
    int cycles = 0;
};

struct ScenePart {
    std::string name;
    int parent = -1; // index of an earlier part
    Vector offset;   // of its origin from the parent's origin (from the world's for a root)
    ShapeMesh mesh;
    PartMotion motion;
    // The motion in the animations named here in place of `motion` (a pose: scratching, a
    // head rolling), about the same axis. Its swing is not scaled by the animation's strength.
    std::map<std::string, PartMotion> poses;
    // Further meshes a full model's subframe may show in place of its own (its subvisuals 1 on).
    std::vector<ShapeMesh> alternates;
};

// A keyframe animation to write: its name and number of steps.
struct SceneAnimation {
    std::string name;
    int steps;
};

class ShapeScene {
public:
    int Material(const std::string& name, std::array<float, 3> colour,
                 const std::string& texture = "", bool flat = false);
    // Returns the part's index. A part without a parent is a root; more than one root get a
    // common parent from the converter.
    int Part(const std::string& name, int parent, const Vector& offset, ShapeMesh mesh,
             PartMotion motion = {});
    // The part's motion in one animation in place of its own (ScenePart::poses).
    void Pose(int part, const std::string& animation, PartMotion motion);
    // One more mesh for the part to show in place of its own, at the same place.
    void Alternate(int part, ShapeMesh mesh);

    const std::vector<ScenePart>& Parts() const { return parts; }
    const std::vector<ShapeMaterial>& Materials() const { return materials; }
    std::vector<ShapeMaterial>& Materials() { return materials; }
    // Where a part's origin sits in the world at rest.
    Vector WorldOffset(int part) const;

    // Writes parts, materials and, for each animation, an interval node "*name" marking the
    // animation's frames, the animations one after another from frame 1, each step a frame.
    // Parts come out as a simple model's meshes in part order, or, for a full model, as its
    // subframes in part order (add parts in pre-order: each parent before its children). A full
    // model's alternates are its subframes' further meshes, in order; a simple model has none.
    void Write(Scene3DS& scene, const std::vector<SceneAnimation>& animations,
               bool fullModel) const;

private:
    std::vector<ScenePart> parts;
    std::vector<ShapeMaterial> materials;
};
