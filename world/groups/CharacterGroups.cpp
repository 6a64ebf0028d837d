/*
 * Keeps the coin that characters share and spreads an alarm from one villain to the others near
 * it.
 */
#include "world/groups/CharacterGroups.h"

#include "framework/states/StateArgs.h"
#include "world/groups/Letters.h"

BooleanEngine& PlayerCoin() {
    static BooleanEngine coin(0.0f, 0);
    return coin;
}

void AlertVillainsInRange(const Smart<AllVillians>& sender, float radius) {
    AllVillians* alarm = &*sender;
    AllVillians::InstanceList& villains = AllVillians::Instances();
    villains.BeginScan();
    while (auto* member = villains.NextScan()) {
        AllVillians* villain = AllVillians::Of(member);
        // The sender is in the list too, being a villain, and must not alert itself.
        if (villain == alarm) continue;
        if (alarm->IsInRange(radius, villain))
            villain->SendMail(alarm, VILLAIN_ALERTED, StateArgs(), 0.0f);
    }
    villains.EndScan();
}
