#include "world/groups/CharacterClasses.h"

Thing* NewestTolvek() {
    if (!Scene::Current()) return nullptr;
    Thing* newest = nullptr;
    for (auto* member = AllHeroes::Instances().HeadInScene(); member;
         member = AllHeroes::InstanceList::Next(member)) {
        Thing* hero = AllHeroes::Of(member);
        if (hero->ItemClass() == TOLVEK_CLASS_ID) newest = hero;
    }
    return newest;
}
