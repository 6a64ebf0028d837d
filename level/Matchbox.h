#pragma once
// The workshop's matchbox. It stands closed (mode 1, from the layout); the hero's punch replaces
// it by an opening box (mode 2), which plays its bump, shows its six frames in turn over the
// opening time and is then replaced by an open box (mode 0). Each punch at the open box throws a
// match from behind it towards the hero, with a hop and a sideways scatter; without a hero it
// does nothing. A punch while the box opens is lost.
//
// The hero finds the box through its doable sphere: the closed box's sits off its centre and
// turns with the box, the open box's is a plain ball 1 unit above it. The zapper that guards the
// box (guard) stays with it through each replacement.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <memory>

class DoMe;
class SimpleModel;
class SpacialSound;

// The "matchbox" parameter block.
struct MatchboxParameters {
    float matchSpeed;     // of a thrown match, units/s
    float matchSpin;      // length of a thrown match's random spin
    float openRadius;     // of the open box's doable sphere
    float openingSeconds; // how long the box takes to open
    Vector closedCentre;  // of the closed box's doable sphere, in the box's own axes
    float closedRadius;   // of the closed box's doable sphere
};
static_assert(sizeof(MatchboxParameters) == 32);

extern MatchboxParameters matchboxParameters;

// The start-up step: the block from the control directory; the opening takes its length.
void LoadMatchboxParameters();

class Matchbox : public MatchboxMember {
public:
    // The modes.
    static constexpr std::int32_t OPEN = 0;
    static constexpr std::int32_t CLOSED = 1;
    static constexpr std::int32_t OPENING = 2;
    // The actions (intent 1 is the opening's).
    static constexpr std::int32_t CLOSED_ACTION = 0;
    static constexpr std::int32_t OPEN_ACTION = 1;
    static constexpr std::int32_t OPENING_ACTION = 2;
    static constexpr int FRAMES = 6;
    // Where a thrown match starts, behind the box.
    static constexpr float THROW_BACK = 13.0f;

    // mode: OPEN, CLOSED or OPENING; another is fatal.
    Matchbox(const Position& position, const Orientation& orientation, std::int32_t mode);
    ~Matchbox() override;

    // Letter 0, the hero's punch.
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionDrawHandler(Action& action, const Intent& parent) override;

    const DoMe* Doable() const { return doable.get(); }

    static SimpleModel& Model();
    static SpacialSound& Bump();
    static const ActionState& ActionDefinition(std::int32_t index);

private:
    void ThrowMatch();

    std::unique_ptr<DoMe> doable;
};
