#pragma once
// Writes 3D Studio scenes with lib3ds's own writer: meshes with material groups and texture
// vertices, materials, and keyframer nodes with key tracks. The stand-in content and the
// converters' tests write their sources with it.
//
// lib3ds's writer orders meshes, materials and sibling nodes by name, whatever the order they
// were added in. Its state is process-wide: write one scene at a time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Lib3dsFile;
struct Lib3dsNode;

class Scene3DS {
public:
    using Triangle = std::array<std::uint16_t, 3>;
    struct Point {
        float x, y, z;
    };
    static constexpr std::uint16_t NO_PARENT = 65535;

    Scene3DS();
    ~Scene3DS();
    Scene3DS(const Scene3DS&) = delete;
    Scene3DS& operator=(const Scene3DS&) = delete;

    // Every face gets the material (none when empty); texels, when given, one per vertex.
    void Mesh(const std::string& name, const std::vector<Point>& vertices,
              const std::vector<Triangle>& faces, const std::string& material,
              const std::vector<std::array<float, 2>>& texels = {});
    void FaceMaterial(const std::string& mesh, std::size_t face, const std::string& material);
    // The mesh's local axes (rows 0 to 2) and origin (row 3).
    void MeshMatrix(const std::string& mesh, const std::array<Point, 4>& rows);
    // Shading 1 flat, 2 Gouraud, 3 Phong, 4 metal.
    void Material(const std::string& name, int shading, float shininess = 0.0f,
                  const std::string& texture = "", Point diffuse = {1, 1, 1},
                  float shininessStrength = 0.0f);

    // A keyframer object node; returns its id, which children name as their parent.
    std::uint16_t Node(const std::string& name, std::uint16_t parent = NO_PARENT,
                       const std::string& instance = "", Point pivot = {0, 0, 0});
    void PositionKey(std::uint16_t node, int frame, Point p);
    void RotationKey(std::uint16_t node, int frame, float angle, Point axis);
    void ScaleKey(std::uint16_t node, int frame, Point s, float easeTo = 0.0f);
    void HideKey(std::uint16_t node, int frame);

    // The last frame of the keyframer's time line.
    void Frames(int last);
    void Save(const std::string& path);
    // The file's bytes, as Save would write them.
    std::vector<std::uint8_t> Bytes();
    // Where lib3ds draws the vertices of the node's mesh at the frame of the saved file: its
    // world matrix, less its pivot, of the mesh in its own axes. 3D Studio's axes.
    static std::vector<Point> WorldVertices(const std::string& path, const std::string& node,
                                            float frame);
    Lib3dsFile* File() { return file; }
    Lib3dsNode* NodeById(std::uint16_t id);

private:
    Lib3dsFile* file;
    std::uint16_t nextId = 0;
};

// The triangles of a cube of half-size 1 about the origin, outward-facing in 3D Studio's
// right-handed axes, and its eight corners.
std::vector<Scene3DS::Point> CubeCorners(float half = 1.0f, Scene3DS::Point centre = {0, 0, 0});
std::vector<Scene3DS::Triangle> CubeFaces();
