/*
 * Holds a list of meshes and shows or hides each of them in the model's frame, with one flag per
 * mesh. The base model loads and owns the meshes; an instance points to the same list but has its
 * own flags, so the base may not be freed while instances remain. Changes of texture level and
 * shading walk all groups of all meshes in order and take the material with the same running
 * number, so the materials must stay in that order.
 */
#include "render/models/SimpleModel.h"

#include "data/files/FileBeingRead.h"
#include "data/files/GameData.h"
#include "framework/core/FatalError.h"
#include "platform/rm/Mesh.h"
#include "render/models/Animation.h"
#include "render/models/ModelConverter.h"
#include "render/models/TextureAnimation.h"

#include <algorithm>
#include <optional>
#include <sstream>

SimpleModel::SimpleModel(int group, const char* directory, const char* name, TextureSet* textureSet)
    : TexturedModel(group, directory, name, textureSet) {}

// Copies the pointer to the meshes but not their ownership, so deleting an instance leaves them
// alive. The flags are not copied either; Instance sets them up afterwards.
SimpleModel::SimpleModel(SimpleModel& master)
    : TexturedModel(master), meshes(master.meshes), radius(master.radius) {}

SimpleModel::~SimpleModel() {
    // The frame must let go of the meshes before they are destroyed below. Hiding demands a frame,
    // so it is skipped when there is none.
    if (meshes && HasFrame()) HideAllVisuals();
    meshes = nullptr;
    ownMeshes.reset();
}

void SimpleModel::Load() {
    CreateFrame();
    if (meshes) FatalError("SimpleModel already loaded");
    // The meshes stay in a local list until the checks have passed, and only then become the
    // model's own.
    auto loaded = std::make_unique<MeshList>();
    std::vector<float> bounds;
    const DataScreenMode& mode = CurrentDataScreenMode();
    ReadSimpleModelFile(DataPath(), *loaded, bounds, materials, textureSet, mode.textureLevel,
                        mode.shading != 0);
    // Read whole; what its parts say of each other is still the file's to answer for.
    std::optional<FileBeingRead> checked(std::in_place, DataPath(), [] {
        return std::string("read to its end, its meshes and their bounds do not fit together");
    });
    if (loaded->empty()) FatalError("0 meshes in SimpleModel");
    if (bounds.size() != loaded->size()) FatalError("bad boundArray length in SimpleModel");
    // The model's radius is that of its largest mesh: bounds of 1.5, 4 and 2.5 give 4. If no bound
    // is above zero the file is refused.
    radius = 0.0f;
    for (float bound : bounds)
        if (bound > radius) radius = bound;
    if (radius <= 0.0f) FatalErrorWithValue("bad bounding radius in SimpleModel:", radius);
    checked.reset();
    ownMeshes = std::move(loaded);
    meshes = ownMeshes.get();
    ShowEveryMesh();
}

// The flags start at zero because SetVisual adds a mesh to the frame only when its flag changes
// from hidden to shown.
void SimpleModel::ShowEveryMesh() {
    shown.assign(meshes->size(), 0);
    for (unsigned i = 0; i < shown.size(); ++i)
        SetVisual(i, true);
}

// The meshes are hidden while they and the frame still exist; destroying them first would leave
// the frame with dead pointers.
void SimpleModel::Free() {
    if (InstanceCount() != 0) FatalError("attempt to free instanced base record");
    if (!meshes) FatalError("No loaded data to free");
    HideAllVisuals();
    meshes = nullptr;
    ownMeshes.reset();
    shown.clear();
    materials.clear();
    DeleteFrame();
}

// Null covers three cases alike: nothing loaded, an index past the end and an empty slot.
platform::Mesh* SimpleModel::Mesh(unsigned index) const {
    return meshes && index < meshes->size() ? (*meshes)[index].get() : nullptr;
}

unsigned SimpleModel::VisualCount() {
    DemandFrame();
    return static_cast<unsigned>(meshes->size());
}

void SimpleModel::CheckIndex(unsigned index) {
    if (index >= meshes->size()) Fatal("visual index out of range: ", *this, ' ', index);
}

bool SimpleModel::IsVisualShown(unsigned index) {
    DemandFrame();
    CheckIndex(index);
    return shown[index] != 0;
}

// Acts only on a change, so repeated calls can't add a mesh to the frame twice. The returned
// previous state lets a caller put it back later.
bool SimpleModel::SetVisual(unsigned index, bool show) {
    DemandFrame();
    CheckIndex(index);
    const bool previous = shown[index] != 0;
    // An empty slot has nothing to show; its flag still follows the request.
    platform::Mesh* mesh = (*meshes)[index].get();
    if (show && !previous) {
        if (mesh) GetFrame()->AddVisual(mesh);
        shown[index] = 1;
    } else if (!show && previous) {
        if (mesh) GetFrame()->DeleteVisual(mesh);
        shown[index] = 0;
    }
    return previous;
}

