/*
 * Registers the base kinds' identities once, through a static's initializer.
 */
#include "world/things/KindClassIDs.h"

void RegisterBaseKinds() {
    static const bool registered = [] {
        // The order sets the indices: a kind inserted above Zone would move Zone from 4 to 5.
        ACTOR_CLASS_ID.Register("Actor", BASE);
        FIXTURE_CLASS_ID.Register("Fixture", BASE);
        PHANTOM_CLASS_ID.Register("Phantom", BASE);
        MIRAGE_CLASS_ID.Register("Mirage", BASE);
        ZONE_CLASS_ID.Register("Zone", BASE);
        STEALTH_CLASS_ID.Register("Stealth", BASE);
        GOZONE_CLASS_ID.Register("Gozone", BASE);
        AGENT_CLASS_ID.Register("Agent", BASE);
        return true;
    }();
    (void)registered;
}
