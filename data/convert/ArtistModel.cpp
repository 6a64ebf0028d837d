/*
 * Turns a loaded 3D Studio database into a node tree with meshes, materials and animation
 * intervals, and checks and converts its parts for the engine. Load filters the lists,
 * GenerateRoot makes sure there is a single root, and LinkHierarchy fills parents and children
 * with indices into nodes. The tree queries and PreOrder work on those indices, so the node list
 * must not be reordered once linked. Load comes first, and a second Load needs a Release before
 * it. CheckedGroups and ConvertMaterial stand apart and use only their arguments.
 */
#include "data/convert/ArtistModel.h"

#include "framework/core/FatalError.h"

#include <utility>

namespace {

constexpr const char* DUMMY_PREFIX = "$$$DUMMY";
// GenerateRoot gives this name to the root it adds. HasNoMesh knows it, so no mesh is looked up
// for that node.
constexpr const char* FOSTER_NAME = "!@#foster";
constexpr const char* BEHAVIORS = "Behaviors";
// The hierarchy's text is indented five characters a level, up to this depth.
constexpr int DEEPEST_DUMP = 57;

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

bool HasNoMesh(const std::string& name) {
    return StartsWith(name, DUMMY_PREFIX) || StartsWith(name, FOSTER_NAME);
}

// y and z exchanged.
Vector Swapped(const Vector& v) {
    return Vector(v.x, v.z, v.y);
}

} // namespace

void ArtistModel::Load(Database3DS database) {
    if (loaded) FatalError("A model is already loaded");
    for (ArtistMesh& mesh : database.meshes) {
        if (mesh.name == BEHAVIORS || StartsWith(mesh.name, "*")) continue;
        meshes.push_back(std::move(mesh));
    }
    // Each node goes to the head of the list.
    std::vector<NodeRecord> fileOrder;
    for (ArtistNode& node : database.nodes) {
        if (StartsWith(node.name, "*")) {
            // Also put at the head, so of two intervals with the same name the later one in the
            // file is found first.
            intervals.insert(intervals.begin(), std::move(node));
            continue;
        }
        if (StartsWith(node.name, "&") || node.name == BEHAVIORS) continue;
        NodeRecord record;
        // The lookup must come before the node is moved away, and after the mesh loop, since the
        // index refers to the filtered list. A node whose mesh is absent is fatal.
        record.meshIndex = HasNoMesh(node.name) ? NO_MESH : FindMesh(node.name);
        record.node = std::move(node);
        fileOrder.push_back(std::move(record));
    }
    // Nodes A, B, C in the file end up as C, B, A.
    nodes.assign(std::make_move_iterator(fileOrder.rbegin()),
                 std::make_move_iterator(fileOrder.rend()));
    materials = std::move(database.materials);
    loaded = true;
    GenerateRoot();
}

// A single node without a parent becomes the root; two or more are put under an added one. If
// there is none, root stays -1 and LinkHierarchy stops with a fatal error, since parents that
// never end must be missing or form a loop.
void ArtistModel::GenerateRoot() {
    if (nodes.empty()) FatalError("Model is not loaded");
    if (root != -1) FatalError("Root already generated");
    int parentless = 0;
    for (int i = 0; i < NodeCount(); ++i) {
        if (!nodes[i].node.parentName.empty()) continue;
        ++parentless;
        root = i;
    }
    if (parentless >= 2) {
        for (NodeRecord& record : nodes)
            if (record.node.parentName.empty()) record.node.parentName = FOSTER_NAME;
        NodeRecord foster;
        foster.node.name = FOSTER_NAME;
        // Inserting at the front shifts every node index, so this has to precede LinkHierarchy.
        nodes.insert(nodes.begin(), std::move(foster));
        root = 0;
    }
    LinkHierarchy();
}

const ArtistModel::NodeRecord* ArtistModel::FindParent(const NodeRecord& node) const {
    CheckLoaded("There is no model loaded");
    const int parent = parents[static_cast<std::size_t>(IndexOf(node))];
    return parent == NO_PARENT ? nullptr : &nodes[static_cast<std::size_t>(parent)];
}

void ArtistModel::LinkHierarchy() {
    const std::size_t n = nodes.size();
    parents.assign(n, NO_PARENT);
    children.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& parentName = nodes[i].node.parentName;
        if (parentName.empty()) continue;
        // The exact name, with the instance after the last dot when there is one.
        const std::size_t dot = parentName.rfind('.');
        int found = NO_PARENT;
        // The first match in list order wins. Parent "arm.002" fits a node named "arm" with
        // instance "002", or a node without an instance whose whole name is "arm.002".
        for (std::size_t p = 0; p < n && found == NO_PARENT; ++p) {
            const ArtistNode& candidate = nodes[p].node;
            if (candidate.instance.empty()
                    ? candidate.name == parentName
                    : dot != std::string::npos && parentName.compare(0, dot, candidate.name) == 0 &&
                          candidate.name.size() == dot &&
                          parentName.compare(dot + 1, std::string::npos, candidate.instance) == 0)
                found = static_cast<int>(p);
        }
        if (found == NO_PARENT) FatalError("Could not find parent");
        parents[i] = found;
        children[static_cast<std::size_t>(found)].push_back(static_cast<int>(i));
    }
    // A parent chain longer than the node list goes round in a circle.
    for (std::size_t i = 0; i < n; ++i) {
        int at = static_cast<int>(i);
        for (std::size_t steps = 0; at != NO_PARENT; ++steps) {
            if (steps > n) Fatal("The keyframer's hierarchy loops at '", nodes[i].node.name, "'");
            at = parents[static_cast<std::size_t>(at)];
        }
    }
}

