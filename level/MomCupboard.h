#pragma once
// The kitchen cupboard Mom opens. It stands closed where the layout puts it (mode 1); Mom's
// MOM_CUPBOARD_OPEN replaces it by an opening cupboard (mode 0) with the same friction and
// elasticity, whose door swings through its four frames over the opening time and then stays open.
// Later letters change nothing.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>

class SimpleModel;

// The ITEM class "MomCupboard".
inline constinit ClassID MOM_CUPBOARD_CLASS_ID;

// The "momCupboard" parameter block.
struct MomCupboardParameters {
    float openingSeconds;
};
static_assert(sizeof(MomCupboardParameters) == 4);

extern MomCupboardParameters momCupboardParameters;

// The block from the control directory; the opening takes its length.
void LoadMomCupboardParameters();

class MomCupboard : public ClassMember<MomCupboard, AllFixedProps> {
public:
    static const ClassID& ClassId() { return MOM_CUPBOARD_CLASS_ID; }

    // The modes.
    static constexpr std::int32_t OPENING = 0;
    static constexpr std::int32_t CLOSED = 1;
    // The actions.
    static constexpr std::int32_t CLOSED_ACTION = 0;
    static constexpr std::int32_t OPEN_ACTION = 1;
    static constexpr std::int32_t OPENING_ACTION = 2;
    static constexpr int FRAMES = 4;

    // mode: OPENING or CLOSED; another is fatal.
    MomCupboard(const Position& position, const Orientation& orientation, float friction,
                float elasticity, std::int32_t mode);

    // Letter 0, from Mom: open.
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionDrawHandler(Action& action, const Intent& parent) override;

    static SimpleModel& Model();
};
