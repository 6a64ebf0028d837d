/*
 * Gives the short-lived effects their class identities and reads the parameter blocks that some of
 * them need. Registration and loading are separate steps, and the registered names are what ties
 * each identity to its class. Groups come first and the area weapons last.
 */
#include "effects/PassingEffects.h"

#include "effects/AreaWeapons.h"
#include "effects/BigShrapnel.h"
#include "effects/Cloud.h"
#include "effects/DyingScream.h"
#include "effects/Explosion.h"
#include "effects/Fire.h"
#include "effects/Lightning.h"
#include "effects/MultipleExplosion.h"
#include "effects/NuclearExplosion.h"
#include "effects/Poof.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "effects/Sparkle.h"
#include "effects/Spray.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "world/groups/GroupClassIDs.h"

void RegisterPassingEffectClasses() {
    // The lambda initialises a function-local static, so its body runs on the first call only. A
    // new class belongs inside it; a line placed after it would run on every call.
    static const bool registered = [] {
        RegisterGroups();
        EXPLOSION_CLASS_ID.Register("Explosion", ITEM);
        NUCLEAR_EXPLOSION_CLASS_ID.Register("NuclearExplosion", ITEM);
        MULTIPLE_EXPLOSION_CLASS_ID.Register("MultipleExplosion", ITEM);
        SHRAPNEL_CLASS_ID.Register("Shrapnel", ITEM);
        BIG_SHRAPNEL_CLASS_ID.Register("BigShrapnel", ITEM);
        DYING_SCREAM_CLASS_ID.Register("DyingScream", ITEM);
        POOF_CLASS_ID.Register("Poof", ITEM);
        STATIC_BALL_CLASS_ID.Register("StaticBall", ITEM);
        LIGHTNING_CLASS_ID.Register("Lightning", ITEM);
        STATIC_SHIELD_CLASS_ID.Register("StaticShield", ITEM);
        CLOUD_CLASS_ID.Register("Cloud", ITEM);
        SPRAY_CLASS_ID.Register("Spray", ITEM);
        SMOKE_CLASS_ID.Register("Smoke", ITEM);
        SPARKLE_CLASS_ID.Register("Sparkle", ITEM);
        FIRE_CLASS_ID.Register("Fire", ITEM);
        RegisterAreaWeaponClasses();
        return true;
    }();
    (void)registered;
}

// No guard here, unlike the registration: every call runs both loaders again.
void LoadPassingEffectParameters() {
    LoadSprayParameters();
    LoadAreaWeaponParameters();
}
