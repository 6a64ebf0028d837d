/*
 * Poses a tree of frames from a key set and swaps the meshes they show. Load builds and checks one
 * FullModelData, which the base model owns and its instances only point to; whether the tree hangs
 * on a model's own frame is kept per model. Posing goes from Animate through the animation back to
 * ApplyAnimation, which sets visibility, transform and mesh for each subframe it reaches. The
 * setters skip work when nothing changes, so the recorded flags, meshes and transforms must stay
 * in step with the frames.
 */
#include "render/models/FullModel.h"

#include "data/files/FileBeingRead.h"
#include "framework/core/FatalError.h"
#include "framework/math/Matrix4D.h"
#include "platform/rm/Mesh.h"
#include "render/models/Animation.h"
#include "render/models/FullAnimation.h"
#include "render/models/ModelConverter.h"
#include "render/models/TextureAnimation.h"

#include <algorithm>
#include <optional>
#include <sstream>

FullModel::FullModel(int group, const char* directory, const char* name, TextureSet* textureSet)
    : TexturedModel(group, directory, name, textureSet) {}

// The instance borrows the master's data and leaves ownData empty. It starts with shown at 0,
// because its own frame does not hold the tree yet.
FullModel::FullModel(FullModel& master) : TexturedModel(master), data(master.data) {}

FullModel::~FullModel() {
    // The tree comes off this model's frame while the data still exists. For an instance the reset
    // below frees nothing, as the base model owns the data.
    if (data) SetVisual(0, false);
    data = nullptr;
    ownData.reset();
}

void FullModel::Load() {
    if (data) FatalError("FullModel data already loaded");
    CreateFrame();
    // Filled through a local owner, so data stays null until the contents have passed the checks.
    auto loaded = std::make_unique<FullModelData>();
    FullModelData& d = *loaded;
    std::vector<float> bounds;
    const DataScreenMode& mode = CurrentDataScreenMode();
    ReadFullModelFile(DataPath(), d.meshes, bounds, d.subframes, d.materials, textureSet,
                      mode.textureLevel, mode.shading != 0);
    // Read whole; what its parts say of each other is still the file's to answer for.
    std::optional<FileBeingRead> checked(std::in_place, DataPath(), [] {
        return std::string("read to its end, its meshes and subframes do not fit together");
    });
    if (d.subframes.empty() || d.meshes.empty())
        FatalError("frame or mesh count 0 in FullModel load");
    if (bounds.size() != d.meshes.size()) FatalError("bad boundArray length in FullModel");
    const std::size_t count = d.subframes.size();

    // Each subframe reaches as far as its parent's reach plus its own first mesh's bound.
    std::vector<float> reach(count, 0.0f);
    // One forward pass is enough because a parent must have a lower index than its child, so its
    // reach is already known. With first mesh bounds of 2, 1.5 and 0.5 down a chain of three
    // subframes, the reaches are 2, 3.5 and 4, and the radius becomes 4.
    for (std::size_t i = 0; i < count; ++i) {
        const SubframeRecord& subframe = d.subframes[i];
        const std::uint8_t first =
            subframe.meshCount > 0 ? subframe.meshes[0] : SubframeRecord::NO_MESH;
        if (first != SubframeRecord::NO_MESH && first >= d.meshes.size())
            Fatal("submesh index out of range: ", *this, ' ', unsigned(first));
        const float own = first == SubframeRecord::NO_MESH ? 0.0f : bounds[first];
        if (i == 0) {
            reach[i] = own;
        } else {
            if (subframe.parent == SubframeRecord::NO_PARENT || subframe.parent >= i)
                Fatal("bad index in SetSubframeVisibility: ", subframe.parent, ' ', i);
            reach[i] = reach[subframe.parent] + own;
        }
        if (reach[i] > d.radius) d.radius = reach[i];
    }
    // The radius starts at 0 and only grows, so this catches a model whose reaches are all 0 or
    // less.
    if (d.radius <= 0.0f) FatalErrorWithValue("bad bounding radius in FullModel:", d.radius);
    checked.reset();

    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<platform::Frame> subframe = platform::Frame::Create(nullptr);
        if (!subframe) FatalError("FullModel CreateFrame failed");
        d.frames.push_back(std::move(subframe));
    }
    // VISIBLE is left out on purpose: SetSubframeVisibility returns early when the bit already
    // matches, and the frame would then never be attached to its parent.
    d.flags.assign(count, FullModelData::TRANSFORM_ANIMATED | FullModelData::VISIBILITY_ANIMATED |
                              FullModelData::MESH_ANIMATED);
    // No mesh and no transform are recorded yet, so the first selection and the first pose of each
    // subframe get past the shortcuts in SelectMesh and SetFrameTransform.
    d.selectedMesh.assign(count, FullModelData::NO_MESH);
    d.lastTransform.assign(count, nullptr);
    d.lastValue.assign(count, FrameTransform{});

    // The calls below work through data, so it must be set before them.
    ownData = std::move(loaded);
    data = ownData.get();
    for (unsigned i = 0; i < count; ++i) {
        // The root has no parent to be attached to and SetSubframeVisibility refuses index 0, so
        // its bit is set directly.
        if (i == 0)
            data->flags[0] |= FullModelData::VISIBLE;
        else
            SetSubframeVisibility(i, true);
        SelectSubvisual(i, 0);
    }
    SetVisual(0, true);
}

