#include "characters/HouseCharacters.h"

#include "characters/Mom.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"

void RegisterHouseCharacterClasses() {
    static const bool registered = [] {
        RegisterGroups();
        DAD_CLASS_ID.Register("Dad", ITEM);
        VOZIRIZA_CLASS_ID.Register("Voziriza", ITEM);
        MOM_CLASS_ID.Register("Mom", ITEM);
        RegisterRoriroClass();
        RegisterVezivoClass();
        // The Director calls Mom into the kitchen.
        TheHouseCalls().newMom = [](const Position& where, const Orientation& facing) -> Thing* {
            return new Mom(where, facing);
        };
        return true;
    }();
    (void)registered;
}
