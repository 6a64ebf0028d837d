/*
 * Finds the current scene's level objects through their class lists, taking the newest member or
 * scanning for an unguarded one, and holds the shared table of level calls.
 */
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
    auto& traps = MouseTrapMember::Instances();
    traps.BeginScan();
    MouseTrapMember* free = nullptr;
    while (auto* member = traps.NextScan()) {
        MouseTrapMember* trap = MouseTrapMember::Of(member);
        if (!trap->guard.IsValid()) {
            free = trap;
            break;
        }
    }
    // The break also lands here, so a scan that stops early is still closed.
    traps.EndScan();
    return free;
}

MatchboxMember* NewestMatchbox() {
    if (!Scene::Current()) return nullptr;
    auto* member = MatchboxMember::Instances().TailIn(CurrentSceneIndex());
    return member ? MatchboxMember::Of(member) : nullptr;
}
