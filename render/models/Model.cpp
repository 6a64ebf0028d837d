/*
 * Manages a model's frame, its flags and its sharing between game objects. An instance gets its
 * frame in the constructor, any other model when GetFrame demands it, and placement, scene
 * membership and render modes all go through that accessor. AcquireCharacterModel and
 * FreeCharacterModel bracket a use, and the destructor insists that the bracket is closed. Render
 * counts are kept in the base model, which must therefore outlive its instances.
 */
#include "render/models/Model.h"

#include "framework/core/FatalError.h"
#include "framework/math/Matrix4D.h"
#include "framework/objects/Scene.h"
#include "render/models/Animation.h"
#include "render/models/RenderInfo.h"

// Rows are copied to rows without transposing, so a translation in m[3] arrives in result.m[3].
platform::Matrix4 ToFrameMatrix(const Matrix4D& m) {
    platform::Matrix4 result;
    for (int row = 0; row < 4; ++row) {
        result.m[row][0] = m[row].x;
        result.m[row][1] = m[row].y;
        result.m[row][2] = m[row].z;
        result.m[row][3] = m[row].w;
    }
    return result;
}

// A model that is not an instance is its own base, so the counting methods need no special case.
Model::Model(int group) : BaseRecord(group), baseModel(this) {}

Model::Model(int group, const char* directory, const char* name)
    : BaseRecord(group, directory, name, name), baseModel(this) {}

// With a frame made here, DemandFrame returns at once for an instance and does not call Demand.
Model::Model(Model& master) : BaseRecord(master), baseModel(&master) {
    frame = platform::Frame::Create(nullptr);
    if (!frame) FatalError("can't create frame for instance model");
}

Model::~Model() {
    if (inUse) FatalError("destroyed model in use");
    if (renderInfo) FatalError("RenderInfo found in Model destructor");
    frame.reset();
}

// The position is set first, so it has already changed when a refused orientation makes this
// return false.
bool Model::SetPlacement(const Position& position, const Orientation& orientation) {
    platform::Frame* scene = CurrentSceneFrame();
    platform::Frame* own = GetFrame();
    own->SetPosition(scene, position.x, position.y, position.z);
    const Direction& f = orientation.forward;
    const Direction& u = orientation.up;
    if (!own->SetOrientation(scene, {f.x, f.y, f.z}, {u.x, u.y, u.z})) return false;
    return true;
}

void Model::PlaceModel(const Position& position, const Orientation& orientation) {
    if (!SetPlacement(position, orientation)) FatalError("PlaceModel SetOrientation failed");
}

void Model::MoveModel(const Position& position, const Orientation& orientation, const Vector&,
                      const Vector&) {
    // The layer reports a bad orientation as a bad argument value.
    constexpr std::int32_t BAD_VALUE = static_cast<std::int32_t>(0x88760316);
    if (!SetPlacement(position, orientation))
        Fatal("MoveModel SetOrientation failed: ", BAD_VALUE, ' ', RMErrorText(BAD_VALUE));
}

void Model::NoSubframes() const {
    Fatal("model type does not have subframes: ", *this);
}

// This and the following defaults end in a fatal error, so a class with subframes has to override
// them. They need no return statement because NoSubframes is marked noreturn.
platform::Frame* Model::GetSubframe(unsigned) {
    NoSubframes();
}
bool Model::IsSubframeVisible(unsigned) {
    NoSubframes();
}
bool Model::SetSubframeVisibility(unsigned, bool) {
    NoSubframes();
}
bool Model::IsSubframeTransformAnimated(unsigned) {
    NoSubframes();
}
bool Model::SetSubframeTransformAnimated(unsigned, bool) {
    NoSubframes();
}
bool Model::IsSubframeVisibilityAnimated(unsigned) {
    NoSubframes();
}
bool Model::SetSubframeVisibilityAnimated(unsigned, bool) {
    NoSubframes();
}
bool Model::IsSubframeMeshAnimated(unsigned) {
    NoSubframes();
}
bool Model::SetSubframeMeshAnimated(unsigned, bool) {
    NoSubframes();
}
unsigned Model::SubvisualCount(unsigned) {
    NoSubframes();
}
void Model::SelectSubvisual(unsigned, unsigned) {
    NoSubframes();
}
unsigned Model::GetSelectedSubvisualIndex(unsigned) {
    NoSubframes();
}

void Model::Animate(Animation*, float, std::int32_t) {}

