#pragma once
// What every BASE kind does, fixed by its make-up: which of the mix-ins VisibleThing (a base
// model) and PhysicalThing (a base proxy) it is built from. A kind accepts exactly the
// declaration, switch and placement operations that fit its make-up and stops the program on
// the others, with its plural name in the message: a kind with both parts asks for the missing
// one, a kind without a part says it does not require it. Switching places the new part where
// the thing stands; placing places every part the kind has, each of which must be declared.
//
// Self is the kind, which names itself in PLURAL; Parts are its mix-ins in construction order
// (Thing alone for a kind with none, which then has a plain Thing as its base).
#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"
#include "render/models/Model.h"
#include "world/things/ClassMember.h"
#include "world/things/KindClassIDs.h"
#include "world/things/MovingThing.h"
#include "world/things/PhysicalThing.h"
#include "world/things/VisibleThing.h"

#include <type_traits>

template <class Self, class... Parts>
class BaseKind : public ClassMember<Self, Parts...> {
    static constexpr bool VISIBLE = (std::is_same_v<Parts, VisibleThing> || ...);
    static constexpr bool PHYSICAL = (std::is_same_v<Parts, PhysicalThing> || ...);

public:
    void UseBaseProxy(Proxy& proxy) override {
        if constexpr (PHYSICAL && !VISIBLE)
            this->SetBaseProxy(proxy);
        else if constexpr (PHYSICAL)
            Refuse(" must also specify base model");
        else
            Refuse(" do not require a base proxy");
    }
    void UseBaseModel(Model& model) override {
        if constexpr (VISIBLE && !PHYSICAL)
            this->VisibleThing::UseBaseModel(model);
        else if constexpr (VISIBLE)
            Refuse(" must also specify base proxy");
        else
            Refuse(" do not require a base model");
    }
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override {
        if constexpr (VISIBLE && PHYSICAL) {
            this->VisibleThing::UseBaseModel(model);
            this->SetBaseProxy(proxy);
        } else {
            RefuseBoth();
        }
    }
    void SwitchBaseProxy(Proxy& proxy) override {
        if constexpr (PHYSICAL)
            this->SwitchAndPlaceBaseProxy(proxy);
        else
            Refuse(" do not require a base proxy");
    }
    void SwitchBaseModel(Model& model) override {
        if constexpr (VISIBLE)
            this->SwitchAndPlaceBaseModel(model);
        else
            Refuse(" do not require a base model");
    }
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override {
        if constexpr (VISIBLE && PHYSICAL) {
            this->SwitchAndPlaceBaseModel(model);
            this->SwitchAndPlaceBaseProxy(proxy);
        } else {
            RefuseBoth();
        }
    }
    void Place(const Position& where, const Orientation& facing) override {
        this->Thing::Place(where, facing);
        if constexpr (VISIBLE) this->PlaceBaseModel(where, facing);
        if constexpr (PHYSICAL) this->PlaceBaseProxy(where, facing);
    }

protected:
    BaseKind() { this->SetBaseClass(Self::ClassId()); }

    // The motion step of a moving kind: the model, then the proxy, as far as the kind has them.
    void MoveParts(const Position& where, const Orientation& facing, const Vector& velocity,
                   const Vector& spin) {
        if constexpr (VISIBLE) this->BaseModel().MoveModel(where, facing, velocity, spin);
        if constexpr (PHYSICAL) this->BaseProxy().Move(where, facing, velocity, spin);
    }

private:
    [[noreturn]] static void Refuse(const char* what) { Fatal(Self::PLURAL, what); }
    // Both parts asked of a kind that lacks one or both: it names what it lacks.
    [[noreturn]] static void RefuseBoth() {
        if constexpr (VISIBLE)
            Refuse(" do not require a base proxy");
        else if constexpr (PHYSICAL)
            Refuse(" do not require a base model");
        else
            Refuse(" do not require a base model or proxy");
    }
};