void FullModel::Free() {
    // Instances point into this data and would be left with a dangling pointer.
    if (InstanceCount() != 0) FatalError("attempt to free instanced base record");
    if (!data) FatalError("data not loaded in FullModel Free()");
    // Detaching needs both the model's frame and the subframe tree, so it comes before either is
    // released.
    SetVisual(0, false);
    data = nullptr;
    ownData.reset();
    DeleteFrame();
}

bool FullModel::IsVisualShown(unsigned index) {
    DemandFrame();
    if (index != 0) Fatal("visual index out of range: ", *this, ' ', index);
    return shown != 0;
}

// Returns the state before the call. The tree is added or removed only on a change, so repeated
// calls cannot hang it on the frame twice.
bool FullModel::SetVisual(unsigned index, bool show) {
    DemandFrame();
    if (index != 0) Fatal("visual index out of range: ", *this, ' ', index);
    const bool previous = shown != 0;
    // The subframe tree is the one visual of the model's frame.
    if (show && !previous) {
        GetFrame()->AddVisual(data->frames[0].get());
        shown = 1;
    } else if (!show && previous) {
        GetFrame()->DeleteVisual(data->frames[0].get());
        shown = 0;
    }
    return previous;
}

void FullModel::SelectVisual(unsigned index) {
    if (index != 0) Fatal("visual index out of range: ", *this, ' ', index);
    SetVisual(0, true);
}

// Gate for the per-subframe methods: it hands back the index once it is known to lie inside the
// subframe table.
unsigned FullModel::CheckedSubframe(unsigned n) {
    DemandFrame();
    if (n >= data->subframes.size()) Fatal("subframe index out of range: ", *this, ' ', n);
    return n;
}

unsigned FullModel::SubframeCount() {
    DemandFrame();
    return static_cast<unsigned>(data->subframes.size());
}

platform::Frame* FullModel::GetSubframe(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return data->frames[i].get();
}

bool FullModel::IsSubframeVisible(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return (data->flags[i] & FullModelData::VISIBLE) != 0;
}