// The cast gives null for a null pointer and for a state animation that is not an Animation; both
// are ignored. Constness is cast away because the virtual form takes a mutable pointer.
void Model::Animate(const StateAnimation* animation, float phase, std::int32_t passThrough) {
    if (const auto* own = dynamic_cast<const Animation*>(animation))
        Animate(const_cast<Animation*>(own), phase, passThrough);
}

Model* Model::AcquireCharacterModel() {
    Model* model = inUse ? Instance() : this;
    // Loading comes before the RenderInfo is constructed, as that receives the model.
    model->Demand();
    model->renderInfo = std::make_unique<RenderInfo>(model);
    model->inUse = 1;
    model->visible = 1;
    return model;
}

// The order matters: the model leaves the scene while its frame exists, and renderInfo and inUse
// are cleared because the destructor rejects either. The deletion comes last, and a caller must
// not use the pointer to an instance afterwards.
void Model::FreeCharacterModel() {
    if (!frame) FatalError("Free character model not loaded");
    SetInScene(false);
    if (!renderInfo) FatalError("no renderInfo found in FreeCharacterModel");
    renderInfo.reset();
    inUse = 0;
    if (IsInstance()) delete this;
}

void Model::DemandFrame() {
    if (frame) return;
    Demand();
    if (!frame) FatalError("demand model failed");
}

platform::Frame* Model::GetFrame() {
    DemandFrame();
    return frame.get();
}

void Model::CreateFrame() {
    if (frame) FatalError("model frame already exists");
    frame = platform::Frame::Create(nullptr);
    if (!frame) FatalError("can't create model frame");
}

void Model::DeleteFrame() {
    if (!frame) FatalError("no frame to delete");
    // Destroying the frame takes it out of the scene frame.
    frame.reset();
    // Without this reset SetInScene(true) would take a newly created frame for one already in the
    // scene and not add it.
    inScene = 0;
}

bool Model::SetVisible(bool on) {
    const bool previous = visible != 0;
    visible = on;
    return previous;
}

bool Model::SetAlwaysOnscreen(bool on) {
    const bool previous = alwaysOnscreen != 0;
    alwaysOnscreen = on;
    return previous;
}

// Acts only on a change, so repeated calls neither add nor delete the child twice. Removal uses
// the scene frame current at that moment, which must still be the one the model was added to.
void Model::SetInScene(bool in) {
    if (in && !inScene) {
        CurrentSceneFrame()->AddChild(GetFrame());
        inScene = 1;
    } else if (!in && inScene) {
        CurrentSceneFrame()->DeleteChild(GetFrame());
        inScene = 0;
    }
}

int Model::SetModelSortMode(int mode) {
    platform::Frame* own = GetFrame();
    const int previous = own->SortMode();
    if (!own->SetSortMode(mode)) FatalError("SetModelSortMode failed");
    return previous;
}

int Model::SetModelZBufferMode(int mode) {
    platform::Frame* own = GetFrame();
    const int previous = own->ZBufferMode();
    if (!own->SetZBufferMode(mode)) FatalError("SetModelZBufferMode failed");
    return previous;
}

RenderInfo& Model::GetRenderInfo() {
    if (!renderInfo) FatalError("RenderInfo requested but not available");
    return *renderInfo;
}

// Must run before CountInstanceRender. The first instance seen in a new frame clears the shared
// count and the others find the number already equal: three instances in frame 7 reset once and
// count to 3.
void Model::BeginRenderFrame(std::int32_t frameNumber) {
    if (frameNumber != baseModel->renderFrameNumber) {
        baseModel->renderCount = 0;
        baseModel->renderFrameNumber = frameNumber;
    }
}

void Model::CountInstanceRender() {
    ++baseModel->renderCount;
}

unsigned Model::RenderCount() const {
    return baseModel->renderCount;
}

const char* RMErrorText(std::int32_t code) {
    static constexpr const char* TEXTS[] = {
        "Object expected in argument.",
        "Bad argument type passed.",
        "Out of memory",
        "Face already used in a mesh.",
        "Object not found in specified place.",
        "Unimplemented.",
        "File cannot be opened.",
        "Data file is corrupt.",
        "Device is not compatible with renderer.",
        "Bad argument value passed.",
        "Bad DLL major version.",
        "Bad DLL minor version.",
        "Unable to carry out procedure.",
    };
    const std::uint32_t first = 0x8876030D;
    // Unsigned subtraction lets one comparison reject codes on both sides, as a code below the
    // first wraps to a huge offset. 0x88760316 gives offset 9, "Bad argument value passed."
    const std::uint32_t offset = static_cast<std::uint32_t>(code) - first;
    return offset < std::size(TEXTS) ? TEXTS[offset] : "Unknown error.";
}
