#pragma once
// The kitchen's mouse traps, which hold the cheese. An open trap (mode 0) gives its cheese only
// to a hero who comes in slowly from behind it: it offers it (HERO_OFFERED_CHEESE) and the hero
// answers MOUSE_TRAP_CHEESE_TAKEN when his hands are free. A hero who comes in fast, or from
// another side, makes it snap: it is replaced by a snapping trap (mode 2), which throws the hero
// back as it begins, plays its click and its jaw's "TrapClose", and then by a closed trap (mode 1)
// with the same cheese, whose cheese any touch then offers. A hero hit from behind hears of it
// (HERO_TRAP_SNAPPED). A snapping trap ignores the hero.
//
// A trap can hold one intermediate bucky bug sent to it (MouseTrapMember::guard, set through
// SetCaughtBug); that bug hears BUCKY_BUG_CHOOSE_AGAIN when the cheese is taken. A trap replacing
// itself starts without one. Signal 0 raised means the trap holds a cheese.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>

class FullModel;
class MonoSound;
class SimpleModel;

// The "mousetrap" parameter block.
struct MouseTrapParameters {
    float snapPush;    // of the push the snapping trap gives the hero
    float takeSpeed;   // the hero takes the cheese from an open trap only below this speed
    float behindAngle; // half-angle, radians, of the cone behind the trap
};
static_assert(sizeof(MouseTrapParameters) == 12);

extern MouseTrapParameters mouseTrapParameters;

void LoadMouseTrapParameters();

class MouseTrap : public MouseTrapMember {
public:
    // The modes.
    static constexpr std::int32_t OPEN = 0;
    static constexpr std::int32_t CLOSED = 1;
    static constexpr std::int32_t SNAPPING = 2;
    // The actions.
    static constexpr std::int32_t CLOSED_ACTION = 0;
    static constexpr std::int32_t OPEN_ACTION = 1;
    static constexpr std::int32_t SNAP_ACTION = 2;
    // The simple model's visuals and the full model's subframes.
    static constexpr unsigned OPEN_JAW = 1;
    static constexpr unsigned CHEESE = 3;
    static constexpr unsigned CLOSED_JAW = 4;
    static constexpr unsigned CHEESE_SUBFRAME = 1;
    static constexpr unsigned JAW_SUBFRAME = 3;

    // mode: OPEN, CLOSED or SNAPPING; another is fatal.
    MouseTrap(const Position& position, const Orientation& orientation, std::int32_t mode,
              bool cheese);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    // Letter 1: the cheese was taken.
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionDrawHandler(Action& action, const Intent& parent) override;

    bool HasCheese() const;

    static SimpleModel& Model();
    static FullModel& SnapModel();
    static MonoSound& Click();
    static const ActionState& ActionDefinition(std::int32_t index);

private:
    void OfferCheese(Thing& hero);
    void Snap();
};