void SimpleModel::ShowAllVisuals() {
    DemandFrame();
    for (unsigned i = 0; i < shown.size(); ++i)
        SetVisual(i, true);
}

void SimpleModel::HideAllVisuals() {
    DemandFrame();
    for (unsigned i = 0; i < shown.size(); ++i)
        SetVisual(i, false);
}

void SimpleModel::SelectVisual(unsigned index) {
    DemandFrame();
    CheckIndex(index);
    // With three meshes and index 1 the flags become 0, 1, 0; meshes already in the wanted state
    // are left untouched.
    for (unsigned j = 0; j < shown.size(); ++j)
        SetVisual(j, j == index);
}

float SimpleModel::GetRadius() {
    if (!meshes) FatalError("GetRadius SimpleModel - data not loaded");
    return radius;
}

// Passes the model to the animation, which has a separate entry for simple models, so no test of
// the animation's type is needed here.
void SimpleModel::Animate(Animation* animation, float phase, std::int32_t passThrough) {
    animation->ApplyToSimpleModel(this, phase, passThrough);
}

void SimpleModel::ApplyTextureAnimation(TextureAnimation* animation, float phase, std::int32_t) {
    animation->AnimateTexture(TextureAnimationImage(*animation, phase, animation->ImageCount()));
}

// The new instance starts with every mesh shown, whatever the base model shows at that moment.
Model* SimpleModel::Instance() {
    Demand();
    if (!meshes) FatalError("base model not loaded");
    auto* instance = new SimpleModel(*this);
    instance->ShowEveryMesh();
    return instance;
}

// Builds each mesh anew with textures of the given level and replaces it in the shared list, so
// instances get the change too.
void SimpleModel::ApplyTextureLevel(int level) {
    if (!meshes) FatalError("ApplyTextureLevel may only be called on loaded data");
    const bool shading = CurrentDataScreenMode().shading != 0;
    // Runs on across meshes and skips empty slots: with a mesh of 2 groups, an empty slot and a
    // mesh of 3, the last mesh uses materials 2 to 4.
    std::size_t k = 0;
    for (std::unique_ptr<platform::Mesh>& old : *meshes) {
        if (!old) continue; // an empty slot has no groups
        std::unique_ptr<platform::Mesh> rebuilt = platform::Mesh::Create();
        if (!rebuilt) FatalError("mbuilder, LoadMesh, CreateMesh() failed");
        for (unsigned j = 0; j < old->GroupCount(); ++j, ++k) {
            CopyMeshGroup(*rebuilt, *old, j);
            if (k >= materials.size()) FatalError("Array index out of range");
            ApplyMeshGroupTexture(*rebuilt, j, materials[k], textureSet, level, shading);
        }
        // Every frame that shows the old mesh, the instances' included, shows the new one.
        for (platform::Frame* frame : platform::Frame::LiveFrames()) {
            const std::vector<platform::Visual*>& visuals = frame->Visuals();
            if (std::find(visuals.begin(), visuals.end(),
                          static_cast<platform::Visual*>(old.get())) == visuals.end())
                continue;
            frame->DeleteVisual(old.get());
            frame->AddVisual(rebuilt.get());
        }
        // This destroys the old mesh, so it has to wait until the loop above has taken it out of
        // every frame.
        old = std::move(rebuilt);
    }
}

// Turning shading off overrides only the meshes' quality. The materials keep their own values,
// from which a later call can restore it.
void SimpleModel::ApplyShading(std::uint8_t on) {
    if (!meshes) FatalError("ApplyShading may only be called on loaded data");
    std::size_t k = 0;
    for (const std::unique_ptr<platform::Mesh>& mesh : *meshes) {
        if (!mesh) continue;
        for (unsigned j = 0; j < mesh->GroupCount(); ++j, ++k) {
            if (k >= materials.size()) FatalError("Array index out of range");
            if (!mesh->SetGroupQuality(j, on ? materials[k].quality : ModelMaterial::UNLIT_FLAT))
                FatalError("SetGroupQuality() failed in ApplyShading");
        }
    }
}

// With false for ignoreTextures, a texture name that the set lacks is fatal. The log is written
// last, so a conversion that fails leaves the earlier log in place.
void SimpleModel::Convert() {
    std::ostringstream log;
    WriteSimpleModelFile(SourcePath(), DataPath(), TexturesOf(textureSet), false, &log);
    WriteConversionLog(TextPath(), log.str());
}