// Returns the previous visibility. The flag and the link to the parent frame change together, and
// since both are in the shared data, the change shows in every instance.
bool FullModel::SetSubframeVisibility(unsigned n, bool visible) {
    CheckedSubframe(n);
    if (n == 0) Fatal("visibility for subframe 0 cannot be modified: ", *this);
    const bool previous = (data->flags[n] & FullModelData::VISIBLE) != 0;
    if (previous == visible) return previous;
    const std::uint16_t p = data->subframes[n].parent;
    if (p == SubframeRecord::NO_PARENT || p >= n)
        Fatal("bad index in SetSubframeVisibility: ", p, ' ', n);
    // A hidden subframe takes its subtree with it: the children stay attached to it.
    if (visible) {
        data->frames[p]->AddChild(data->frames[n].get());
        data->flags[n] |= FullModelData::VISIBLE;
    } else {
        data->frames[p]->DeleteChild(data->frames[n].get());
        data->flags[n] &= static_cast<std::uint8_t>(~FullModelData::VISIBLE);
    }
    return previous;
}

// Sets or clears one bit, leaves the others alone and returns the old state. Clearing 8 in flags
// of 15 gives 7. The three ANIMATED bits decide what ApplyAnimation may overwrite, so clearing one
// keeps a value that a caller has set by hand.
bool FullModel::SetFlag(unsigned n, std::uint8_t bit, bool on) {
    const unsigned i = CheckedSubframe(n);
    std::uint8_t& flags = data->flags[i];
    const bool previous = (flags & bit) != 0;
    flags = on ? static_cast<std::uint8_t>(flags | bit) : static_cast<std::uint8_t>(flags & ~bit);
    return previous;
}

bool FullModel::IsSubframeTransformAnimated(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return (data->flags[i] & FullModelData::TRANSFORM_ANIMATED) != 0;
}
bool FullModel::SetSubframeTransformAnimated(unsigned n, bool on) {
    return SetFlag(n, FullModelData::TRANSFORM_ANIMATED, on);
}
bool FullModel::IsSubframeVisibilityAnimated(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return (data->flags[i] & FullModelData::VISIBILITY_ANIMATED) != 0;
}
bool FullModel::SetSubframeVisibilityAnimated(unsigned n, bool on) {
    return SetFlag(n, FullModelData::VISIBILITY_ANIMATED, on);
}
bool FullModel::IsSubframeMeshAnimated(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return (data->flags[i] & FullModelData::MESH_ANIMATED) != 0;
}
bool FullModel::SetSubframeMeshAnimated(unsigned n, bool on) {
    return SetFlag(n, FullModelData::MESH_ANIMATED, on);
}

unsigned FullModel::SubvisualCount(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return data->subframes[i].meshCount;
}

// k counts within the subframe's own list, while SelectMesh takes an index into the model's
// meshes. For a subframe listing meshes 4 and 7, k = 1 selects mesh 7.
void FullModel::SelectSubvisual(unsigned n, unsigned k) {
    const unsigned i = CheckedSubframe(n);
    const SubframeRecord& subframe = data->subframes[i];
    if (k >= subframe.meshCount) Fatal("subvisual index out of range: ", *this, ' ', k);
    SelectMesh(static_cast<std::uint8_t>(n), subframe.meshes[k]);
}

// Fatal for any argument; SelectedMesh gives the model-wide mesh index instead.
unsigned FullModel::GetSelectedSubvisualIndex(unsigned) {
    FatalError("GetSelectedSubvisualIndex not implemented for FullModels (sorry)");
}

std::uint8_t FullModel::SelectedMesh(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return data->selectedMesh[i];
}

float FullModel::GetRadius() {
    if (!data) FatalError("GetRadius FullModel - data not loaded");
    return data->radius;
}

void FullModel::Animate(Animation* animation, float phase, std::int32_t passThrough) {
    animation->ApplyToFullModel(this, phase, passThrough);
}

Model* FullModel::Instance() {
    Demand();
    auto* instance = new FullModel(*this);
    // The copy starts unshown, so the shared tree has to be hung on the new frame explicitly.
    instance->SetVisual(0, true);
    return instance;
}

