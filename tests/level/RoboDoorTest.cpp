// The robot door: its choice over (policy, deficits) with the even draw among tied kinds, its
// letters, the quota it keeps in the scene (shared by two doors), its release with the sound,
// a release that finds nothing chosen, and its fatal checks.
#include "../effects/WeaponTest.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/IntentState.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "testkit/worlds/DirectorWorld.h"

#include <array>
#include <bit>
#include <functional>
#include <map>
#include <vector>

namespace {

using D = RoboDoor;
using Deficits = std::array<std::int32_t, 6>;

// The choice by policy and deficits (in choice order): the share of many seeded draws each kind
// gets (a kind not listed never comes; -1 is none).
TEST(RoboDoorChoiceTest, ByPolicyAndDeficits) {
    struct Case {
        const char* name;
        std::int32_t policy;
        Deficits deficits;
        std::int32_t current;
        std::map<std::int32_t, float> shares;
    };
    const Case cases[] = {
        {"a tie of two: half each", 0, {2, 0, 2, 1, 0, 0}, -1, {{0, 0.5f}, {2, 0.5f}}},
        {"a tie of three: a third each",
         0,
         {1, 3, 0, 3, 0, 3},
         -1,
         {{1, 1.0f / 3}, {3, 1.0f / 3}, {5, 1.0f / 3}}},
        {"one largest: no draw", 0, {0, 1, 0, 0, 0, 0}, -1, {{1, 1.0f}}},
        {"largest of several", 0, {1, 2, 0, 0, 0, 4}, -1, {{5, 1.0f}}},
        {"none short", 0, {0, 0, 0, 0, 0, 0}, 3, {{-1, 1.0f}}},
        {"the last short", 1, {1, 0, 0, 1, 0, 0}, -1, {{3, 1.0f}}},
        {"the first short", 2, {1, 0, 0, 1, 0, 0}, -1, {{0, 1.0f}}},
        {"the last, none short", 1, {0, 0, 0, 0, 0, 0}, 4, {{-1, 1.0f}}},
        {"the first, none short", 2, {0, 0, 0, 0, 0, 0}, 4, {{-1, 1.0f}}},
        {"another policy keeps the kind", 3, {1, 1, 1, 1, 1, 1}, 4, {{4, 1.0f}}},
        {"another policy keeps none", -1, {1, 1, 1, 1, 1, 1}, -1, {{-1, 1.0f}}},
    };
    constexpr int DRAWS = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Srand(7);
        IntegerEngine draw(0, 1, 0.0f, 0);
        std::map<std::int32_t, int> seen;
        for (int i = 0; i < DRAWS; ++i)
            ++seen[D::Choose(c.policy, c.deficits, c.current, draw)];
        for (const auto& [kind, count] : seen)
            EXPECT_TRUE(c.shares.count(kind)) << "kind " << kind;
        for (const auto& [kind, share] : c.shares)
            EXPECT_NEAR(static_cast<float>(seen[kind]) / DRAWS, share, 0.03f) << "kind " << kind;
    }
}

class RoboDoorTest : public WeaponTest {
protected:
    static void SetUpTestSuite() {
        WeaponTest::SetUpTestSuite();
        RegisterDirectorWorldClasses();
    }
    void TearDown() override {
        director.reset();
        WeaponTest::TearDown();
    }
    DirectorWorld& OpenDoors(int doors) {
        platform::Srand(1);
        DirectorWorld::Options o;
        o.level = 3;
        o.roboDoors = doors;
        o.nidDoor = false;
        director = std::make_unique<DirectorWorld>(o);
        director->World().ClearSounds();
        return *director;
    }
    // Three easy bucky bugs, deciding every second from now.
    static RoboDoorPlan ThreeEasyBuckyBugs() {
        RoboDoorPlan plan;
        plan.interval = 1.0f;
        plan.quotas[RoboDoorPlan::EASY_BUCKY_BUG] = 3;
        return plan;
    }
    static int Live() { return EasyBuckyBug::Instances().CountInScene(); }
    int Released() const {
        int n = 0;
        for (const auto& s : director->World().Sounds())
            if (EffectWorld::NameOf(s.sound) == "robodoor_rel01") ++n;
        return n;
    }
    static void FromMail(Thing& thing, const std::function<void()>& call) {
        thing.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
        call();
        thing.States()->SetHandlerContext(0);
    }

