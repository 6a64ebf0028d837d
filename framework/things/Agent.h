#pragma once
// The kind of a thing with no body: neither model nor proxy. Its Thing is a plain base, the start
// of the object, and placing it only records where it is.
#include "framework/objects/Thing.h"
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"

class Agent : public ClassMember<Agent, Thing> {
public:
    static const ClassID& ClassId() { return AGENT_CLASS_ID; }

    void UseBaseProxy(Proxy& proxy) override;
    void UseBaseModel(Model& model) override;
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void SwitchBaseProxy(Proxy& proxy) override;
    void SwitchBaseModel(Model& model) override;
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override;

protected:
    Agent() { SetBaseClass(AGENT_CLASS_ID); }
};
