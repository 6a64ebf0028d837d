#include "world/groups/LevelClasses.h"

Thing* NewestDirector() {
    return DirectorMember::Instances().TailIn(CurrentSceneIndex());
}

Thing* NewestNidDoor() {
    return NidDoorMember::Instances().TailIn(CurrentSceneIndex());
}

LevelCalls& TheLevelCalls() {
    static LevelCalls calls;
    return calls;
}

MouseTrapMember* FindFreeMouseTrap() {
    if (!Scene::Current()) return nullptr;
    for (auto* member = MouseTrapMember::Instances().HeadInScene(); member;
         member = MouseTrapMember::InstanceList::Next(member)) {
        MouseTrapMember* trap = MouseTrapMember::Of(member);
        if (!trap->guard.IsValid()) return trap;
    }
    return nullptr;
}

MatchboxMember* NewestMatchbox() {
    auto* member = MatchboxMember::Instances().TailIn(CurrentSceneIndex());
    return member ? MatchboxMember::Of(member) : nullptr;
}
