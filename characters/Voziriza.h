#pragma once
// The captive bug of the attic, bound in her box: she struggles, calls for help while a Vezivo or
// a zapper is left (threatens once none is), kisses the hero back when his kiss did him good,
// reminds him of the salt when the Director asks, and when a zapper gets her (VOZIRIZA_ZAPPED) or
// the cheat does (VOZIRIZA_CHEAT_KILL) she screams and tells the Director at every struggle, which
// loses the level.
// She lives as long as her scene.
//
// Letters: VOZIRIZA_DISTRESS a slow struggle with a cry; VOZIRIZA_KISSED the hero's kiss (value
// 1.0 when it refilled him: a kiss back, else a threat); VOZIRIZA_ZAPPED and VOZIRIZA_CHEAT_KILL
// lost; TELL_TOLVEK_TO_USE_SALT the salt reminder, from the Director (said saltHintCount times)
// or from herself (the times left in the value, a float). Others ignored.
//
// The salt reminder with no times left, or fewer, says nothing, so a negative count in the block
// cannot make her repeat the line for ever.
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>
#include <memory>

class DoMe;
class MonoSound;

// The "voziriza" parameter block.
struct VozirizaParameters {
    float unused;
    float callPeriod;        // seconds of the call trigger's period
    float doMeRadius;        // the sphere the hero's kiss finds her in
    std::int32_t saltHintCount;
    float saltHintInterval;  // seconds between two salt lines
};
static_assert(sizeof(VozirizaParameters) == 20);

extern VozirizaParameters vozirizaParameters;

// The start-up step: the block from the control directory.
void LoadVozirizaParameters();

class Voziriza : public VozirizaMember {
public:

    // Intents.
    static constexpr std::int32_t STRUGGLE = 0;
    static constexpr std::int32_t KISS_BACK = 1;
    static constexpr std::int32_t CALL_FOR_HELP = 2;
    static constexpr std::int32_t LOST = 3;
    static constexpr std::int32_t THREATEN = 4;
    // Actions.
    static constexpr std::int32_t STRUGGLE_ACTION = 0;
    static constexpr std::int32_t KISS_ACTION = 1;
    static constexpr std::int32_t SLOW_STRUGGLE = 2;
    static constexpr std::int32_t LOST_STRUGGLE = 3;

    // How long a touch by the hero leaves her before she threatens again.
    static constexpr float THREAT_PAUSE = 9.5f;

    Voziriza(const Position& where, const Orientation& facing);
    ~Voziriza() override;

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;

    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // Her voices by file name ("Gnv_salt01" and the rest); fatal for another name.
    static MonoSound& Voice(const char* name);

    float NextThreatTime() const { return nextThreatTime; }

private:
    void Distress();
    void Threat();
    void RemindOfSalt(const MailInfo& letter);

    std::unique_ptr<RandomTrigger> callTrigger;
    std::unique_ptr<IntegerEngine> distressVoice;
    std::unique_ptr<IntegerEngine> threatVoice;
    float nextThreatTime = 0.0f;
    std::unique_ptr<DoMe> doMe;
};

// A villain is left in the current scene: a Vezivo or a zapper.
bool AtticVillainRemains();
