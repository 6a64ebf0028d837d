/*
 * Ties a drawn thing's lifetime to its place in the VisibleThing list and to the one model it
 * holds. The constructor joins the list without a model; a kind then declares one, may switch it,
 * and places it. After that the forwards reach it through BaseModel, which stops with the thing's
 * name when none is held.
 */
#include "world/things/VisibleThing.h"

#include "framework/core/FatalError.h"
#include "framework/states/CharacterStates.h"
#include "render/models/Model.h"

VisibleThing::InstanceList& VisibleThing::Instances() {
    // Built on the first call, so the list exists before the first thing joins it.
    static InstanceList list(VISIBLE_THING_CLASS_ID);
    return list;
}

VisibleThing::VisibleThing() {
    Instances().Join(this);
}

VisibleThing::~VisibleThing() {
    // Null when the thing dies without ever having declared a model.
    if (baseModel) {
        baseModel->FreeCharacterModel();
        baseModel = nullptr;
    }
    Instances().Leave(this);
}

void VisibleThing::UseBaseModel(Model& model) {
    if (baseModel) Fatal("two base models have been specified in: ", *this);
    baseModel = model.AcquireCharacterModel();
}

void VisibleThing::SwitchBaseModel(Model& model) {
    if (!baseModel) Fatal("SwitchBaseModel has no existing base model: ", *this);
    // From here until the next assignment baseModel still points at the model given back, so
    // nothing may use it in between.
    baseModel->FreeCharacterModel();
    baseModel = model.AcquireCharacterModel();
}

Model& VisibleThing::BaseModel() const {
    if (!baseModel) Fatal("model access before UseBaseModel(): ", *this);
    return *baseModel;
}

void VisibleThing::PlaceBaseModel(const Position& where, const Orientation& facing) {
    if (!baseModel) Fatal("base model not declared before placing character: ", *this);
    baseModel->PlaceModel(where, facing);
}

// The qualified call skips virtual dispatch; a virtual one would land in the kind's override,
// which leads back here without end.
void VisibleThing::SwitchAndPlaceBaseModel(Model& model) {
    // The mix-in's own step: the kinds override SwitchBaseModel with this function.
    VisibleThing::SwitchBaseModel(model);
    // Places the acquired model, which may be an instance rather than the argument.
    baseModel->PlaceModel(position, orientation);
}

// RenderScene asks for this after the draw handler has run, so a model switched there is the one
// drawn.
platform::Frame* VisibleThing::GetModelFrame() {
    return BaseModel().GetFrame();
}

int VisibleThing::SetModelSortMode(int mode) {
    return BaseModel().SetModelSortMode(mode);
}

int VisibleThing::SetModelZBufferMode(int mode) {
    return BaseModel().SetModelZBufferMode(mode);
}

// CullVisibleThing tests IsVisible first, so a hidden model stays out of the scene even with this
// on.
bool VisibleThing::SetAlwaysOnscreen(bool on) {
    return BaseModel().SetAlwaysOnscreen(on);
}

bool VisibleThing::SetVisible(bool on) {
    return BaseModel().SetVisible(on);
}

bool VisibleThing::SetVisual(unsigned index, bool show) {
    return BaseModel().SetVisual(index, show);
}

void VisibleThing::SelectVisual(unsigned index) {
    BaseModel().SelectVisual(index);
}

bool VisibleThing::SetSubframeVisibility(unsigned subframe, bool visible) {
    return BaseModel().SetSubframeVisibility(subframe, visible);
}

bool VisibleThing::SetSubframeVisibilityAnimated(unsigned subframe, bool on) {
    return BaseModel().SetSubframeVisibilityAnimated(subframe, on);
}

bool VisibleThing::SetSubframeMeshAnimated(unsigned subframe, bool on) {
    return BaseModel().SetSubframeMeshAnimated(subframe, on);
}

void VisibleThing::SelectSubvisual(unsigned subframe, unsigned mesh) {
    BaseModel().SelectSubvisual(subframe, mesh);
}

// The render path's form, which poses the thing's own base model. It lives here because the
// states sit below the models.
void CharacterStates::Animate(VisibleThing& thing, std::uint32_t flags) {
    Animate(thing, flags, thing.BaseModel());
}
