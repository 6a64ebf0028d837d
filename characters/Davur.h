#pragma once
// Davur, the boy of the bedroom, who keeps Vudade captive. He stays where he is built and turns
// on the spot. While Vudade is captive his three throw triggers make throws of one, two or three
// intermediate bucky bugs pending; a motive that ends with one pending starts motive 0: he turns
// to Vudade and throws (DAVUR_THROW to himself, 0.6 s into Throw), then rests (motive 4). The
// hero's pings (DAVUR_PINGED) distract him once Vudade has counted a punch: startled, he turns to
// the hero and fires volleys of six laser beams from the muzzle of a gun pose chosen by the
// hero's elevation (DAVUR_VOLLEY_GUN05 to GUN01 to himself, 0.6 s into the pose), aimed where the
// hero will be 0.7 s later; pingSeconds after the last ping he calms. The hero's zap, the Director
// and a cheat make him cry (motive 2), which drops his pending throws. Otherwise he idles and
// talks. A spit makes him say so. Every letter is ignored while the scene has no hero.
#include "framework/objects/DoMe.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <memory>

class MonoSound;

// The "davur" parameter block.
struct DavurParameters {
    float turnSpeed;
    float turnFactor;
    float turnLookahead;
    float mass;
    float cryingSeconds; // motive 2 and intent 4
    float throwSpeed1;
    float throwSpeed2;
    float throwSpeed3;
    float throwPause; // after a throw, before the triggers are asked again
    float throwPeriod1;
    std::uint16_t throwCount1;
    std::uint16_t unused1;
    float throwPeriod2;
    std::uint16_t throwCount2;
    std::uint16_t unused2;
    float throwPeriod3;
    std::uint16_t throwCount3;
    std::uint16_t unused3;
    float pingSeconds;
};
static_assert(sizeof(DavurParameters) == 64);

extern DavurParameters davurParameters;

// The start-up step: the block from the control directory, which times the crying (the class
// is registered by RegisterDavurClass, world/groups/CharacterClasses.h).
void LoadDavurParameters();

class Davur : public ClassMember<Davur, DavurMember> {
public:
    static const ClassID& ClassId() { return DAVUR_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t DEAL_WITH_VUDADE = 0, DISTRACTED = 1, CRY = 2, IDLE = 3, REST = 4;
    // Intents.
    static constexpr std::int32_t TURN_TO_HERO = 0, TURN_TO_VUDADE = 1, THROW = 2, SHOOT = 3,
                                  CRYING = 4, STARTLE = 5, IDLING = 6, TALKING = 7;
    // Actions; 7 to 11 are the gun poses Gun05 (straight up) to Gun01.
    static constexpr std::int32_t THROW_ACTION = 0, ROTATE_TO_HERO = 1, ROTATE_TO_VUDADE = 2,
                                  HEAD_TURN = 3, JUGGLE = 4, CRYING_ACTION = 5, STARTLED = 6,
                                  GUN05 = 7, GUN01 = 11, TALK = 12, PAUSE = 13;

    Davur(const Position& where, const Orientation& facing);
    ~Davur() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentTickHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionForceHandler(Action& action, const Intent& parent) override;

    static const MotiveState& MotiveDefinition(std::int32_t index);
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // "Bov_expl02" and the rest, by name (fatal for one he does not have).
    static MonoSound& Voice(const char* name);
    // A spot given right, up and forward in his own frame, as a world position.
    Position Spot(float right, float up, float forward) const;

    RandomTrigger throwTrigger1;
    RandomTrigger throwTrigger2;
    RandomTrigger throwTrigger3;
    RandomTrigger talkTrigger{30.0f, 1, 0.0f};
    IntegerEngine talkVoice{0, 7, 0.0f, 0};
    std::unique_ptr<DoMe> doMe;
    bool throwPending1 = false;
    bool throwPending2 = false;
    bool throwPending3 = false;
    float lastThrowTime = 0.0f;
    bool pinged = false;
    float pingTime = 0.0f;

private:
    void Volley(std::int32_t letter);
    void Throw();
    void Pinged(const MailInfo& letter);
    void ClearPendingThrows();
    void TurnTo(const Thing& thing, float limit);
};
