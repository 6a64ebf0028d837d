/*
 * Walks the scene's food for an unclaimed Food1, closing the list's scan on both ways out, found
 * or not.
 */
#include "world/groups/AllFood.h"

Smart<AllFood> AllFood::FindUnclaimedFood1() {
    InstanceList& foods = Instances();
    foods.BeginScan();
    while (auto* member = foods.NextScan()) {
        AllFood* food = Of(member);
        if (food->claimer.IsValid()) continue;
        if (!food->IsA(FOOD1_CLASS_ID)) continue;
        foods.EndScan();
        return Smart<AllFood>(food);
    }
    foods.EndScan();
    return Smart<AllFood>();
}
