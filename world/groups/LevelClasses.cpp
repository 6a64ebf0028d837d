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
