#pragma once
// Pesticide: the invisible organisers that turn gas into letters.
//
// A PesticideCloud spreads six times in its 5 s: at its first dispatch and then each time its
// 0.9-s pause ends it widens its reach by 3.6 (20 growing towards 40: 23.6 at the first spread,
// 41.6 at the sixth and last), mails GOOD_BUG_GASSED to every good bug and FIXED_BUG_GASSED to
// every fixed bug strictly inside that reach, and throws two puffs. At its birth it throws ten
// puffs in all directions, and one more straight at the hero when there is one. A dying bucky bug
// leaves one (deadliness 0, with its hiss); Mom's spray leaves the deadly one (deadliness 1,
// silent). The letters name the kind of gas by their class: PesticideCloud for deadliness 0,
// MomSpray for 1. Its 5 s end while the sixth pause runs, so it is gone when that pause ends,
// about 5.4 s after its birth.
//
// A MomSpray is one shot of Mom's can: from the nozzle it lays two drops 10 apart every tenth of
// a second along the line to the target, and at the first spawn that finds the head of the line
// within 20 of the target it becomes a deadly cloud there and ends.
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/things/Agent.h"

#include <cstdint>

class SpacialSound;

// The ITEM classes "PesticideCloud" and "MomSpray".
inline constinit ClassID PESTICIDE_CLOUD_CLASS_ID;
inline constinit ClassID MOM_SPRAY_CLASS_ID;

class PesticideCloud : public ClassMember<PesticideCloud, Agent> {
public:
    static const ClassID& ClassId() { return PESTICIDE_CLOUD_CLASS_ID; }

    static constexpr float START_RADIUS = 20.0f;
    static constexpr float FINAL_RADIUS = 40.0f;
    static constexpr float LIFETIME = 5.0f;
    static constexpr float SPREAD_PAUSE = 0.9f;
    static constexpr int BIRTH_PUFFS = 10;
    static constexpr int SPREAD_PUFFS = 2;

    // deadliness 0: a robot bug's gas; 1: Mom's. Another value is fatal once a bug is in reach.
    PesticideCloud(const Position& position, std::int32_t deadliness);

    // One spread, whenever the motive has no pause running.
    void MotiveSpawnHandler(Motive& motive) override;

    float GasRadius() const { return gasRadius; }
    std::int32_t Deadliness() const { return deadliness; }

    // "bks_dft02", the bucky bug's gas.
    static SpacialSound& Hiss();
    static const MotiveState& Life();
    static const IntentState& Pause();

private:
    // Mails the letter, naming the kind of gas, when the bug is strictly inside the reach.
    void GasTheBug(Thing& bug, std::int32_t letter);
    void ThrowPuffs(int count, float speed);

    float gasRadius = START_RADIUS;
    float gasRadiusGrowth = (FINAL_RADIUS - START_RADIUS) / (LIFETIME / SPREAD_PAUSE);
    std::int32_t deadliness;
};

class MomSpray : public ClassMember<MomSpray, Agent> {
public:
    static const ClassID& ClassId() { return MOM_SPRAY_CLASS_ID; }

    static constexpr float DROP_STEP = 10.0f;
    static constexpr float REACH = 20.0f;

    // The two points must differ (fatal otherwise). The spray's own position is the target.
    MomSpray(const Position& nozzle, const Position& target);

    // Two more drops, or the deadly cloud once the line is close enough.
    void MotiveSpawnHandler(Motive& motive) override;

    const Position& SprayPoint() const { return sprayPoint; }

    static const MotiveState& Shot();
    static const IntentState& Pause();

private:
    Direction sprayDirection;
    Position sprayPoint;
};
