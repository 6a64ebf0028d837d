#include "level/LevelClasses.h"

#include "world/groups/GroupClassIDs.h"
#include "world/groups/LevelClasses.h"

void RegisterLevelClasses() {
    static const bool registered = [] {
        RegisterGroups();
        DIRECTOR_CLASS_ID.Register("Director", ITEM);
        MATCH_CLASS_ID.Register("Match", ITEM);
        FLAME_ZONE_CLASS_ID.Register("FlameZone", ITEM);
        NID_DOOR_ZONE_CLASS_ID.Register("NidDoorZone", ITEM);
        STINKULATOR_CLASS_ID.Register("Stinkulator", ITEM);
        MOUSE_TRAP_CLASS_ID.Register("MouseTrap", ITEM);
        NID_DOOR_CLASS_ID.Register("NidDoor", ITEM);
        TRANSPORT_GRUB_DAD_ZONE_CLASS_ID.Register("TransportGrubDadZone", ITEM);
        ROBO_DOOR_CLASS_ID.Register("RoboDoor", ITEM);
        MATCHBOX_CLASS_ID.Register("Matchbox", ITEM);
        return true;
    }();
    (void)registered;
}