// Swaps the mesh on a subframe's frame; NO_MESH leaves it bare. The choice is recorded even when
// the slot is empty, so the next call knows that there is no visual to remove.
void FullModel::SelectMesh(std::uint8_t n, std::uint8_t m) {
    if (n >= data->subframes.size())
        Fatal("subframe index out of range: ", *this, ' ', unsigned(n));
    if (m != FullModelData::NO_MESH && m >= data->meshes.size())
        Fatal("submesh index out of range: ", *this, ' ', unsigned(m));
    if (m == data->selectedMesh[n]) return;
    // An empty mesh slot shows nothing.
    platform::Frame* frame = data->frames[n].get();
    if (data->selectedMesh[n] != FullModelData::NO_MESH)
        if (platform::Mesh* old = data->meshes[data->selectedMesh[n]].get())
            frame->DeleteVisual(old);
    if (m != FullModelData::NO_MESH)
        if (platform::Mesh* mesh = data->meshes[m].get()) frame->AddVisual(mesh);
    // Recorded last, since the old value is what finds the mesh to remove. ApplyTextureLevel also
    // relies on it to find the frames that show a mesh.
    data->selectedMesh[n] = m;
}

void FullModel::SetFrameTransform(std::uint8_t n, const FrameTransform* transform) {
    // The key set stores each distinct transform once: the same entry means the same pose, as
    // long as it still holds the value it had.
    if (data->lastTransform[n] == transform && data->lastValue[n] == *transform) return;
    Matrix4D m;
    transform->ToMatrix(m);
    // Replace discards the previous pose; key set transforms are whole poses, not steps to add up.
    data->frames[n]->AddTransform(platform::Combine::Replace, ToFrameMatrix(m));
    data->lastTransform[n] = transform;
    data->lastValue[n] = *transform;
}

// Brings the subframes to the step the phase selects. Parents come before children, so a hidden
// parent is met first and its whole subtree can be passed over.
void FullModel::ApplyAnimation(FullAnimation* animation, float phase, std::int32_t) {
    if (!shown) return;
    // Written as a negated range so that a NaN phase, which fails every comparison, is rejected
    // too.
    if (!(phase >= 0.0f && phase <= 1.0f))
        FatalErrorWithValue("animation index out of range:", phase);
    // Bases are compared, not the model itself, so an instance can play the animation made for its
    // base.
    if (animation->BaseModel() != BaseModel())
        Fatal("KeyframeAnimation applied to the wrong model: ", *animation, ' ', *this);
    DemandFrame();
    const std::uint32_t steps = animation->IndexCount();
    const KeySet& keys = animation->GetKeySet();
    const std::size_t count = data->subframes.size();
    if (keys.Frames() != count)
        Fatal("Animation and model are incompatible: ", *animation, ' ', *this);
    // With 24 steps, phase 0.5 selects step 12 and phase 1 selects step 23. The byte is wide
    // enough because FullAnimation::Load demands as many steps as the key set has, and that count
    // is itself a byte.
    const auto step = static_cast<std::uint8_t>(Animation::PhaseIndex(phase, steps));

    for (std::size_t i = 0; i < count; ++i) {
        const auto frame = static_cast<std::uint8_t>(i);
        const std::uint8_t f = data->flags[i];
        // The root is left out, as its visibility cannot be modified.
        if (i > 0 && (f & FullModelData::VISIBILITY_ANIMATED))
            SetSubframeVisibility(frame, keys.GetVisibility(frame, step) != 0);
        if (f & FullModelData::VISIBLE) {
            if (f & FullModelData::TRANSFORM_ANIMATED)
                SetFrameTransform(frame, keys.GetTransform(frame, step));
            if (f & FullModelData::MESH_ANIMATED) {
                const std::uint8_t m = keys.GetMeshIndex(frame, step);
                // 254 marks a cell that was never set and is an error, while 255 is a valid choice
                // that SelectMesh takes as no mesh.
                if (m == KeySet::NO_MESH_SET)
                    Fatal("no mesh was set for keyframe timestep in: ", *animation);
                SelectMesh(frame, m);
            }
        } else {
            // Hidden before this step: its subtree, which follows it, is skipped.
            if (i == 0) FatalError("Frame 0 invisible in ApplyAnimation!");
            const std::uint16_t p = data->subframes[i].parent;
            if (p == SubframeRecord::NO_PARENT || p >= i)
                Fatal("bad index in ApplyAnimation: ", p, ' ', i);
            // Relies on each subtree directly following its top subframe. With parents 0, 1, 2, 0
            // for subframes 1 to 4 and subframe 1 hidden, p is 0: subframes 2 and 3 have parents
            // above 0 and are skipped, and 4 ends the run.
            while (i + 1 < count && data->subframes[i + 1].parent > p)
                ++i;
        }
    }
}

