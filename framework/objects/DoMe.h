#pragma once
// An entry of the doable list: a thing a player can act on (eat, press, use) and the area,
// relative to the thing's position, from which it can be done. The thing's class owns its entry
// and deletes it when the thing dies; the entry only names the thing through a handle, so an
// entry outliving its thing is skipped rather than read.
#include "framework/core/DoubleLink.h"
#include "framework/core/DoubleList.h"
#include "framework/objects/DoableArea.h"
#include "framework/objects/Smart.h"
#include "framework/objects/VolumeArea.h"

#include <memory>

class Direction;

class DoMe {
public:
    DoubleLink<DoMe> link;
    using List = DoubleList<DoMe, &DoMe::link>;

    // Keeps its own copy of the volume; fatal "Null Thing pointer passed to DoMe constructor" for a
    // null thing. Joins the end of the doable list.
    template <class V>
    DoMe(const V& area, Thing* thing) : DoMe(thing) {
        Adopt(std::make_unique<VolumeArea<V>>(area));
    }
    DoMe(const DoMe&) = delete;
    DoMe& operator=(const DoMe&) = delete;
    // Leaves the doable list.
    ~DoMe();

    const DoableArea& Area() const { return *area; }
    const Smart<Thing>& Doable() const { return thing; }

    // Every entry, oldest first. Process-wide; it must be empty when the program ends.
    static List& Entries();

private:
    explicit DoMe(Thing* thing);
    // Takes the area copy and joins the end of the list.
    void Adopt(std::unique_ptr<DoableArea> copy);

    std::unique_ptr<DoableArea> area;
    Smart<Thing> thing;
};

// The live doable thing whose area holds the point and whose area centre lies closest to the
// direction, within maxAngle radians (0..pi, else fatal "bad angle in FindDoable"); ties keep the
// older entry. Null when there is none.
Thing* FindDoable(const Position& point, const Direction& direction, float maxAngle);
