/*
 * Builds a hierarchical model from its data file and poses it from key sets. Load fills one
 * FullModelData with the subframe tree, meshes, flags and bound, and the other methods work on it
 * through the data pointer. Only the model that loaded the block owns it; instances borrow it, so
 * subframe visibility, mesh choice and pose are common to them all, while shown is each model's
 * own. ApplyAnimation walks the subframes in file order and relies on each parent coming before
 * its children.
 */
#include "render/FullModel.h"

#include "framework/FatalError.h"
#include "framework/Matrix4D.h"
#include "render/Animation.h"
#include "render/FullAnimation.h"

FullModel::FullModel(int group, const char* directory, const char* name, TextureSet* textureSet)
    : TexturedModel(group, directory, name, textureSet) {}

// Copies the bare pointer and leaves ownData empty, so an instance never frees the data and its
// master has to outlive it.
FullModel::FullModel(FullModel& master) : TexturedModel(master), data(master.data) {}

FullModel::~FullModel() {
    if (data) SetVisual(0, false);
    data = nullptr;
    ownData.reset();
}

void FullModel::Load() {
    if (data) FatalError("FullModel data already loaded");
    CreateFrame();
    ModelFile file = ModelFile::Read(DataPath(), ModelFile::FULL);
    if (file.subframes.empty() || file.meshes.empty())
        FatalError("frame or mesh count 0 in FullModel load");
    if (file.radii.size() != file.meshes.size()) FatalError("bad boundArray length in FullModel");

    auto loaded = std::make_unique<FullModelData>();
    FullModelData& d = *loaded;
    d.subframes = std::move(file.subframes);
    d.meshes = std::move(file.meshes);
    d.materials = std::move(file.materials);
    const std::size_t count = d.subframes.size();

    // Each subframe reaches as far as its parent's reach plus its own first mesh's bound.
    std::vector<float> reach(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const SubframeRecord& subframe = d.subframes[i];
        const std::uint8_t first =
            subframe.meshCount > 0 ? subframe.meshes[0] : SubframeRecord::NO_MESH;
        // Radii and meshes were found equal in number above, so this one test also covers the
        // index into the radii.
        if (first != SubframeRecord::NO_MESH && first >= d.meshes.size())
            Fatal("submesh index out of range: ", *this, ' ', unsigned(first));
        const float own = first == SubframeRecord::NO_MESH ? 0.0f : file.radii[first];
        if (i == 0) {
            reach[i] = own;
        } else {
            // The parent must come earlier in the list, since its reach has to be final by now;
            // one forward pass is then enough.
            if (subframe.parent == SubframeRecord::NO_PARENT || subframe.parent >= i)
                Fatal("bad index in SetSubframeVisibility: ", subframe.parent, ' ', i);
            // With own bounds of 2 for the root, 3 for its child and 1 for the grandchild, the
            // reaches are 2, 5 and 6, and the model's radius becomes 6.
            reach[i] = reach[subframe.parent] + own;
        }
        if (reach[i] > d.radius) d.radius = reach[i];
    }
    if (d.radius <= 0.0f) FatalErrorWithValue("bad bounding radius in FullModel:", d.radius);

    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<platform::Frame> subframe = platform::Frame::Create(nullptr);
        if (!subframe) FatalError("FullModel CreateFrame failed");
        d.frames.push_back(std::move(subframe));
    }
    // VISIBLE is left out here: SetSubframeVisibility attaches a frame to its parent only when the
    // flag changes, so a flag set in advance would leave the tree unlinked.
    d.flags.assign(count, FullModelData::TRANSFORM_ANIMATED | FullModelData::VISIBILITY_ANIMATED |
                              FullModelData::MESH_ANIMATED);
    d.selectedMesh.assign(count, FullModelData::NO_MESH);
    d.lastTransform.assign(count, nullptr);

    ownData = std::move(loaded);
    // The calls below work through data, so it must be set before them.
    data = ownData.get();
    for (unsigned i = 0; i < count; ++i) {
        // The root has no parent to hang from and SetSubframeVisibility refuses it, so its flag is
        // set directly.
        if (i == 0)
            data->flags[0] |= FullModelData::VISIBLE;
        else
            SetSubframeVisibility(i, true);
        SelectSubvisual(i, 0);
    }
    SetVisual(0, true);
}

