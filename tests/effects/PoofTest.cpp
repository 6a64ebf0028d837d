// The poof with its sparkles, and the dying scream: bursts, speeds, the cries and how long each
// lasts, the cries on the sound card's own clock.
#include "EffectTest.h"

#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "effects/DyingScream.h"
#include "effects/Poof.h"
#include "effects/Sparkle.h"
#include "world/tick/TickHooks.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using PoofTest = EffectTest;

const Position DEATH(0.0f, 10.0f, 0.0f);

// The sparkles made since the last look, each with the velocity it was made with: the tick is
// asked before its velocity step, when what the state pass made has not moved yet.
struct SparkleWatch {
    SparkleWatch() {
        watch = this;
        TheTickHooks().observe = [](TickStep step, const Thing*) {
            if (step == TickStep::FORCES) watch->Look();
        };
    }
    ~SparkleWatch() {
        TheTickHooks().observe = nullptr;
        watch = nullptr;
    }
    void Look() {
        Sparkle::InstanceList& list = Sparkle::Instances();
        for (auto* m = list.HeadInScene(); m; m = list.Next(m))
            if (seen.insert(Sparkle::Of(m)->Serial()).second)
                made.push_back({Sparkle::Of(m), Sparkle::Of(m)->Velocity()});
    }
    struct Made {
        Sparkle* sparkle;
        Vector velocity;
    };
    // What was made since the last call.
    std::vector<Made> Take() { return std::exchange(made, {}); }

    static inline SparkleWatch* watch = nullptr;
    std::set<std::int32_t> seen;
    std::vector<Made> made;
};

// Four sparkles at once and four more at each end of a 0.2 s pause while the poof is no older
// than its 4.0 s; gone at the first check after that. Its cry is plain, at full power.
TEST_F(PoofTest, APoofBurstsEveryPauseUntilItsTimeIsUp) {
    Open();
    auto* poof = new Poof(DEATH, 4.0f);
    const Smart<Thing> alive(poof);
    const int born = poof->Created().Milliseconds();
    ASSERT_EQ(world->Sounds().size(), 1u);
    EXPECT_EQ(world->Sounds()[0].sound, &Poof::Cry());
    EXPECT_EQ(EffectWorld::NameOf(world->Sounds()[0].sound), "QVS_DIE01");
    EXPECT_FALSE(world->Sounds()[0].positional);
    EXPECT_EQ(world->Sounds()[0].power, 1.0f);

    SparkleWatch watch;
    std::vector<int> bursts; // the ages the bursts came at
    int gone = -1;
    while (gone < 0 && EffectWorld::Now() - born < 5000) {
        const int clock = EffectWorld::Now();
        world->Tick();
        const std::vector<SparkleWatch::Made> made = watch.Take();
        if (!made.empty()) {
            EXPECT_EQ(made.size(), 4u) << "at " << clock - born;
            bursts.push_back(clock - born);
        }
        if (!alive.IsValid()) gone = clock - born;
    }
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.front(), 0);
    for (std::size_t i = 1; i < bursts.size(); ++i) {
        EXPECT_GT(bursts[i] - bursts[i - 1], 200);
        EXPECT_LE(bursts[i] - bursts[i - 1], 200 + FRAME_MS);
    }
    EXPECT_LE(bursts.back(), 4000);
    EXPECT_GT(gone, 4000);
    EXPECT_EQ(gone - bursts.back(), bursts[1] - bursts[0]); // the next check
}

// A sparkle flies at 0 to 10 from the poof, the slow ones the most frequent: about three in ten
// stand still, and stay where they were made. Each is gone after 0.4375 s.
TEST_F(PoofTest, SparklesFlyAtLowSpeedsMostOftenAndGoAfterTheirTwinkle) {
    Open(100);
    new Poof(DEATH, 60.0f);
    SparkleWatch watch;
    std::vector<Smart<Sparkle>> still;
    int sparkles = 0;
    while (EffectWorld::Now() < 60000) {
        world->Tick();
        for (const Smart<Sparkle>& s : still)
            if (s.IsValid()) {
                EXPECT_EQ(s->GetPosition(), DEATH);
            }
        for (const SparkleWatch::Made& s : watch.Take()) {
            ++sparkles;
            const float speed = s.velocity.Length();
            EXPECT_NEAR(speed, std::round(speed), 1e-4f);
            EXPECT_LE(speed, 10.0f + 1e-4f);
            if (speed == 0.0f) still.emplace_back(s.sparkle);
        }
    }
    ASSERT_GT(sparkles, 600);
    const float share = static_cast<float>(still.size()) / static_cast<float>(sparkles);
    EXPECT_GT(share, 0.25f);
    EXPECT_LT(share, 0.35f);

    Open();
    std::vector<Thing*> twinkles;
    for (const Vector& v : {NULLVECTOR, EAST * 10.0f, Vector(3.0f, -4.0f, 0.0f)})
        twinkles.push_back(new Sparkle(DEATH, v));
    for (int age : AgesAtDeletion(twinkles)) {
        EXPECT_GT(age, 437);
        EXPECT_LE(age, 438 + FRAME_MS);
    }
}

// A scream checks every 0.5 s whether its cry still plays: without a cry it is gone after its
// first 0.5 s, with the 2.2-s cry after five checks (2.5 s), with the 1.2-s one after three. The
// cry plays at the place of death at full power.
TEST_F(PoofTest, AScreamLastsUntilTheFirstCheckAfterItsCryHasEnded) {
    Open();
    const struct {
        std::int32_t index;
        const char* cry; // null: none
        int checks;
    } cases[] = {{0, nullptr, 1}, {1, "BSS_DFT02", 5}, {2, "trs_die01", 3}};
    std::vector<Thing*> screams;
    for (const auto& c : cases) {
        world->ClearSounds();
        const Position where = DEATH + EAST * static_cast<float>(10 * c.index);
        auto* scream = new DyingScream(where, c.index);
        EXPECT_EQ(scream->GetPosition(), where);
        screams.push_back(scream);
        if (!c.cry) {
            EXPECT_TRUE(world->Sounds().empty());
            continue;
        }
        ASSERT_EQ(world->Sounds().size(), 1u);
        EXPECT_EQ(world->Sounds()[0].sound, DyingScream::Cry(c.index));
        EXPECT_EQ(EffectWorld::NameOf(world->Sounds()[0].sound), c.cry);
        EXPECT_TRUE(world->Sounds()[0].positional);
        EXPECT_EQ(world->Sounds()[0].power, 1.0f);
    }
    const std::vector<int> ages = AgesAtDeletion(screams);
    for (std::size_t i = 0; i < screams.size(); ++i) {
        // Each check comes with the first frame after the pause, up to a frame late.
        EXPECT_GT(ages[i], 500 * cases[i].checks) << cases[i].index;
        EXPECT_LE(ages[i], (500 + FRAME_MS) * cases[i].checks) << cases[i].index;
    }
    EXPECT_NEAR(DyingScream::Cry(1)->GetDuration(), 2.2f, 0.01f);
}

TEST_F(PoofTest, AScreamOfAnotherIndexIsFatal) {
    Open();
    for (int index : {-1, 3})
        EXPECT_EXIT(new DyingScream(DEATH, index), testing::ExitedWithCode(1),
                    FATAL + "bad DyingScream sound index: " + std::to_string(index) + "\n");
}

} // namespace
