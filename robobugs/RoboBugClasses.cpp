#include "robobugs/RoboBugClasses.h"

#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"

void RegisterRoboBugClasses() {
    static const bool registered = [] {
        RegisterGroups();
        TRANSPORT_GRUB_CLASS_ID.Register("TransportGrub", ITEM);
        ZAPPER_CLASS_ID.Register("Zapper", ITEM);
        return true;
    }();
    (void)registered;
}
