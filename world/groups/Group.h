#pragma once
// A group of game classes: the class Self joins it by deriving from Group<Self, Parent>, where
// Parent is the BASE kind of a top-level group or the parent group of a subgroup. Building a
// member builds the parent's part first, then sets the group's bit and appends the member to
// the group's list of the current scene; so a member of a subgroup is in the list of every group
// of its chain, parent first. Destruction leaves the lists in the reverse order.
//
// Groups are abstract: their constructors are for their members and subgroups only.
#include "world/things/ClassMember.h"

template <class Self, class Parent>
class Group : public ClassMember<Self, Parent> {
protected:
    Group() { this->AddMetaClass(Self::ClassId()); }
};
