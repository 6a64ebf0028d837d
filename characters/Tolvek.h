#pragma once
// Tolvek, the bug the player flies. The level builder makes one per level; it lives until its
// last life is lost, or the scene goes.
//
// Its meters come from the game record when it is built, raised to the handicap's minimums:
// lives counts the spare lives (a loss with none left kills it), zings are shield charges, zaps
// bolts and salt spits a special spit. Its motive never ends and gives it intent 1, flying,
// whenever it has none; the intents carry the rest (0 the intro, 2 goobed, 3 to 5 a carried
// cheese, match or lit match, 6 blinking after a lost life).
//
// Each tick the intent's spawn handler picks the next action and the flight mode from the
// player's buttons and stick, the action's tick handler ends a flight action once the input no
// longer fits it, and the action's force handler shapes the stick and steers by the flight mode.
// "The hero's intent", for what others and its own meters ask of it, is the intent as it stood
// at the end of the previous tick.
//
// The source files: Tolvek.cpp (class, assets, meters, damage), TolvekFlight.cpp (the choice of
// action and flight mode, steering, intent timers and blinking).
#include "framework/objects/Pool.h"
#include "framework/objects/Smart.h"
#include "framework/states/ActionState.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/Letters.h"

#include <cstdint>

class FullModel;
class MonoSound;
class Texture;

// The "tolvek" parameter block: the speed of the hero's pings, and the angle each hands on to
// Davur.
struct TolvekParameters {
    float pingSpeed;
    float pingAngle;
};
static_assert(sizeof(TolvekParameters) == 8);

extern TolvekParameters tolvekParameters;

// The start-up steps: the class "Tolvek" (after the groups, which it registers first if need
// be), and its block from the control directory.
void RegisterTolvekClass();
void LoadTolvekParameters();

// What the hero offers the floors below it (program/Seams.h fills their tables with these): the
// camera's sight of it (the newest Tolvek of the current scene and a Tolvek's flight mode) and a
// Tolvek's counters for the head-up display.
struct HeroSight TolvekSight();
struct HeroCounters TolvekCounters(Thing& hero);

enum FlightMode : std::int32_t {
    FLIGHT_NONE = 0,
    FLIGHT_STRAFE = 1,
    FLIGHT_ELEVATOR = 2,
    FLIGHT_PLANE = 3,
    FLIGHT_HOVER = 4,
};

// What the hero carries, as its model shows it.
enum CarriedItem : std::uint32_t {
    ITEM_NONE = 0,
    ITEM_CHEESE = 1,
    ITEM_MATCH = 2,
    ITEM_GOOB = 3,
    ITEM_LIT_MATCH = 4,
};

class Tolvek : public ClassMember<Tolvek, AllHeroes> {
public:
    static const ClassID& ClassId() { return TOLVEK_CLASS_ID; }

    // The intents.
    static constexpr std::int32_t INTRO = 0;
    static constexpr std::int32_t FLYING = 1;
    static constexpr std::int32_t GOOBED = 2;
    static constexpr std::int32_t CARRYING_CHEESE = 3;
    static constexpr std::int32_t CARRYING_MATCH = 4;
    static constexpr std::int32_t CARRYING_LIT_MATCH = 5;
    static constexpr std::int32_t RECOVERING = 6;

    // The actions.
    static constexpr std::int32_t HOVER = 0;
    static constexpr std::int32_t STRAFE = 1;
    static constexpr std::int32_t SINK = 2;
    static constexpr std::int32_t HOLD = 3;
    static constexpr std::int32_t RISE = 4;
    static constexpr std::int32_t PLANE = 5;
    static constexpr std::int32_t GOOBED_ACTION = 6;
    static constexpr std::int32_t COUGH = 7;
    static constexpr std::int32_t SHOCKED = 8;
    static constexpr std::int32_t BUMPED = 9;
    static constexpr std::int32_t FLAP = 10;
    static constexpr std::int32_t FLY_TRANSITION = 11;
    static constexpr std::int32_t DO_TRANSITION = 12;
    static constexpr std::int32_t SPIT = 13;
    static constexpr std::int32_t PUNCH = 14;
    static constexpr std::int32_t ZAP = 15;
    static constexpr std::int32_t KISS = 16;
    static constexpr std::int32_t TALK = 17;
    static constexpr std::int32_t TURN_FROM_CAMERA = 18;

    static constexpr std::int32_t POOL_MAXIMUM = 9;
    static constexpr std::int32_t SALT_SPIT_MAXIMUM = 10;

    Tolvek(const Position& where, const Orientation& facing);
    ~Tolvek() override;

