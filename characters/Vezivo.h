#pragma once
// Roriro's bodyguards in the attic, small flying evil bugs; only Roriro makes them, six at a
// time. A Vezivo hovers about Roriro (motive 0), neither too close nor too far, edging towards
// or away from the hero; when the hero comes near Roriro it may charge him for a moment, and on
// Roriro's order (VEZIVO_ATTACK) it chases him for good (motive 1). The hero's touch makes it
// shove him away; a spit knocks it back. The hero's zap or the cheats destroy it:
// RORIRO_VEZIVO_DESTROYED, a dying scream, nine shrapnel, DIRECTOR_VEZIVO_DEFEATED.
//
// Letters: VILLAIN_ZAPPED, VILLAIN_CHEAT_KILL and VILLAIN_MENU_DESTROY destroyed; VILLAIN_PUNCHED
// bumped; VEZIVO_ATTACK attack. Others ignored.
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <memory>

class DoMe;
class SpacialSound;

// The "vezivo" parameter block: fourteen floats.
struct VezivoParameters {
    float mass;
    float flySpeed;
    float flyFactor;
    float flyLookahead;
    float turnSpeed;
    float turnFactor;
    float turnLookahead;
    float tooCloseRange; // guarding: nearer to Roriro than this it pushes away from him
    float guardRange;    // guarding: nearer than this it pushes towards him
    float alarmRange;    // Roriro this near the hero may make it charge
    float shoveSpeed;
    float shoveFactor;
    float shoveLookahead;
    float doMeRadius;
};
static_assert(sizeof(VezivoParameters) == 56);

extern VezivoParameters vezivoParameters;

// The start-up step: the block from the control directory.
void LoadVezivoParameters();

class Vezivo : public VezivoMember {
public:
    static const ClassID& ClassId() { return VEZIVO_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t GUARD_RORIRO = 0;
    static constexpr std::int32_t ATTACK = 1;
    // Intents.
    static constexpr std::int32_t GUARD = 0;
    static constexpr std::int32_t SHORT_CHARGE = 1;
    static constexpr std::int32_t CHARGE = 2;
    // Actions.
    static constexpr std::int32_t FLY = 0;
    static constexpr std::int32_t PUSH = 1;
    static constexpr std::int32_t PRONE = 2;
    static constexpr std::int32_t BUMPED = 3;

    static constexpr int SHRAPNEL = 9;
    static constexpr float SHRAPNEL_SPEED = 7.5f;

    Vezivo(const Position& where, const Orientation& facing);
    ~Vezivo() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;
    void ActionForceHandler(Action& action, const Intent& parent) override;

    bool ChargeNow() const { return chargeNow != 0; }

    static const MotiveState& MotiveDefinition(std::int32_t index);
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // Its sounds: 0 the flight's buzz "BSS_FLY01", 1 the shove "BSV_PUSH01".
    static SpacialSound& Sound(int index);

private:
    void Destroyed(CharacterStates& states);
    void FaceHero(Thing& hero);

    std::unique_ptr<DoMe> doMe;
    std::uint8_t chargeNow = 0;
};
