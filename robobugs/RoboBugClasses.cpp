/*
 * Runs the registrations inside the initialiser of a function-local static, so a second call finds
 * the flag set and registers nothing again.
 */
#include "robobugs/RoboBugClasses.h"

#include "robobugs/Zap.h"

#include "world/groups/CharacterClasses.h"
#include "world/groups/GroupClassIDs.h"

void RegisterRoboBugClasses() {
    static const bool registered = [] {
        RegisterGroups();
        TRANSPORT_GRUB_CLASS_ID.Register("TransportGrub", ITEM);
        ZAPPER_CLASS_ID.Register("Zapper", ITEM);
        ZAP_CLASS_ID.Register("Zap", ITEM);
        RegisterRoriroClass();
        return true;
    }();
    (void)registered;
}
