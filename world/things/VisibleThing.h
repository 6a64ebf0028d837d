#pragma once
// The mix-in of a thing that is drawn: it holds the thing's base model and keeps the thing in the
// scene's VisibleThing list, which the render pass walks. The model held is the acquisition of
// the declared one (the model itself, or an instance when another thing shows it already), and
// is given back when the thing dies. Every use of the model goes through the guarded forwards
// below, so a thing without one is reported by name instead of failing inside the renderer.
//
// UseBaseModel and SwitchBaseModel here are the mix-in's own steps, which place nothing; the
// kinds decide which of them a thing may use and place the model.
#include "framework/objects/ClassList.h"
#include "framework/objects/Thing.h"
#include "platform/rm/Frame.h"

class Model;

class VisibleThing : public virtual Thing {
public:
    static const ClassID& ClassId() { return VISIBLE_THING_CLASS_ID; }
    DoubleLink<VisibleThing> visibleLink;
    using InstanceList = ClassList<VisibleThing, &VisibleThing::visibleLink>;
    static InstanceList& Instances();

    VisibleThing* IsVisibleThing() override { return this; }
    VisibleThing* AsVisibleThing() override { return this; }

    // Once; fatal when a base model is held already.
    void UseBaseModel(Model& model) override;
    // Fatal when none is held; the old one is given back first.
    void SwitchBaseModel(Model& model) override;
    // Fatal when none is held.
    Model& BaseModel() const;
    bool HasBaseModel() const { return baseModel != nullptr; }

    // The model's own operations; each returns what the model returns.
    platform::Frame* GetModelFrame();
    int SetModelSortMode(int mode);
    int SetModelZBufferMode(int mode);
    bool SetAlwaysOnscreen(bool on);
    bool SetVisible(bool on);
    bool SetVisual(unsigned index, bool show);
    void SelectVisual(unsigned index);
    bool SetSubframeVisibility(unsigned subframe, bool visible);
    bool SetSubframeVisibilityAnimated(unsigned subframe, bool on);
    bool SetSubframeMeshAnimated(unsigned subframe, bool on);
    void SelectSubvisual(unsigned subframe, unsigned mesh);

protected:
    VisibleThing();
    ~VisibleThing() override;

    // Fatal "base model not declared before placing character:" without one.
    void PlaceBaseModel(const Position& where, const Orientation& facing);
    // Switches and places the new model where the thing stands.
    void SwitchAndPlaceBaseModel(Model& model);

private:
    Model* baseModel = nullptr;
};
