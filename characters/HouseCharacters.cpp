/*
 * Names the house characters' classes and builds a Mom behind a plain Thing pointer.
 */
#include "characters/HouseCharacters.h"

#include "characters/Mom.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"

void RegisterHouseCharacterClasses() {
    // A local static's initialiser runs on the first call alone, so repeated calls register
    // nothing twice.
    static const bool registered = [] {
        RegisterGroups();
        DAD_CLASS_ID.Register("Dad", ITEM);
        VOZIRIZA_CLASS_ID.Register("Voziriza", ITEM);
        MOM_CLASS_ID.Register("Mom", ITEM);
        RegisterRoriroClass();
        RegisterVezivoClass();
        return true;
    }();
    (void)registered;
}

Thing* NewMom(const Position& where, const Orientation& facing) {
    return new Mom(where, facing);
}