// Finds the index from the address, so the record must be the element inside nodes; a copy of it
// is not accepted.
int ArtistModel::IndexOf(const NodeRecord& node) const {
    const std::ptrdiff_t i = &node - nodes.data();
    if (i < 0 || i >= static_cast<std::ptrdiff_t>(nodes.size()))
        FatalError("Array index out of range");
    return static_cast<int>(i);
}

void ArtistModel::CheckLoaded(const char* message) const {
    if (!loaded) FatalError(message);
}

const ArtistModel::NodeRecord& ArtistModel::Root() const {
    if (!loaded || root < 0) FatalError("There is no model loaded");
    return nodes[static_cast<std::size_t>(root)];
}

int ArtistModel::ChildCount(const NodeRecord& node) const {
    CheckLoaded("There is no model loaded");
    return static_cast<int>(children[static_cast<std::size_t>(IndexOf(node))].size());
}

const ArtistModel::NodeRecord* ArtistModel::Child(const NodeRecord& node, int k) const {
    CheckLoaded("There is no model loaded");
    const std::vector<int>& list = children[static_cast<std::size_t>(IndexOf(node))];
    // An index past the end gives null, so a caller can walk the children until null comes back.
    if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
    return &nodes[static_cast<std::size_t>(list[static_cast<std::size_t>(k)])];
}

// Walks the tree with its own stack instead of recursion. A visit's parent is a position in the
// returned order, not an index into nodes: root R with children A and B, and C under A, gives R,
// A, C, B with parents NO_PARENT, 0, 1, 0.
std::vector<ArtistModel::Visit> ArtistModel::PreOrder() const {
    std::vector<Visit> order;
    order.reserve(nodes.size());
    struct Pending {
        int node, parent, depth;
    };
    std::vector<Pending> pending{{IndexOf(Root()), NO_PARENT, 0}};
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        const int index = static_cast<int>(order.size());
        const NodeRecord& record = nodes[static_cast<std::size_t>(at.node)];
        order.push_back({&record, at.parent, at.depth});
        const std::vector<int>& list = children[static_cast<std::size_t>(at.node)];
        if (list.size() >= 256)
            Fatal("3D Studio kfmesh3ds", ' ', record.node.name, ' ', "had too many children");
        // Pushed last to first, so that the first child is popped next.
        for (auto child = list.rbegin(); child != list.rend(); ++child)
            pending.push_back({*child, index, at.depth + 1});
    }
    return order;
}

int ArtistModel::FindMesh(const std::string& name) const {
    if (HasNoMesh(name)) return NO_MESH;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].name == name) return static_cast<int>(i);
    Fatal("Mesh '", ' ', name, ' ', "' not found.");
}

// Exchanging two axes mirrors space, so more than coordinates must change: faces list their
// corners in reverse to keep their outside, and rotation angles change sign. A second call would
// undo the first.
void ArtistModel::ConvertAxes() {
    CheckLoaded("No model loaded");
    for (ArtistMesh& mesh : meshes) {
        for (Vector& v : mesh.vertices)
            v = Swapped(v);
        for (ArtistFace& face : mesh.faces)
            std::swap(face.points[0], face.points[2]);
        // P M P with P exchanging y and z: rows 1 and 2, then columns 1 and 2.
        Matrix4D& m = mesh.matrix;
        // Changing the matrix on both sides lets it take converted points to converted results.
        std::swap(m[1], m[2]);
        for (int r = 0; r < 4; ++r)
            std::swap(m[r][1], m[r][2]);
    }
    auto convert = [](ArtistNode& node) {
        node.pivot = Swapped(node.pivot);
        for (PositionKey& key : node.positions)
            key.value = Swapped(key.value);
        for (ScaleKey& key : node.scales)
            key.value = Swapped(key.value);
        // A turn by some angle about z becomes a turn by the opposite angle about y.
        for (RotationKey& key : node.rotations) {
            key.axis = Swapped(key.axis);
            key.angle = -key.angle;
        }
    };
    for (NodeRecord& record : nodes)
        convert(record.node);
}

// Only the vertices change; the mesh's own matrix stays as it was.
void ArtistModel::TransformMesh(ArtistMesh& mesh, const Matrix4D& m) {
    for (Vector& v : mesh.vertices)
        v = m.TransformPoint(v);
}

