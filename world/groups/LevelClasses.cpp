#include "world/groups/LevelClasses.h"

Thing* NewestDirector() {
    return DirectorMember::Instances().TailIn(CurrentSceneIndex());
}

LevelCalls& TheLevelCalls() {
    static LevelCalls calls;
    return calls;
}
