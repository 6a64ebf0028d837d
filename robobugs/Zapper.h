#pragma once
// The zapper: a flying robot bug with an electric grill that guards things and shoots zap bolts.
// It hangs idle where it was placed until the hero or one of his spits hits it (then it hunts him
// for 40 s) or, in the attic, the Director's ZAPPER_CHOOSE_TASK sets it free to choose. With no
// motive it chooses: Voziriza when the scene has her (it waits on its point of the spiral while she
// is out of reach, follows her while she is within it), else the nid's door, else, the door being
// guarded already, the matchbox (a level with a guarded door and no matchbox is fatal), else it
// only keeps level.
//
// Before it zaps it arms: the arming sound, the grill's charge and a wait; the decision after the
// arming zaps Voziriza, the hero or a robot bug near by. Two zappers that meet while one of them
// arms short-circuit: both overload, throw static balls for four seconds and blow up. The cheat
// commands' VILLAIN_CHEAT_KILL and VILLAIN_MENU_DESTROY overload it too. Spits never kill it; while
// it overloads it hears no letter and feels no bump.
//
//   motives 0 idle, 1 wait on the spiral for Voziriza, 2 approach Voziriza, 3 hunt the hero
//   (40 s), 4 overload, 5 guard;
//   intents 0 to the spiral (2 s), 1 approach (1 s), 2 arm (armTime, held until the grill's
//   charge, 2 x armTime, has run), 3 zap (2 s), 4 blow up, 5 idle, 6 overload (4 s), 7 hover at
//   the guarded thing (2 s);
//   actions 0 (1 s), 1 the zap (2 s), 3 (1 s), 4 (armTime); effects 0 the grill's charge, 1 the
//   steady grill (1 s), 2 the grill flickering (1 s).
#include "framework/math/Vector.h"
#include "framework/states/ActionState.h"
#include "framework/states/EffectState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/states/StateArgs.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>

class SimpleModel;
class SpacialSound;
class TextureAnimation;

// The "zapper" parameter block: ten floats.
struct ZapperParameters {
    float approachSpeed; // of every push
    float spinSpeed;     // of every turn
    float mass;
    float range;             // the reach of a zap
    float approachFactor;    // of every push
    float approachLookAhead; // of every push
    float spinFactor;        // of every turn
    float spinLookAhead;     // of every turn
    float reserved;          // not read
    float armTime;           // seconds of arming
};
static_assert(sizeof(ZapperParameters) == 40);

extern ZapperParameters zapperParameters;

// The start-up step: the block from the control directory, then the states timed by armTime.
// The identity "Zapper" is registered by the robot bugs' start-up step (RegisterRoboBugClasses).
void LoadZapperParameters();

class Zapper : public ClassMember<Zapper, ZapperMember> {
public:
    static const ClassID& ClassId() { return ZAPPER_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t IDLE = 0, WAIT_ON_SPIRAL = 1, APPROACH_VOZIRIZA = 2, HUNT = 3,
                                  OVERLOAD = 4, GUARD = 5;
    // Intents.
    static constexpr std::int32_t TO_SPIRAL = 0, APPROACH = 1, ARM = 2, ZAP = 3, BLOW_UP = 4,
                                  IDLING = 5, OVERLOADING = 6, HOVER = 7;
    // Actions.
    static constexpr std::int32_t STEER = 0, ZAPPING = 1, REST = 3, ARMING = 4;
    // Effects.
    static constexpr std::int32_t GRILL_CHARGE = 0, GRILL_STEADY = 1, GRILL_FLICKER = 2;

    // The bolts start here, below the zapper's centre.
    static constexpr Vector ZAP_ORIGIN{0.0f, -7.3f, 0.0f};
    static constexpr float HUNT_SECONDS = 40.0f;
    static constexpr float GUARD_HOVER = 12.666f;
    static constexpr float APPROACH_AHEAD = 20.0f;
    static constexpr float PUSH_APPROACH = 10.0f;
    static constexpr float SPIN_APPROACH = 0.25f;
    static constexpr float GRILL_FLASH = 0.1f;

    // Faces NORTH, up UP, whatever the orientation given; idle (motive 0).
    Zapper(const Position& where, const Orientation& facing);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;
    void IntentDrawHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;

    // Set when the arming intent begins; every decision of the motive reads and clears it.
    bool armed = false;

    // The place of the zapper in the current scene's list, 0 for the oldest. Fatal without a
    // zapper, with an empty list, or for a thing not in it.
    static std::uint16_t GetIndex(const Thing* zapper);

    // The grill light all zappers show (1 to 3), and when it moves on next (game seconds).
    static std::uint16_t GrillLight();
    static float NextGrillFlash();

    static const MotiveState& MotiveOf(std::int32_t index);
    static const IntentState& IntentOf(std::int32_t index);
    static const ActionState& ActionOf(std::int32_t index);
    static const EffectState& EffectOf(std::int32_t index);
    static SimpleModel& Model();
    static TextureAnimation& GrillCharge();
    static TextureAnimation& GrillSteady();
    // "zps_zap01", "zp_hit01", "zp_arm01".
    static SpacialSound& ZapSound();
    static SpacialSound& HitSound();
    static SpacialSound& ArmSound();

private:
    // Arm, or, armed, short-circuit with an arming zapper near by or else zap the hero.
    void FaceHero(const Smart<Thing>& hero, bool wasArmed);
    // Another zapper arming with this one within its reach gets ZAPPER_SHORT_CIRCUIT, and this one
    // too; false when there is none.
    bool ShortCircuit();
    // Guard the door when it has no guard (or names this zapper), else the newest matchbox.
    void ChooseGuard(CharacterStates& states, Thing& door);
    void Intend(std::int32_t intent, const StateArgs& args = StateArgs());
    void PushTo(const Position& point);
    void KeepLevel();
    // The point on the newest spiral; no force without one.
    void ToSpiral();
    void BlowUp();
    void Overload(const Smart<Thing>& target);
};
