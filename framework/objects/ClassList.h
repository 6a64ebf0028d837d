#pragma once
// The instances of one class: one intrusive list per scene index, and up to three nested scan
// cursors. Scans walk the current scene's list in creation order and stay correct while objects
// are created and deleted inside them: a new object is visited by every open scan that has
// already reached the end, and a deleted one moves every cursor on it to its successor.
// Scans of one class nest strictly (last opened, first closed). Main thread only.
#include "framework/core/DoubleList.h"
#include "framework/core/FatalError.h"
#include "framework/objects/ClassID.h"
#include "framework/objects/Scene.h"

#include <cstdint>

inline constexpr int MAXIMUM_NESTED_SCANS = 3;

template <class T, DoubleLink<T> T::*Link>
class ClassList {
public:
    using List = DoubleList<T, Link>;

    explicit ClassList(const ClassID& id) : id(id) {}
    ClassList(const ClassList&) = delete;
    ClassList& operator=(const ClassList&) = delete;

    // Run by the class's constructor: the new object joins the current scene's list.
    void Join(T* object) {
        for (int level = 0; level < depth; ++level)
            if (!cursors[level]) cursors[level] = object;
        lists[CurrentSceneIndex()].Append(object);
        ++changes;
    }

    // Run by the class's destructor, while the object's scene is current.
    void Leave(T* object) {
        for (int level = 0; level < depth; ++level)
            if (cursors[level] == object) cursors[level] = List::Next(object);
        lists[CurrentSceneIndex()].Remove(object);
        ++changes;
    }

    void BeginScan() {
        if (depth >= MAXIMUM_NESTED_SCANS) Fatal("maximum nested scans exceeded for class: ", id);
        cursors[depth++] = lists[CurrentSceneIndex()].Head();
    }

    // A scan that starts with the object's successor; the object is in the current scene's list.
    void BeginScanAfter(T* object) {
        BeginScan();
        cursors[depth - 1] = List::Next(object);
    }

    // The next object of the innermost scan, or null at its end. Fatal with no scan open.
    T* NextScan() {
        if (depth == 0) FatalError("bad NextScan scan count");
        T*& cursor = cursors[depth - 1];
        T* object = cursor;
        if (object) cursor = List::Next(object);
        return object;
    }

    // Where the innermost scan stands: what NextScan gives next. Null with no scan open.
    T* ScanCursor() const { return depth > 0 ? cursors[depth - 1] : nullptr; }

    // Moves the innermost scan past the object, as NextScan giving it would; the object is in the
    // current scene's list. For a caller that walks a copy of the list and takes up the scan
    // only where it runs code that may create or delete objects.
    void ScanPast(T* object) {
        if (depth == 0) FatalError("bad NextScan scan count");
        cursors[depth - 1] = List::Next(object);
    }

    void EndScan() {
        if (depth == 0) FatalError("bad EndScan scan count");
        cursors[--depth] = nullptr;
    }

    int ScanDepth() const { return depth; }
    // Counts every join and leave: while it stands still, every list holds the same objects in
    // the same order.
    std::uint64_t Changes() const { return changes; }

    // 0 when there is no current scene.
    int CountInScene() const {
        Scene* scene = Scene::Current();
        return scene ? lists[scene->Index()].Count() : 0;
    }

    T* HeadInScene() const { return lists[CurrentSceneIndex()].Head(); }
    T* TailIn(int sceneIndex) const { return lists[sceneIndex].Tail(); }
    static T* Next(const T* object) { return List::Next(object); }

    const ClassID& Id() const { return id; }

private:
    const ClassID& id;
    List lists[MAXIMUM_SCENES];
    T* cursors[MAXIMUM_NESTED_SCANS] = {};
    std::int32_t depth = 0;
    std::uint64_t changes = 0;
};
