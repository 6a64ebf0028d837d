/*
 * Gives tests two kinds of object that enter a per-class instance list when built and leave it
 * when destroyed. RegisterTestClasses fills in the IDs that the constructors pass on, so it has to
 * run before the first Beetle or Pebble is made.
 */
#pragma once
// Small game classes for the framework tests: a character class (Beetle, with a kind and a
// group) and a plain thing (Pebble). Registered once per process.
#include "framework/objects/ClassList.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "framework/objects/Thing.h"
#include "framework/states/CharacterStates.h"

#include <functional>

inline constinit ClassID CRITTER_ID;  // BASE
inline constinit ClassID CRAWLERS_ID; // META
inline constinit ClassID BEETLE_ID;   // ITEM
inline constinit ClassID PEBBLE_ID;   // ICON

inline void RegisterTestClasses() {
    // The lambda runs only while this static is initialised, so repeated calls from several
    // fixtures register each ID once.
    static const bool registered = [] {
        InitializeClassIDs();
        CRITTER_ID.Register("Critter", BASE);
        CRAWLERS_ID.Register("Crawlers", META);
        BEETLE_ID.Register("Beetle", ITEM);
        PEBBLE_ID.Register("Pebble", ICON);
        return true;
    }();
    (void)registered;
}

class Beetle : public virtual Thing {
public:
    static const ClassID& ClassId() { return BEETLE_ID; }
    DoubleLink<Beetle> beetleLink;
    using InstanceList = ClassList<Beetle, &Beetle::beetleLink>;
    // The list is a local static, built on the first call and shared by every Beetle after that.
    static InstanceList& Instances() {
        static InstanceList list(BEETLE_ID);
        return list;
    }

    explicit Beetle(std::uint32_t handlerFlags = 0x2) {
        SetBaseClass(CRITTER_ID);
        AddMetaClass(CRAWLERS_ID);
        SetItemClass(BEETLE_ID, handlerFlags);
        Instances().Join(this);
        EndConstruction();
    }
    ~Beetle() override {
        // Runs before Leave, so the hook still sees this beetle in Instances(); an empty hook is
        // skipped.
        if (onDelete) onDelete();
        Instances().Leave(this);
    }

    std::function<void()> onDelete;
};

class Pebble : public virtual Thing {
public:
    static const ClassID& ClassId() { return PEBBLE_ID; }
    DoubleLink<Pebble> pebbleLink;
    using InstanceList = ClassList<Pebble, &Pebble::pebbleLink>;
    static InstanceList& Instances() {
        static InstanceList list(PEBBLE_ID);
        return list;
    }

    Pebble() {
        // Unlike Beetle, sets an icon class alone, with no base, meta class or handler flags.
        SetIconClass(PEBBLE_ID);
        Instances().Join(this);
        EndConstruction();
    }
    ~Pebble() override { Instances().Leave(this); }
};