void ArtistModel::Dump(std::ostream& out) const {
    out << "All meshes:\n-----------\n";
    for (std::size_t i = 0; i < meshes.size(); ++i)
        out << "mesh[" << (i < 10 ? "0" : "") << i << "] = " << meshes[i].name << '\n';
    out << "\nFrame heirarchy and default meshes:\n-----------------------------------\n";
    const std::vector<Visit> order = PreOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ArtistNode& node = order[i].record->node;
        const int depth = order[i].depth;
        if (depth > DEEPEST_DUMP)
            Fatal("Can't indent for", ' ', depth, ' ', "levels. Increase string length");
        // The first level has no indent, and depth 3 gets 10 spaces. The frame index printed below
        // is the position in PreOrder.
        const std::string indent(depth > 0 ? static_cast<std::size_t>(depth - 1) * 5 : 0, ' ');
        out << (depth > 0 ? indent + "|" : "") << '\n';
        out << (depth > 0 ? indent + "|----" : "") << node.name;
        if (!node.instance.empty()) out << '.' << node.instance;
        out << " (frame index = " << i << ")(mesh index = " << FindMesh(node.name) << ")\n";
    }
}

ArtistModel::Interval ArtistModel::FindAnimationInterval(const std::string& animation) const {
    if (intervals.empty()) FatalError("There is no animation interval information loaded");
    for (const ArtistNode& node : intervals) {
        const std::string& named = node.instance.empty() ? node.name : node.instance;
        // The comparison skips the first character, so node "*walk" answers to "walk". When the
        // node has an instance, that text is compared instead, also without its first character.
        if (named.compare(1, std::string::npos, animation) != 0) continue;
        // Frame 0's key shows the node; the second and third keys mark the interval.
        if (node.hides.size() < 3)
            Fatal("Animation interval '", node.name, "' has ", node.hides.size(),
                  " hide keys; it needs 3");
        // Hide keys at 0, 10 and 40 give the interval 10 to 40.
        return {node.hides[1], node.hides[2]};
    }
    Fatal("Animation", ' ', animation, ' ', "not found in model file");
}

// Resets everything to the freshly built state, which lets Load run again. Node pointers from
// Root, Child, FindParent or PreOrder are dead afterwards.
void ArtistModel::Release() {
    if (!loaded) FatalError("There is no model loaded");
    *this = ArtistModel();
}

// Replaces each group's material name by its index in materials, keeping the order of the groups.
// No groups at all, or a name without a match, is fatal.
std::vector<CheckedGroup> CheckedGroups(const ArtistMesh& mesh,
                                        const std::vector<ArtistMaterial>& materials) {
    if (mesh.groups.empty()) Fatal("Mesh has no materials:", ' ', mesh.name);
    std::vector<CheckedGroup> groups;
    groups.reserve(mesh.groups.size());
    for (const ArtistMaterialGroup& group : mesh.groups) {
        std::size_t m = 0;
        while (m < materials.size() && materials[m].name != group.material)
            ++m;
        if (m == materials.size()) Fatal("Material", ' ', group.material, ' ', "not loaded");
        for (std::uint32_t f : group.faces) {
            const ArtistFace& face = mesh.faces[f];
            const Vector& p0 = mesh.vertices[face.points[0]];
            const Vector& p1 = mesh.vertices[face.points[1]];
            const Vector& p2 = mesh.vertices[face.points[2]];
            // The cross product of two edges has zero length when the corners lie on one line or
            // two coincide; such a face has no normal.
            if (Cross(p2 - p1, p0 - p1).Length() == 0.0f)
                Fatal("The model's mesh '", mesh.name,
                      "' contained a face with 3 colinear vertices.");
        }
        groups.push_back({static_cast<std::uint32_t>(m), group.faces});
    }
    return groups;
}

MaterialValues ConvertMaterial(const ArtistMaterial& material) {
    MaterialValues values;
    values.colour = material.diffuse;
    values.specular = material.specular * material.shininessStrength;
    // Self-illumination moves diffuse colour into the emitted part: at 0 only the ambient colour
    // is left, at 1 the full diffuse is added.
    values.emissive = material.ambient + material.diffuse * material.selfIllumination;
    // Squaring spreads the values towards the sharp end: shininess 0 gives 10, 0.5 gives 260 and 1
    // gives 1010.
    values.power = material.shininess * material.shininess * 1000.0f + 10.0f;
    switch (material.shading) {
    case SHADING_FLAT:
        values.quality = MaterialValues::UNLIT_FLAT;
        break;
    case SHADING_GOURAUD:
    case SHADING_PHONG:
        values.quality = MaterialValues::GOURAUD;
        break;
    case SHADING_METAL:
        FatalError("Metal shading model in 3DS file is not supported by Reality Lab");
    default:
        FatalError("Unknown shading model in 3DS file");
    }
    values.textured = !material.textureFile.empty();
    // Cuts at the first dot, so "brick.tga" becomes "brick"; a name without a dot is kept whole.
    values.texture = material.textureFile.substr(0, material.textureFile.find('.'));
    // Only a value of exactly 1 counts, so a partly glowing material is not marked.
    values.selfLit = material.selfIllumination == 1.0f;
    return values;
}
