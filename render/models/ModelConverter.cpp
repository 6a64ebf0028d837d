/*
 * Converts 3D Studio files into the data files of models and keyframe animations. For a model, the
 * source is loaded into an ArtistModel, its materials are read, its axes converted and its meshes
 * built into indexed groups; a FULL file also gets subframes, and the radii are measured last. For
 * an animation, each node is sampled at each step of the named interval. Both paths number nodes
 * in preorder, so frame i of a key set belongs to subframe i of a model from the same source. Both
 * also change the ArtistModel they are given.
 */
#include "render/models/ModelConverter.h"

#include "data/files/BinaryFileOutStream.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "render/images/TextureSet.h"
#include "render/models/TexturedModel.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

constexpr std::uint8_t NO_MESH_INDEX = SubframeRecord::NO_MESH;
// Mesh indices are bytes and 255 is no mesh.
constexpr int MESH_INDEX_LIMIT = 255;
// Node and step counts are narrowed to bytes for the KeySet, so both are held to this limit.
constexpr int BYTE_LIMIT = 255;
// Morph numbers come from ease-to values in steps of 1/50.
constexpr float MORPH_STEPS_PER_UNIT = 50.0f;
// Measured after the multiplication by 50, so it allows an error of 0.0004 in the ease-to value
// itself.
constexpr float MORPH_TOLERANCE = 0.02f;
// With the three characters of a prefix such as "&05", a morph target's name then has at most 10
// characters.
constexpr std::size_t LONGEST_MORPHED_NAME = 7;

Color ToColor(const Vector& v) {
    return Color(v.x, v.y, v.z, 0.0f);
}