// Instances point into this model's data, so it may go only when none is left. Afterwards data is
// null again, which is what Load requires.
void FullModel::Free() {
    if (InstanceCount() != 0) FatalError("attempt to free instanced base record");
    if (!data) FatalError("data not loaded in FullModel Free()");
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

bool FullModel::SetVisual(unsigned index, bool show) {
    DemandFrame();
    if (index != 0) Fatal("visual index out of range: ", *this, ' ', index);
    const bool previous = shown != 0;
    // The subframe tree is the one visual of the model's frame.
    shown = show;
    return previous;
}

void FullModel::SelectVisual(unsigned index) {
    if (index != 0) Fatal("visual index out of range: ", *this, ' ', index);
    SetVisual(0, true);
}

// Returns n unchanged when it names a loaded subframe and ends in Fatal otherwise: of 15
// subframes, 14 is the last number accepted. The frame is demanded first, before data is read.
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

// Tells the subframe's own flag, which stays set while an ancestor is hidden; true does not mean
// that it is on the screen.
bool FullModel::IsSubframeVisible(unsigned n) {
    const unsigned i = CheckedSubframe(n);
    return (data->flags[i] & FullModelData::VISIBLE) != 0;
}

bool FullModel::SetSubframeVisibility(unsigned n, bool visible) {
    CheckedSubframe(n);
    if (n == 0) Fatal("visibility for subframe 0 cannot be modified: ", *this);
    const bool previous = (data->flags[n] & FullModelData::VISIBLE) != 0;
    // Leaving early on no change keeps a frame from being attached or detached twice.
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

// Changes one bit, leaves the others and returns its earlier state. VISIBLE is not for this path,
// because the frame tree would not follow the flag.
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

// k counts within the subframe's own list, whose entry is a mesh number of the whole model: with
// the list 4, 7, a k of 1 selects mesh 7.
void FullModel::SelectSubvisual(unsigned n, unsigned k) {
    const unsigned i = CheckedSubframe(n);
    const SubframeRecord& subframe = data->subframes[i];
    if (k >= subframe.meshCount) Fatal("subvisual index out of range: ", *this, ' ', k);
    SelectMesh(static_cast<std::uint8_t>(n), subframe.meshes[k]);
}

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
    // Demand runs before the copy, because the copy takes the data pointer as it stands at that
    // moment.
    Demand();
    auto* instance = new FullModel(*this);
    instance->SetVisual(0, true);
    return instance;
}

void FullModel::SelectMesh(std::uint8_t n, std::uint8_t m) {
    if (n >= data->subframes.size())
        Fatal("subframe index out of range: ", *this, ' ', unsigned(n));
    if (m != FullModelData::NO_MESH && m >= data->meshes.size())
        Fatal("submesh index out of range: ", *this, ' ', unsigned(m));
    if (m == data->selectedMesh[n]) return;
    data->selectedMesh[n] = m;
}

void FullModel::SetFrameTransform(std::uint8_t n, const FrameTransform* transform) {
    // The key set stores each distinct transform once: the same address means the same pose.
    if (data->lastTransform[n] == transform) return;
    Matrix4D m;
    transform->ToMatrix(m);
    data->frames[n]->SetTransform(ToFrameMatrix(m));
    data->lastTransform[n] = transform;
}

void FullModel::ApplyAnimation(FullAnimation* animation, float phase, std::int32_t) {
    if (!shown) return;
    // Written as a negated range test so that a NaN phase is refused too.
    if (!(phase >= 0.0f && phase <= 1.0f))
        FatalErrorWithValue("animation index out of range:", phase);
    if (animation->BaseModel() != BaseModel())
        Fatal("KeyframeAnimation applied to the wrong model: ", *animation, ' ', *this);
    DemandFrame();
    const std::uint32_t steps = animation->IndexCount();
    const KeySet& keys = animation->GetKeySet();
    const std::size_t count = data->subframes.size();
    if (keys.Frames() != count)
        Fatal("Animation and model are incompatible: ", *animation, ' ', *this);
    const auto step = static_cast<std::uint8_t>(Animation::PhaseIndex(phase, steps));

    for (std::size_t i = 0; i < count; ++i) {
        const auto frame = static_cast<std::uint8_t>(i);
        // The flags are copied before this step's visibility is applied, so the branch below goes
        // by the earlier state: a subframe hidden by this step is still posed, and one shown by it
        // waits for a later call.
        const std::uint8_t f = data->flags[i];
        if (i > 0 && (f & FullModelData::VISIBILITY_ANIMATED))
            SetSubframeVisibility(frame, keys.GetVisibility(frame, step) != 0);
        if (f & FullModelData::VISIBLE) {
            if (f & FullModelData::TRANSFORM_ANIMATED)
                SetFrameTransform(frame, keys.GetTransform(frame, step));
            if (f & FullModelData::MESH_ANIMATED) {
                const std::uint8_t m = keys.GetMeshIndex(frame, step);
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
            // In depth-first order the descendants are the entries right after i, and their
            // parents are numbered above p. With p = 1 and i = 3, followers with parents 3, 4 and
            // 1 give a skip of 4 and 5 and a stop at 6. The skipped subframes keep their flags,
            // poses and meshes.
            while (i + 1 < count && data->subframes[i + 1].parent > p)
                ++i;
        }
    }
}
