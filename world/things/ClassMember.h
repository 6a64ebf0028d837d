#pragma once
// The part of a BASE kind or a group that keeps its members in the class's own per-scene list:
// the link, the class list (named by Self::ClassId()) and joining and leaving it. Self is the
// class itself, which derives from ClassMember<Self, Parents...>; the parents are built first.
//
// Scans of the list give ClassMember pointers; Of turns one into the class.
#include "framework/objects/ClassList.h"

#include <utility>

template <class Self, class... Parents>
class ClassMember : public Parents... {
public:
    DoubleLink<ClassMember> memberLink;
    using InstanceList = ClassList<ClassMember, &ClassMember::memberLink>;

    static InstanceList& Instances() {
        static InstanceList list(Self::ClassId());
        return list;
    }
    static Self* Of(ClassMember* member) { return static_cast<Self*>(member); }

protected:
    template <class... Args>
    explicit ClassMember(Args&&... args) : Parents(std::forward<Args>(args)...)... {
        Instances().Join(this);
    }
    ~ClassMember() override { Instances().Leave(this); }
};