// A corner's vertex record, compared byte for byte.
struct CornerKey {
    // Comparing bit patterns makes equality exact: 0.0 and -0.0 count as different corners, while
    // a NaN matches an identical NaN.
    std::uint32_t bits[5];
    bool operator==(const CornerKey&) const = default;
};
struct CornerHash {
    std::size_t operator()(const CornerKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        // The multiplication after each word makes the position of a value count, so corners with
        // x and y exchanged do not simply collide.
        for (std::uint32_t b : k.bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// Builds one vertex list and one index list for each checked group. Equal corners are stored once
// within a group; the lookup starts empty for each group, so a corner on the border of two groups
// is stored in both.
std::unique_ptr<MeshRecord> BuildMesh(const ArtistMesh& mesh,
                                      const std::vector<ArtistMaterial>& materials,
                                      ModelTotals& totals) {
    auto record = std::make_unique<MeshRecord>();
    for (const CheckedGroup& checked : CheckedGroups(mesh, materials)) {
        MeshGroupRecord group;
        group.materialIndex = checked.material;
        std::unordered_map<CornerKey, std::uint32_t, CornerHash> seen;
        for (std::uint32_t f : checked.faces) {
            for (std::uint16_t point : mesh.faces[f].points) {
                MeshVertex v;
                const Vector& p = mesh.vertices[point];
                v.x = p.x;
                v.y = p.y;
                v.z = p.z;
                // There can be fewer texels than vertices, so the point number is tested against
                // the texel list on its own.
                if (point < mesh.texels.size()) {
                    v.u = mesh.texels[point].u;
                    v.v = mesh.texels[point].v;
                }
                const CornerKey key{
                    {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                     std::bit_cast<std::uint32_t>(v.z), std::bit_cast<std::uint32_t>(v.u),
                     std::bit_cast<std::uint32_t>(v.v)}};
                // The number offered for a new corner is the current vertex count, the slot the
                // push_back below fills, so the two must stay together. Faces a b c and c b d give
                // vertices a b c d and indices 0 1 2 2 1 3.
                const auto [at, added] =
                    seen.try_emplace(key, static_cast<std::uint32_t>(group.vertices.size()));
                if (added) group.vertices.push_back(v);
                group.indices.push_back(at->second);
            }
        }
        totals.faces += static_cast<int>(group.indices.size() / 3);
        totals.vertices += static_cast<int>(group.vertices.size());
        record->groups.push_back(std::move(group));
    }
    return record;
}

// Digits from the second character on, as the mesh names of morph targets carry them.
int MorphNumber(const std::string& meshName) {
    // At most seven digits are read, so the number cannot overflow an int. "&12Leg" gives 12;
    // "Leg" gives 0, which callers take as no morph target.
    int k = 0;
    for (std::size_t i = 1;
         i < meshName.size() && i < 8 && meshName[i] >= '0' && meshName[i] <= '9'; ++i)
        k = k * 10 + (meshName[i] - '0');
    return k;
}

std::uint8_t MeshEntry(int index, const char* tooMany) {
    if (index == ArtistModel::NO_MESH) return NO_MESH_INDEX;
    // The highest index accepted is 254, since a stored 255 would read back as no mesh.
    if (index >= MESH_INDEX_LIMIT) FatalError(tooMany);
    return static_cast<std::uint8_t>(index);
}

// Makes one record for each node in preorder. Slot 0 holds the mesh with the node's own name; the
// slots from 1 on hold its morph targets, found by scanning the names of all meshes.
std::vector<SubframeRecord> BuildSubframes(const ArtistModel& model) {
    std::vector<SubframeRecord> subframes;
    const std::vector<ArtistMesh>& meshes = model.Meshes();
    for (const ArtistModel::Visit& visit : model.PreOrder()) {
        const ArtistNode& node = visit.record->node;
        SubframeRecord s;
        s.parent = visit.parent == ArtistModel::NO_PARENT
                       ? SubframeRecord::NO_PARENT
                       : static_cast<std::uint16_t>(visit.parent);
        std::fill(std::begin(s.meshes), std::end(s.meshes), NO_MESH_INDEX);
        s.meshes[0] = MeshEntry(model.FindMesh(node.name), "Model had more than 255 meshes");
        bool filled[MAX_MORPH_MESHES] = {};
        int last = 0;
        for (std::size_t j = 0; j < meshes.size(); ++j) {
            const std::string& name = meshes[j].name;
            const int k = MorphNumber(name);
            // The name from the fourth character on must equal the node's: for node "Leg",
            // "&02Leg" is target 2. The size test comes first because compare throws when its
            // start lies beyond the end of the string.
            if (k < 1 || name.size() < 3 || name.compare(3, std::string::npos, node.name) != 0)
                continue;
            if (k > MAX_MORPH_MESHES)
                Fatal("3D Studio frame '", node.name, "' contained more than ", MAX_MORPH_MESHES,
                      " morph meshes.");
            // A number equal to MAX_MORPH_MESHES passes the test above and is stopped here, before
            // it indexes the arrays.
            if (k >= MAX_MORPH_MESHES) FatalError("Array index out of range");
            s.meshes[k] = MeshEntry(static_cast<int>(j), "Model contained more than 255 meshes");
            filled[k] = true;
            last = std::max(last, k);
        }
        // Targets must be numbered without gaps, since meshCount covers every slot up to the last:
        // targets 1 and 3 without a 2 are fatal.
        for (int k = 1; k <= last; ++k)
            if (!filled[k])
                Fatal("The morph meshes were not numbered correctly for the 3D Studio frame '",
                      node.name, "'");
        // Slot 0 is counted too, so a node without morph targets has a count of 1.
        s.meshCount = static_cast<std::uint8_t>(last + 1);
        subframes.push_back(s);
    }
    return subframes;
}

// The latest key at or before the frame; before the first key, the first; none without keys.
template <class Key>
const Key* KeyAt(const std::vector<Key>& keys, std::int32_t frame) {
    if (keys.empty()) return nullptr;
    const Key* found = &keys.front();
    // Stopping at the first later key relies on keys in ascending frame order. With keys at 0, 10
    // and 20, frame 15 finds the key at 10.
    for (const Key& key : keys) {
        if (key.frame > frame) break;
        found = &key;
    }
    return found;
}

// Each rotation key turns the node on from where the keys before it left it.
Quaternion RotationAt(const std::vector<RotationKey>& keys, std::int32_t frame) {
    Quaternion q;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The first key is applied even before its own frame, in line with KeyAt, which then falls
        // back to the first key.
        if (keys[i].frame > frame && i > 0) break;
        // A zero angle adds no turn, so its axis is not made into a Direction.
        if (keys[i].angle != 0.0f) q = q * Quaternion(keys[i].angle, Direction(keys[i].axis));
    }
    return q;
}

// From the node's mesh coordinates into its parent's: about the pivot, scaled, turned and moved,
// then back out of the parent's pivot, which the parent's own transform takes off again.
Matrix4D TransformAt(const ArtistNode& node, const ArtistNode* parent, std::int32_t frame) {
    // With row vectors the factors act from left to right. For pivot x = 1, a position key of x =
    // 5 and a parent pivot of x = 2, a point at x = 1 goes to 0, then 5, then 7; the parent's own
    // transform starts by taking the 2 off again.
    Matrix4D m = TranslationMatrix(-node.pivot);
    if (const ScaleKey* scale = KeyAt(node.scales, frame))
        m = m * ScaleMatrix(scale->value.x, scale->value.y, scale->value.z);
    m = m * RotationMatrix(RotationAt(node.rotations, frame));
    if (const PositionKey* position = KeyAt(node.positions, frame))
        m = m * TranslationMatrix(position->value);
    if (parent) m = m * TranslationMatrix(parent->pivot);
    return m;
}

// The morph target a scale key selects: its ease-to value times 50; 0 is the node's own mesh.
std::uint8_t MeshAt(const ArtistModel& model, const ArtistNode& node, std::int32_t frame) {
    // Unlike KeyAt, this has no fallback to the first key: before any scale key is reached the
    // ease-to value counts as 0 and the node's own mesh is used.
    const ScaleKey* key = nullptr;
    for (const ScaleKey& k : node.scales)
        if (k.frame <= frame) key = &k;
    // An ease-to value of 0.06 gives 3 and selects "&03" plus the node name; 0.05 gives 2.5, which
    // is too far from a whole number and is fatal.
    const float scaled = key ? key->easeTo * MORPH_STEPS_PER_UNIT : 0.0f;
    const float whole = std::round(scaled);
    if (std::fabs(scaled - whole) > MORPH_TOLERANCE)
        FatalError("Derrived scale easeto value incorrectly");
    const int n = static_cast<int>(whole);
    // Zero is settled before the name length is tested, because the node's own mesh carries no
    // prefix and may have a longer name.
    if (n == 0) return MeshEntry(model.FindMesh(node.name), "3DS model contained too many meshes");
    if (node.name.size() > LONGEST_MORPHED_NAME)
        Fatal("Default morph mesh name '", ' ', node.name, ' ', "' has more than 7 characters");
    if (n < 0 || n >= MAX_MORPH_MESHES)
        Fatal("Morph mesh number of ", n, " exceeded the maximum number of morph meshes (",
              MAX_MORPH_MESHES, ").\nDefault morph mesh is ", node.name, ".");
    char number[8];
    // The number is padded to two digits so that the node name starts at the fourth character,
    // where BuildSubframes expects it.
    std::snprintf(number, sizeof number, "&%02d", n);
    return MeshEntry(model.FindMesh(number + node.name), "3DS model contained too many meshes");
}

// A hide key flips the node between shown and hidden from its frame on, so a key on the
// interval's first frame already counts at the first step, as 3D Studio shows that frame.
std::uint8_t VisibilityAt(const ArtistNode& node, std::int32_t frame) {
    // Keys at 5 and 9 show the node up to frame 4, hide it from 5 to 8 and show it again from 9.
    bool visible = true;
    for (std::int32_t key : node.hides)
        if (key <= frame) visible = !visible;
    return visible ? 1 : 0;
}

ModelTotals WriteModelFile(const std::string& sourcePath, const std::string& dataPath,
                           ModelFile::Kind kind, const TextureLookup& textures, bool ignoreTextures,
                           std::ostream* log) {
    ArtistModel model;
    model.Load(Database3DS::Open(sourcePath));
    // The same limit as in BuildKeySet, whose frame numbers are bytes, so a full model stays
    // within what an animation can address.
    if (kind == ModelFile::FULL && model.NodeCount() > BYTE_LIMIT)
        Fatal(sourcePath, ' ', "has too many frames of reference");
    ModelTotals totals;
    const ModelFile file = BuildModelFile(model, kind, textures, ignoreTextures, totals);
    // Dumped after the build, so the log shows the model with its axes converted and its v
    // coordinates negated, not as loaded.
    if (log) model.Dump(*log);
    // Writing is the last step, so an error found during conversion stops the run before the data
    // file is written.
    file.Write(dataPath, BinaryFileStream::SMALLEST);
    return totals;
}

} // namespace

// Fills the two lists in parallel: entry i of both comes from source material i, which keeps the
// material indices of the mesh groups valid. That is why both have to start empty.
void ReadArtistMaterials(const std::vector<ArtistMaterial>& source, const TextureLookup& textures,
                         std::vector<ModelMaterial>& materials, std::vector<std::string>& names,
                         bool ignoreTextures) {
    if (!materials.empty() || !names.empty())
        FatalError("Arrays to initialize must have length of zero");
    for (const ArtistMaterial& artist : source) {
        const MaterialValues values = ConvertMaterial(artist);
        ModelMaterial m;
        m.colour = ToColor(values.colour);
        m.specular = ToColor(values.specular);
        m.emissive = ToColor(values.emissive);
        m.power = values.power;
        m.quality = values.quality;
        if (values.textured && !ignoreTextures) {
            unsigned index = 0;
            // An empty lookup, as TexturesOf returns for a null or empty set, makes a textured
            // material fatal unless textures are being ignored.
            if (!textures || !textures(values.texture, index))
                Fatal("The texture", ' ', values.texture, ' ', "was not provided to model");
            m.textureIndex = static_cast<std::int32_t>(index);
            // Set only along with a texture; a self-lit material without one keeps the default
            // flag.
            m.flag = values.selfLit ? 1 : 0;
        }
        materials.push_back(m);
        names.push_back(artist.name);
    }
}

ModelFile BuildModelFile(ArtistModel& model, ModelFile::Kind kind, const TextureLookup& textures,
                         bool ignoreTextures, ModelTotals& totals) {
    ModelFile file;
    file.kind = kind;
    std::vector<std::string> names;
    ReadArtistMaterials(model.Materials(), textures, file.materials, names, ignoreTextures);
    if (kind == ModelFile::FULL) {
        // Each mesh in its own coordinates: its subframe places it.
        for (ArtistMesh& mesh : model.Meshes()) {
            // Undone before ConvertAxes, while the matrix and the vertices are still in the
            // source's axes. A SIMPLE file has no subframes to place its meshes, so there the
            // vertices keep the placement they were loaded with.
            Matrix4D inverse;
            mesh.matrix.Inverse(inverse);
            ArtistModel::TransformMesh(mesh, inverse);
        }
    }
    model.ConvertAxes();
    // Turns the vertical texture direction round: v = 0.25 becomes -0.25, which under wrapping is
    // the same as 0.75. It has to happen before BuildMesh copies the texels into vertices.
    for (ArtistMesh& mesh : model.Meshes())
        for (ArtistTexel& t : mesh.texels)
            t.v = -t.v;
    for (const ArtistMesh& mesh : model.Meshes())
        file.meshes.push_back(BuildMesh(mesh, model.Materials(), totals));
    if (kind == ModelFile::FULL) {
        file.subframes = BuildSubframes(model);
        totals.subframes = static_cast<int>(file.subframes.size());
    }
    GenerateRadiiArray(file.meshes, file.radii);
    return file;
}

// Adds one radius for each mesh, at the same index. A null mesh is fatal here, because skipping it
// would shift the radii after it.
void GenerateRadiiArray(const std::vector<std::unique_ptr<MeshRecord>>& meshes,
                        std::vector<float>& radii) {
    if (!radii.empty())
        FatalError("GenerateRadiiArray() - 'radiusArray' parameter is already initialized");
    for (const std::unique_ptr<MeshRecord>& mesh : meshes) {
        if (!mesh)
            FatalError(
                "GenerateRadiiArray() was passed an array that contained a NULL mesh pointer");
        // Measured from the origin of the mesh's coordinates, not from the middle of its vertices:
        // a farthest vertex at (3, 4, 0) gives 5, and a mesh without vertices gives 0.
        float radius = 0.0f;
        for (const MeshGroupRecord& group : mesh->groups)
            for (const MeshVertex& v : group.vertices)
                radius = std::max(radius, Vector(v.x, v.y, v.z).Length());
        radii.push_back(radius);
    }
}

KeySet BuildKeySet(ArtistModel& model, const std::string& animation) {
    // Converts the model in place, so the model must come freshly loaded and not from
    // BuildModelFile, which has already converted it.
    model.ConvertAxes();
    const ArtistModel::Interval interval = model.FindAnimationInterval(animation);
    // Both ends of the interval count, so frames 10 to 14 make 5 steps. The 64-bit type keeps the
    // subtraction of extreme frame numbers from overflowing.
    const std::int64_t steps = static_cast<std::int64_t>(interval.end) - interval.start + 1;
    if (steps > BYTE_LIMIT) Fatal(animation, ' ', "had more than 255 time steps");
    if (steps < 1) Fatal("Animation", ' ', animation, ' ', "ends before it starts");
    if (model.NodeCount() > BYTE_LIMIT) Fatal(animation, ' ', "has too many frames of reference");
    // The narrowing casts here and in the loops rely on the three checks above.
    KeySet keys(static_cast<std::uint8_t>(model.NodeCount()), static_cast<std::uint8_t>(steps));
    const std::vector<ArtistModel::Visit> order = model.PreOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ArtistNode& node = order[i].record->node;
        const ArtistModel::NodeRecord* parent = model.FindParent(*order[i].record);
        const auto frame = static_cast<std::uint8_t>(i);
        for (std::int64_t s = 0; s < steps; ++s) {
            // Steps count from 0 while keys use the source's frame numbers, so step 0 of an
            // interval starting at 10 samples frame 10.
            const auto f = static_cast<std::int32_t>(interval.start + s);
            const auto step = static_cast<std::uint8_t>(s);
            keys.SetTransform(frame, step, TransformAt(node, parent ? &parent->node : nullptr, f));
            keys.SetMeshIndex(frame, step, MeshAt(model, node, f));
            keys.SetVisibility(frame, step, VisibilityAt(node, f));
        }
    }
    return keys;
}

