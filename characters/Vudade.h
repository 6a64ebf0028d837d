#pragma once
// Vudade, the bug Davur keeps captive in his room; freeing him wins the room. He is fixed in
// place. Captive (motive 0) he stands or shuffles and, when the hero is near, calls for help.
// The hero frees him with punchesToFree punches from outside punchCloseRange (each shoves the
// hero towards Davur and raises his signal 1, which Davur reads); freed (motive 1) he thanks the
// hero, turns and crawls out, tells the Director (DIRECTOR_VUDADE_FREED) and raises his signal 0;
// then he is gone (motive 2): subframe 1 hidden, still for good. The clouds of the bugs Davur
// throws gas him (FIXED_BUG_GASSED); with his health used up he dies (intent 4): Bumped again and
// again, each time DIRECTOR_LOST_TO_VUDADE, which loses the room. The cheats make him die
// (VUDADE_CHEAT_KILL) or go (VUDADE_CHEAT_FREE).
//
// Punches and gassings count only while he is captive and not dying: a dying bug freed by a
// punch would win a room already lost.
#include "framework/objects/DoMe.h"
#include "framework/objects/Pool.h"
#include "framework/objects/Smart.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <memory>

class MonoSound;

// The "vudade" parameter block.
struct VudadeParameters {
    std::uint16_t healthMax;
    std::uint16_t unused1;
    float helpRange;
    float helpPeriod;
    std::uint16_t gasDamage;
    std::uint16_t unused2;
    float shufflePeriod;
    std::uint16_t punchesToFree;
    std::uint16_t unused3;
    float punchCloseRange;
    float doMeRadius;
};
static_assert(sizeof(VudadeParameters) == 32);

extern VudadeParameters vudadeParameters;

// The start-up step: the block from the control directory (the class is registered by
// RegisterVudadeClass, world/groups/CharacterClasses.h).
void LoadVudadeParameters();

class Vudade : public ClassMember<Vudade, VudadeMember> {
public:
    static const ClassID& ClassId() { return VUDADE_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t CAPTIVE = 0, FREED = 1, GONE = 2;
    // Intents.
    static constexpr std::int32_t IDLE = 0, CALL_FOR_HELP = 1, THANK = 2, CRAWL_OUT = 3, DYING = 4,
                                  STILL = 5;
    // Actions.
    static constexpr std::int32_t STAND = 0, SHUFFLE_SIDE = 1, SHUFFLE_BACK = 2, GASSED = 3,
                                  TALK = 4, CRAWL = 5, DYING_BUMPED = 6, TURN = 7, NONE = 8;

    Vudade(const Position& where, const Orientation& facing);
    ~Vudade() override;

    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    static const MotiveState& MotiveDefinition(std::int32_t index);
    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // "Alv_pnch01" and the rest, by name (fatal for one he does not have).
    static MonoSound& Voice(const char* name);

    Pool health;
    RandomTrigger helpTrigger;
    RandomTrigger shuffleTrigger;
    IntegerEngine hurtVoice{0, 3, 0.0f, 0};
    IntegerEngine helpVoice{0, 4, 0.0f, 0};
    std::uint16_t punches = 0;
    std::int32_t gasVoice = 0;
    std::unique_ptr<DoMe> doMe;
    Smart<Thing> gasser;

private:
    void Punched();
    void Gassed(const MailInfo& letter);
    bool Captive() const;
};
