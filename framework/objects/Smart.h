#pragma once
// A handle to a game object that knows when the object is gone. It records the object's serial;
// serials are never reused, and validity is looked up among the live things by serial, so a
// handle never becomes valid again, nor reads freed memory, once its object is deleted (even when
// a new object takes the same address). Every use of an invalid handle is fatal and names the
// class; testing a handle (IsValid, comparing with 0 or with a handle of any class) never is.
// Handles are plain values.
//
// T is Thing or a class of the tree with a static ClassId().
#include "framework/core/FatalError.h"
#include "framework/objects/Thing.h"

#include <cstdint>
#include <type_traits>

template <class T>
class Smart {
public:
    Smart() = default;
    Smart(T* object) { Set(object); }

    // Conversion from a handle of another class: fatal when the source is stale or its object is
    // not a T.
    template <class U>
    requires(!std::is_same_v<U, T>) Smart(const Smart<U>& other)
        : thing(other.thing), object(other.object), serial(other.serial) {
        if (!thing) return;
        if (!IsValid())
            FatalError3("Attempt to use or convert deleted object to Smart<", Name(), ">");
        if (!thing->IsA(T::ClassId())) Fatal("Attempt to convert from, to: ", *thing, ' ', Name());
    }

    Smart& operator=(Thing* target) {
        Set(target);
        return *this;
    }

    bool IsValid() const { return thing && Thing::FindLive(serial) == thing; }

    // Null for a null handle; fatal for a stale one.
    T* Get() const {
        if (!thing) return nullptr;
        if (!IsValid()) FatalError3("Attempt to convert deleted Smart<", Name(), ">");
        if constexpr (std::is_same_v<T, Thing>)
            return thing;
        else
            return dynamic_cast<T*>(thing);
    }

    T* operator->() const { return Dereference(); }
    T& operator*() const { return *Dereference(); }

    // The part of the object the identifier's level names: the Thing part, a mix-in part (null
    // when the object has none), or the complete object. Fatal for a null or stale handle, which
    // has no object to ask.
    void* Convert(ClassID id) const {
        if (!thing) FatalError3("Attempt to dereference NULL Smart<", Name(), ">");
        if (!IsValid()) FatalError3("Attempt to convert deleted Smart<", Name(), ">");
        switch (id.Level()) {
        case THING:
            return thing;
        case MULTI:
            if (id == MOVING_THING_CLASS_ID) return thing->AsMovingThing();
            if (id == VISIBLE_THING_CLASS_ID) return thing->AsVisibleThing();
            if (id == PHYSICAL_THING_CLASS_ID) return thing->AsPhysicalThing();
            Fatal("bad Multi level in classID: ", id);
        case BASE:
        case META:
        case ITEM:
        case ICON:
            return object;
        default:
            Fatal("bad class level in id ", id);
        }
    }

    Thing* ThingPart() const { return thing; }
    const void* Object() const { return object; }
    std::int32_t Serial() const { return serial; }

    // Only the literal 0 may be compared with: equal when the handle names no object.
    friend bool operator==(const Smart& handle, int zero) {
        if (zero != 0) FatalError("comparison between Smart pointer and non-NULL integer");
        return handle.object == nullptr;
    }

private:
    template <class U>
    friend class Smart;

    static const char* Name() { return T::ClassId().Name(); }

    void Set(Thing* target) {
        thing = target;
        object = target ? target->MostDerived() : nullptr;
        serial = target ? target->Serial() : -1;
    }

    T* Dereference() const {
        if (!thing) FatalError3("Attempt to dereference NULL Smart<", Name(), ">");
        return Get();
    }

    Thing* thing = nullptr;
    void* object = nullptr;
    std::int32_t serial = -1;
};

// Same object and same serial, whatever the classes of the two handles: a stale handle never
// equals one to a newer object that took the freed address. Comparing converts nothing, so it is
// never fatal.
template <class T, class U>
bool operator==(const Smart<T>& a, const Smart<U>& b) {
    return a.Object() == b.Object() && a.Serial() == b.Serial();
}

// The one instance of T in the current scene; fatal when there are none or several.
template <class T>
T* FindThe() {
    auto& instances = T::Instances();
    if (instances.CountInScene() != 1)
        ReportFindTheFailure("FindThe found 0 or more than 1 of:", T::ClassId());
    // The list may be a class member's, whose entries are the class's own base part.
    return Smart<T>(static_cast<T*>(instances.HeadInScene())).Get();
}
