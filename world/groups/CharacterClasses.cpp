/*
 * Finds the newest member of a character class in the current scene and registers some of those
 * classes. Most lookups take the tail of a class's own list, as members are appended when built;
 * the hero is sought through the list of all heroes. Each registration hangs on a function-local
 * static, so several start-up steps can call it in any order and only the first call registers.
 */
#include "world/groups/CharacterClasses.h"

Thing* NewestTolvek() {
    if (!Scene::Current()) return nullptr;
    Thing* newest = nullptr;
    // Walks to the end and lets the last match win: for Tolvek, Tolvek, other hero, it returns the
    // second, which the tail alone would miss.
    for (auto* member = AllHeroes::Instances().HeadInScene(); member;
         member = AllHeroes::InstanceList::Next(member)) {
        Thing* hero = AllHeroes::Of(member);
        if (hero->ItemClass() == TOLVEK_CLASS_ID) newest = hero;
    }
    return newest;
}

void RegisterDavurClass() {
    static const bool registered = [] {
        DAVUR_CLASS_ID.Register("Davur", ITEM);
        return true;
    }();
    (void)registered;
}

DavurMember* NewestDavur() {
    auto* member = DavurMember::Instances().TailIn(CurrentSceneIndex());
    return member ? DavurMember::Of(member) : nullptr;
}

void RegisterVudadeClass() {
    static const bool registered = [] {
        VUDADE_CLASS_ID.Register("Vudade", ITEM);
        return true;
    }();
    (void)registered;
}

VudadeMember* NewestVudade() {
    auto* member = VudadeMember::Instances().TailIn(CurrentSceneIndex());
    return member ? VudadeMember::Of(member) : nullptr;
}

VozirizaMember* NewestVoziriza() {
    // Without a current scene there is no list to look in, so the answer is null.
    if (!Scene::Current()) return nullptr;
    auto* member = VozirizaMember::Instances().TailIn(CurrentSceneIndex());
    return member ? VozirizaMember::Of(member) : nullptr;
}

void RegisterRoriroClass() {
    static const bool registered = [] {
        RORIRO_CLASS_ID.Register("Roriro", ITEM);
        return true;
    }();
    (void)registered;
}

RoriroMember* NewestRoriro() {
    if (!Scene::Current()) return nullptr;
    auto* member = RoriroMember::Instances().TailIn(CurrentSceneIndex());
    return member ? RoriroMember::Of(member) : nullptr;
}

void RegisterVezivoClass() {
    static const bool registered = [] {
        VEZIVO_CLASS_ID.Register("Vezivo", ITEM);
        return true;
    }();
    (void)registered;
}

HouseCalls& TheHouseCalls() {
    // One table for the process; its slots start null, so callers must test a slot before calling
    // it.
    static HouseCalls calls;
    return calls;
}