    std::unique_ptr<DirectorWorld> director;
};

// The letters: the policy, one quota each (the value truncated), the interval from now; others
// change nothing.
TEST_F(RoboDoorTest, Letters) {
    struct Case {
        std::int32_t letter;
        float value;
        std::int32_t policy;
        std::array<std::int16_t, 6> quota;
        float interval;
    };
    const Case cases[] = {
        {0, 0.0f, 0, {}, 5.0f},
        {1, 9.0f, 1, {}, 5.0f},
        {2, 0.0f, 2, {}, 5.0f},
        {3, 2.9f, 0, {2, 0, 0, 0, 0, 0}, 5.0f},
        {4, 1.0f, 0, {0, 1, 0, 0, 0, 0}, 5.0f},
        {5, 7.5f, 0, {0, 0, 7, 0, 0, 0}, 5.0f},
        {6, -1.5f, 0, {0, 0, 0, -1, 0, 0}, 5.0f},
        {7, 4.0f, 0, {0, 0, 0, 0, 4, 0}, 5.0f},
        {8, 3.0f, 0, {0, 0, 0, 0, 0, 3}, 5.0f},
        {9, 2.5f, 0, {}, 2.5f},
        {10, 8.0f, 0, {}, 5.0f},
        {-1, 8.0f, 0, {}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        DirectorWorld& w = OpenDoors(1);
        RoboDoor& door = *w.RoboDoors()[0];
        door.interval = 5.0f;
        door.nextDecision = 1000.0f;
        StateArgs args;
        args.value = std::bit_cast<std::int32_t>(c.value);
        door.SendMail(nullptr, c.letter, args, 0.0f);
        const float now = EffectWorld::Now() * 0.001f;
        w.Tick();
        w.Tick();
        EXPECT_EQ(door.policy, c.policy);
        EXPECT_EQ(door.quota, c.quota);
        EXPECT_EQ(door.interval, c.interval);
        if (c.letter == 9) {
            EXPECT_GE(door.nextDecision, now + 2.5f);
            EXPECT_LE(door.nextDecision, now + 2.5f + 0.04f);
        } else
            EXPECT_EQ(door.nextDecision, 1000.0f);
        TearDown();
    }
}

// A plan of three easy bucky bugs keeps three in the scene: each one killed is replaced. Two
// doors with the plan share the count; every bug comes with the door's sound.
TEST_F(RoboDoorTest, KeepsItsQuotaSharedByTwoDoors) {
    for (int doors : {1, 2}) {
        SCOPED_TRACE(doors);
        DirectorWorld& w = OpenDoors(doors);
        for (RoboDoor* door : w.RoboDoors())
            door->SetPlan(ThreeEasyBuckyBugs());
        w.TickFor(30.0f);
        EXPECT_EQ(Live(), 3);
        EXPECT_EQ(Released(), 3);
        for (int kill = 0; kill < 2; ++kill) {
            auto* bug = EasyBuckyBug::Of(EasyBuckyBug::Instances().HeadInScene());
            delete bug;
            w.Tick();
            EXPECT_EQ(Live(), 2);
            w.TickFor(10.0f);
            EXPECT_EQ(Live(), 3);
        }
        EXPECT_EQ(Released(), 5);
        TearDown();
    }
}

// A released bug leaves at the door's place, facing as it does, at 100 units a second along
// its facing.
TEST_F(RoboDoorTest, ReleasesThroughTheDoor) {
    DirectorWorld& w = OpenDoors(1);
    RoboDoor& door = *w.RoboDoors()[0];
    struct Made {
        Position where;
        Orientation facing;
        Vector velocity;
    };
    static std::vector<Made> made;
    static RoboBugKind real;
    made.clear();
    real = TheRoboBugKinds()[D::HARD_BUCKY_BUG];
    TheRoboBugKinds()[D::HARD_BUCKY_BUG].make = [](const Position& where, const Orientation& facing,
                                                   const Vector& velocity) {
        made.push_back({where, facing, velocity});
        return real.make(where, facing, velocity);
    };
    RoboDoorPlan plan;
    plan.interval = 1.0f;
    plan.quotas[RoboDoorPlan::HARD_BUCKY_BUG] = 1;
    door.SetPlan(plan);
    while (made.empty() && EffectWorld::Now() < 10000)
        w.Tick();
    TheRoboBugKinds()[D::HARD_BUCKY_BUG] = real;
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].where.x, door.GetPosition().x);
    EXPECT_EQ(made[0].where.y, door.GetPosition().y);
    EXPECT_EQ(made[0].where.z, door.GetPosition().z);
    EXPECT_EQ(made[0].facing.forward.z, door.GetOrientation().forward.z);
    EXPECT_NEAR(made[0].velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(made[0].velocity.z, 100.0f, 1e-4f);
    EXPECT_EQ(HardBuckyBug::Instances().CountInScene(), 1);
    EXPECT_EQ(Released(), 1);
}