    void MotiveSpawnHandler(Motive& motive) override;
    void IntentTickHandler(Intent& intent, const Motive& parent) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void ActionBeginHandler(Action& action, const Intent& parent) override;
    void ActionTickHandler(Action& action, const Intent& parent) override;
    void ActionForceHandler(Action& action, const Intent& parent) override;
    void IntentBeginHandler(Intent& intent, const Motive& parent) override;
    void IntentDrawHandler(Intent& intent, const Motive& parent) override;
    // Contacts and letters; a power-up, food, cheese, match or robot spit it takes or stops is
    // deleted at once.
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;

    std::int32_t GetLives() const { return lives.points; }
    std::int32_t GetZings() const { return zings.points; }
    std::int32_t GetZaps() const { return zaps.points; }
    std::int32_t FlightMode() const { return flightMode; }
    float BankAngle() const { return bankAngle; }
    // The intent as it stood at the end of the previous tick.
    std::int32_t HeroIntent() const;

    // A hit costs a zing, or a life when none is left; the cause is the class that hit. A lost
    // life shows its cause's action (the gas or Mom's spray a cough, a laser beam or a mortar a
    // bump, a zapper the shock); with no spare life left the hero dies and leaves a poof.
    void TakeHit(const ClassID& cause);
    void LoseLife(const ClassID& cause);
    // Drops what the intent says is carried, 1.5 below the hero; the caller changes the intent.
    void DropCarriedItem();
    // The target: in every intent but the intro, the doable thing ahead of the hero whose
    // direction differs least from its forward, within 90 degrees; else none.
    void FindTarget(std::int32_t intent);
    // The attacks, each at the beginning of its action, on the target of that tick: a spit (a
    // salt spit while any is left), a punch, a zap (villains only) and a kiss.
    void FireSpit();
    void Punch();
    void ZapTarget();
    void Kiss();
    // The hero touched the nid's door zone: a match or a cheese handed in, or a match handed out,
    // by what the door waits for.
    void DeliverToNidDoor();
    // A robot's spit touched the hero: a bump, a hit, goobed, or a life lost, by the intent.
    void HitBySpit(Thing& spit);
    // The level's start line as the hero's own sound; none in the living room.
    void PlayStartSound();
    void ShowZings(bool on);
    void ShowCarriedItem(std::uint32_t item);
    // The letter to the newest Director, from the hero, without payload; none without one.
    void MailDirector(DirectorLetter letter, float delay);

    // A stick axis as the steering reads it: nothing near the centre, up to 0.6 for a partial
    // deflection, exactly 1 from 0.8 on, the sign kept.
    static float ShapeAxis(float v);
    // 2 above 0.24, 4 below -0.24, else 3: the elevator action that shows the stick.
    static std::int32_t StickBand(float y);

    std::int16_t livesLost = 0;
    std::int16_t zingsGained = 0;
    std::int16_t zapsGained = 0;
    Pool lives{POOL_MAXIMUM, 0};
    Pool zings{POOL_MAXIMUM, 0};
    Pool zaps{POOL_MAXIMUM, 0};
    Pool saltSpits{SALT_SPIT_MAXIMUM, 0};
    std::int32_t flightMode = FLIGHT_NONE;
    float bankAngle = 0.0f;
    Smart<Thing> target;
    float lastGassedTime = 0.0f;

private:
    void SetFlightMode(std::int32_t mode);
    void StartAction(std::int32_t action);
    // The attack a tap of button 0 makes of the DoTrans action: a spit without a live target, a
    // kiss for Voziriza or Mom, a zap for a villain while zaps are left, else a punch.
    std::int32_t ChooseAttack();
    // 0.5 while goobed, else 1.
    float SteeringFactor() const;
    void ApplyFlapShove();
    void SteerFlightMode1(float x, float y, float r);
    void SteerFlightMode2(float x, float y, float r);
    void SteerFlightMode3(float x, float y, float r);
    void SteerFlightMode4(float x, float y, float r);
    // Turns the orientation's up towards the level while the stick is within half deflection.
    static void Level(Orientation& o, float x, float y);
    void SteerTo(const Orientation& o);
    void ReplaceIntent(std::int32_t intent);
    void ReplaceAction(std::int32_t action);
};

// The hero's assets: its model and the five textures of its set, in the set's order.
FullModel& TolvekModel();
Texture& TolvekTexture(int index);
// Its sounds, by name (fatal for one it does not have).
MonoSound& TolvekSound(const char* name);
// Its action definitions, by index.
const ActionState& TolvekAction(std::int32_t index);
