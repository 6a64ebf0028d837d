#pragma once
// The fixture of the area weapons' tests: the effects' world with the classes the weapons
// recognise and the stand-ins of the characters they meet.
#include "EffectTest.h"

#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <algorithm>

class WeaponTest : public EffectTest {
protected:
    static void SetUpTestSuite() {
        EffectTest::SetUpTestSuite();
        RegisterWeaponWorldClasses();
    }

    // How many sounds of that file were started since the last ClearSounds.
    int Played(const std::string& name) const {
        const auto& sounds = world->Sounds();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) {
            return EffectWorld::NameOf(s.sound) == name;
        }));
    }

    // Ticks for the seconds of game time.
    void TickFor(float seconds) { world->TickUntil(EffectWorld::Now(), seconds); }
};
