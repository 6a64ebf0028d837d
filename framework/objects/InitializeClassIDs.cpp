/*
 * Registers the built-in classes; reordering the MULTI lines would change their indices, and a
 * second call is fatal because THING holds one class.
 */
#include "framework/objects/InitializeClassIDs.h"

void InitializeClassIDs() {
    THING_CLASS_ID.Register("Thing", THING);
    MOVING_THING_CLASS_ID.Register("MovingThing", MULTI);
    VISIBLE_THING_CLASS_ID.Register("VisibleThing", MULTI);
    PHYSICAL_THING_CLASS_ID.Register("PhysicalThing", MULTI);
}
