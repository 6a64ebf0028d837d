#pragma once
// The living room's button that switches Dad's bug shield off. While a shield is up the button
// is armed (its armed look, and a doable ball about it the hero's punch finds); the punch presses
// it (its pressed look, no ball) and tells the newest shield to power down. Dad re-arms it with
// SHIELD_BUTTON_ARM when he raises a shield again. It starts pressed when the scene has no shield.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>
#include <memory>

class DoMe;
class SimpleModel;
class SphereProxy;

// The ITEM class "ShieldButton".
inline constinit ClassID SHIELD_BUTTON_CLASS_ID;

// The "shieldButton" parameter block.
struct ShieldButtonParameters {
    float sphereRadius; // of its collision sphere
    float doMeRadius;   // of the doable ball about it
};
static_assert(sizeof(ShieldButtonParameters) == 8);

extern ShieldButtonParameters shieldButtonParameters;

// The block from the control directory, then (once) the button's sphere.
void LoadShieldButtonParameters();

class ShieldButton : public ClassMember<ShieldButton, AllFixedProps> {
public:
    static const ClassID& ClassId() { return SHIELD_BUTTON_CLASS_ID; }

    static constexpr std::int32_t ARMED = 0;
    static constexpr std::int32_t PRESSED = 1;
    static constexpr unsigned ARMED_LOOK = 1;
    static constexpr unsigned PRESSED_LOOK = 2;

    ShieldButton(const Position& position, const Orientation& orientation);
    ~ShieldButton() override;

    // FIXED_PROP_PUNCHED presses it, SHIELD_BUTTON_ARM re-arms it.
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;

    const DoMe* Doable() const { return doable.get(); }

    static SimpleModel& Model();
    // Fatal before the block is loaded.
    static SphereProxy& Proxy();

private:
    std::unique_ptr<DoMe> doable;
};