// A plan's quota of one kind (in the plan's order, hardest spitter first) brings exactly one
// robot bug of that class out of the door.
TEST_F(RoboDoorTest, EachQuotaReleasesItsOwnKind) {
    struct Case {
        int planQuota;
        const char* name;
        int (*live)();
    };
    const Case cases[] = {
        {RoboDoorPlan::HARD_ATTACK_SPITTER, "HardAttackSpitter",
         [] { return HardAttackSpitter::Instances().CountInScene(); }},
        {RoboDoorPlan::INTERMEDIATE_ATTACK_SPITTER, "IntermediateAttackSpitter",
         [] { return IntermediateAttackSpitter::Instances().CountInScene(); }},
        {RoboDoorPlan::EASY_ATTACK_SPITTER, "EasyAttackSpitter",
         [] { return EasyAttackSpitter::Instances().CountInScene(); }},
        {RoboDoorPlan::HARD_BUCKY_BUG, "HardBuckyBug",
         [] { return HardBuckyBug::Instances().CountInScene(); }},
        {RoboDoorPlan::INTERMEDIATE_BUCKY_BUG, "IntermediateBuckyBug",
         [] { return IntermediateBuckyBug::Instances().CountInScene(); }},
        {RoboDoorPlan::EASY_BUCKY_BUG, "EasyBuckyBug",
         [] { return EasyBuckyBug::Instances().CountInScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorWorld& w = OpenDoors(1);
        RoboDoorPlan plan;
        plan.interval = 1.0f;
        plan.quotas[static_cast<std::size_t>(c.planQuota)] = 1;
        w.RoboDoors()[0]->SetPlan(plan);
        w.TickFor(12.0f);
        EXPECT_EQ(c.live(), 1);
        EXPECT_EQ(Released(), 1);
        TearDown();
    }
}

// With an interval of 0 the door decides at every run; when a kind's deficit vanishes between the
// choice and the release, the release finds nothing chosen and lets nothing out.
TEST_F(RoboDoorTest, AReleaseWithNothingChosenReleasesNothing) {
    DirectorWorld& w = OpenDoors(1);
    RoboDoor& door = *w.RoboDoors()[0];
    RoboDoorPlan plan;
    plan.quotas[RoboDoorPlan::EASY_BUCKY_BUG] = 1;
    door.SetPlan(plan);
    while (door.States()->GetIntent().type != D::RELEASE && EffectWorld::Now() < 10000)
        w.Tick();
    ASSERT_EQ(door.States()->GetIntent().type, D::RELEASE);
    new EasyBuckyBug(Position(0.0f, 50.0f, 0.0f), Orientation(), Vector());
    w.TickFor(3.0f);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(Released(), 0);
    EXPECT_EQ(door.chosenKind, D::NONE);
}

using RoboDoorDeathTest = RoboDoorTest;

TEST_F(RoboDoorDeathTest, FatalChecks) {
    struct Case {
        const char* text;
        std::function<void(RoboDoor&)> spoil;
    };
    const Case cases[] = {
        {"bad robobug type to generate in robodoor INTENT_SPAWN_HANDLER",
         [](RoboDoor& door) { door.chosenKind = 6; }},
        {"RoboDoor in illegal state",
         [](RoboDoor& door) {
             static const IntentState third(2, 0.0f);
             FromMail(door, [&] { door.States()->ZapIntent(third); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(
            {
                DirectorWorld& w = OpenDoors(1);
                RoboDoor& door = *w.RoboDoors()[0];
                w.Tick();
                c.spoil(door);
                w.TickFor(5.0f);
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), FATAL + c.text);
    }
}

} // namespace
