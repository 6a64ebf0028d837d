#pragma once
// The kind of a thing that is drawn and does nothing else: a base model only.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/VisibleThing.h"

class Mirage : public ClassMember<Mirage, VisibleThing> {
public:
    static const ClassID& ClassId() { return MIRAGE_CLASS_ID; }

    void UseBaseProxy(Proxy& proxy) override;
    void UseBaseModel(Model& model) override;
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void SwitchBaseProxy(Proxy& proxy) override;
    void SwitchBaseModel(Model& model) override;
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void Place(const Position& where, const Orientation& facing) override;

protected:
    Mirage() { SetBaseClass(MIRAGE_CLASS_ID); }
};