ModelTotals WriteSimpleModelFile(const std::string& sourcePath, const std::string& dataPath,
                                 const TextureLookup& textures, bool ignoreTextures,
                                 std::ostream* log) {
    return WriteModelFile(sourcePath, dataPath, ModelFile::SIMPLE, textures, ignoreTextures, log);
}

ModelTotals WriteFullModelFile(const std::string& sourcePath, const std::string& dataPath,
                               const TextureLookup& textures, bool ignoreTextures,
                               std::ostream* log) {
    return WriteModelFile(sourcePath, dataPath, ModelFile::FULL, textures, ignoreTextures, log);
}

KeyframeTotals WriteKeyframeFile(const std::string& animation, const std::string& sourcePath,
                                 const std::string& dataPath) {
    ArtistModel model;
    model.Load(Database3DS::Open(sourcePath));
    const KeySet keys = BuildKeySet(model, animation);
    // The argument types select the overload that stores a finished key set; this is not a
    // recursive call.
    WriteKeyframeFile(dataPath.c_str(), keys, BinaryFileStream::SMALLEST);
    return {keys.MemorySize(), keys.Steps()};
}

TextureLookup TexturesOf(TextureSet* textureSet) {
    // An empty function is returned here, which tests false in ReadArtistMaterials.
    if (!textureSet || textureSet == &EmptyTextureSet()) return {};
    // The lookup captures the plain pointer, so the texture set must outlive it.
    return [textureSet](std::string_view name, unsigned& index) {
        return textureSet->FindTexture(name, index);
    };
}

void WriteConversionLog(const std::string& path, const std::string& text) {
    if (!platform::WriteFileAtomic(path, text.data(), text.size()))
        Fatal("Unable to write the conversion log", ' ', path);
}