void FullModel::ApplyTextureAnimation(TextureAnimation* animation, float phase, std::int32_t) {
    if (!shown) return;
    animation->AnimateTexture(TextureAnimationImage(*animation, phase, animation->ImageCount()));
}

// Rebuilds each mesh with textures of the given level and puts it in the place of the old one on
// the frames.
void FullModel::ApplyTextureLevel(int level) {
    if (!data) FatalError("ApplyTextureLevel may only be called on loaded data");
    const bool shading = CurrentDataScreenMode().shading != 0;
    // Materials are stored in one run over the groups of all meshes, so k is not reset per mesh.
    // If the first mesh has 2 groups, group 0 of the second uses material 2.
    std::size_t k = 0;
    for (std::size_t i = 0; i < data->meshes.size(); ++i) {
        std::unique_ptr<platform::Mesh>& old = data->meshes[i];
        if (!old) continue; // an empty slot has no groups
        std::unique_ptr<platform::Mesh> rebuilt = platform::Mesh::Create();
        if (!rebuilt) FatalError("mbuilder, LoadMesh, CreateMesh() failed");
        for (unsigned j = 0; j < old->GroupCount(); ++j, ++k) {
            CopyMeshGroup(*rebuilt, *old, j);
            if (k >= data->materials.size()) FatalError("Array index out of range");
            ApplyMeshGroupTexture(*rebuilt, j, data->materials[k], textureSet, level, shading);
        }
        // Only the subframes showing this mesh; their frames are shared with the instances.
        for (std::size_t n = 0; n < data->frames.size(); ++n) {
            if (data->selectedMesh[n] != i) continue;
            // Both calls must come before the assignment below, which destroys the old mesh.
            data->frames[n]->DeleteVisual(old.get());
            data->frames[n]->AddVisual(rebuilt.get());
        }
        old = std::move(rebuilt);
    }
}

// Turning shading off gives every group the flat unlit quality; turning it on restores the quality
// kept in its material. No mesh is rebuilt.
void FullModel::ApplyShading(std::uint8_t on) {
    if (!data) FatalError("ApplyShading may only be called on loaded data");
    // Numbers the groups as ApplyTextureLevel does, with empty slots taking no material.
    std::size_t k = 0;
    for (const std::unique_ptr<platform::Mesh>& mesh : data->meshes) {
        if (!mesh) continue;
        for (unsigned j = 0; j < mesh->GroupCount(); ++j, ++k) {
            if (k >= data->materials.size()) FatalError("Array index out of range");
            if (!mesh->SetGroupQuality(j,
                                       on ? data->materials[k].quality : ModelMaterial::UNLIT_FLAT))
                FatalError("SetGroupQuality() failed in ApplyShading");
        }
    }
}

void FullModel::Convert() {
    std::ostringstream log;
    // The log is collected in memory during the conversion and written out as text afterwards.
    WriteFullModelFile(SourcePath(), DataPath(), TexturesOf(textureSet), false, &log);
    WriteConversionLog(TextPath(), log.str());
}
