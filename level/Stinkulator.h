#pragma once
// The hallway's goal: a stink-brewing machine. Unlit it idles, plays its brewing lines one after
// another without pause, and charges once in each charge period at a random moment, or at once
// when the hero touches it without a lit match or a spit of his hits it: a charge of 0.8 s plays
// a glob sound, shows its four frames and ends with a glob from the nozzle, halfway between
// straight ahead and up (the oldest glob goes first when more than maxGlobs are about).
//
// The hero touching it with a lit match within lightRadius of the nozzle lights it for good: a
// fire on top, a puff of a large explosion above it every half second, lit lines, and the
// Director's DIRECTOR_STINKULATOR_LIT with goalDelay, once. Lit, it flickers between charges; a
// charge puts the fire out until the next flicker.
#include "data/collision/SphereVolume.h"
#include "framework/objects/Smart.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cstdint>

class MonoSound;
class SimpleModel;

// The "stinkulator" parameter block.
struct StinkulatorParameters {
    float chargePeriod; // seconds; one charge at a random moment in each
    float globSpeed;    // of an ejected glob
    float lightRadius;  // of the sphere about the nozzle where a lit match lights it
    float goalDelay;    // sent with the goal letter: the Director's wait
    std::int16_t maxGlobs;
    std::uint8_t unused[2];
};
static_assert(sizeof(StinkulatorParameters) == 20);

extern StinkulatorParameters stinkulatorParameters;

void LoadStinkulatorParameters();

class Stinkulator : public ClassMember<Stinkulator, AllFixedProps> {
public:
    static const ClassID& ClassId() { return STINKULATOR_CLASS_ID; }

    // The intents.
    static constexpr std::int32_t UNLIT = 0;
    static constexpr std::int32_t LIT = 1;
    // The actions.
    static constexpr std::int32_t IDLE = 0;
    static constexpr std::int32_t CHARGE = 1;
    static constexpr std::int32_t FLICKER = 2;

    Stinkulator(const Position& position, const Orientation& orientation);
    ~Stinkulator() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    // Letter 0, from itself: the next line.
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionDrawHandler(Action& action, const Intent& parent) override;

    // Points in its own axes.
    Position Nozzle() const;
    Position FirePoint() const;
    Position PuffPoint() const;
    const SphereVolume& LightSphere() const { return lightSphere; }
    const Smart<Thing>& GetFire() const { return fire; }

    static SimpleModel& Model();
    static const IntentState& IntentDefinition(std::int32_t index);
    // 0..2 the glob sounds, 3..4 the brewing lines, 5..6 the lit lines.
    static MonoSound& Sound(int index);

private:
    // The fire on top, unless one burns there.
    void Kindle();
    void PutOut();

    RandomTrigger charge;
    IntegerEngine globSound{0, 2, 0.0f, 0};
    IntegerEngine brewLine{0, 1, 0.0f, 0};
    IntegerEngine litLine{0, 1, 0.0f, 0};
    IntegerEngine puffAngle{0, 360, 0.0f, 0};
    Position nozzle;
    SphereVolume lightSphere;
    Smart<Thing> fire;
};
