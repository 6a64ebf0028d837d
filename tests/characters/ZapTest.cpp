// The zap bolt between two stand-ins: its chains of lightning, laid again every 0.2 s while it
// lasts and while both ends live.
#include "tests/characters/HeroFixture.h"

#include "effects/Lightning.h"
#include "robobugs/Zap.h"
#include "testkit/standins/HeroStandIns.h"

#include <cmath>

namespace {

struct ZapTest : HeroFixture {
    static void SetUpTestSuite() {
        HeroFixture::SetUpTestSuite();
        RegisterHeroStandInClasses();
    }
    void SetUp() override { Flying(); }
    // One tick; the pieces laid in it.
    std::vector<Lightning*> TickPieces() {
        const std::uint32_t frame = frameCounter;
        Ticks(1);
        std::vector<Lightning*> pieces;
        auto& list = Lightning::Instances();
        for (Lightning* l = Lightning::Of(list.HeadInScene()); l;
             l = Lightning::Of(list.Next(l)))
            if (l->CreatedFrame() == frame) pieces.push_back(l);
        return pieces;
    }
};

TEST_F(ZapTest, AChainHasAPieceForEachTenUnitsStartedFacingTheSource) {
    // The source faces north: the bolt starts 1 ahead of it.
    const Position from(50.0f, 100.0f, 0.0f);
    const Position start = from + Vector(0.0f, 0.0f, 1.0f);
    const struct {
        Vector d;
        std::vector<float> along;
    } cases[] = {
        {Vector(25.0f, 0.0f, 0.0f), {5.263158f, 15.263158f, 25.263158f}},
        {Vector(0.0f, 0.0f, 0.5f), {5.263158f}},
        {Vector(0.0f, 0.0f, 0.0f), {5.263158f}},
        {Vector(0.0f, -15.0f, 20.0f), {5.263158f, 15.263158f, 25.263158f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d.x << ' ' << c.d.y << ' ' << c.d.z);
        auto* source = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, from, 0.0f);
        auto* target = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, start + c.d, 0.0f);
        new Zap(Smart<Thing>(source), Smart<Thing>(target), 1.0f, NULLVECTOR);
        const std::vector<Lightning*> pieces = TickPieces();
        ASSERT_EQ(pieces.size(), c.along.size());
        const Direction dir = c.d == NULLVECTOR ? UP : Direction(c.d);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Vector off = pieces[i]->GetPosition() - start;
            EXPECT_NEAR(off.Length(), c.along[i], 1e-3f);
            EXPECT_NEAR(AngleBetween(Direction(off), dir), 0.0f, 1e-3f);
            EXPECT_NEAR(AngleBetween(pieces[i]->GetOrientation().forward, dir.Opposite()), 0.0f,
                        1e-3f);
        }
        delete source;
        delete target;
        Ticks(4);
    }
}

// A count of pieces that does not fit in a byte is kept whole.
TEST_F(ZapTest, ALongBoltIsNeverCutShort) {
    EXPECT_EQ(Zap::PieceCount(0.0f), 1u);
    EXPECT_EQ(Zap::PieceCount(0.5f), 1u);
    EXPECT_EQ(Zap::PieceCount(10.0f), 1u);
    EXPECT_EQ(Zap::PieceCount(10.5f), 2u);
    EXPECT_EQ(Zap::PieceCount(2551.0f), 256u);
    EXPECT_EQ(Zap::PieceCount(3000.0f), 300u);
    // More pieces than a frame can draw: the chain is laid from within the zap's handler, as the
    // state pass would, and cleared before anything is drawn.
    const Position from(0.0f, 200.0f, 0.0f);
    auto* source = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, from, 0.0f);
    auto* target = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID,
                                                from + Vector(0.0f, 0.0f, 3001.0f), 0.0f);
    auto* zap = new Zap(Smart<Thing>(source), Smart<Thing>(target), 1.0f, NULLVECTOR);
    const int before = Lightning::Instances().CountInScene();
    zap->States()->SetHandlerContext(MOTIVE_SPAWN_HANDLER_FLAG);
    zap->MotiveSpawnHandler(const_cast<Motive&>(zap->States()->GetMotive()));
    zap->States()->SetHandlerContext(0);
    EXPECT_EQ(Lightning::Instances().CountInScene() - before, 300);
    while (Lightning::Instances().CountInScene() > before)
        delete Lightning::Of(Lightning::Instances().TailIn(CurrentSceneIndex()));
    delete zap;
    delete source;
    delete target;
}

// A chain at once and one as each 0.2 s pause ends, while the time lasts and both ends live.
TEST_F(ZapTest, ChainsComeEveryFifthOfASecondWhileTheBoltLasts) {
    for (bool targetDies : {false, true}) {
        SCOPED_TRACE(targetDies);
        const Position from(0.0f, 100.0f, 0.0f);
        auto* source = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, from, 0.0f);
        auto* target = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID,
                                                    from + Vector(0.0f, 0.0f, 20.0f), 0.0f);
        const Smart<Thing> zap(new Zap(Smart<Thing>(source), Smart<Thing>(target),
                                       targetDies ? 2.0f : 0.3f, Vector(0.0f, -7.3f, 0.0f)));
        const int started = gameClock.Milliseconds();
        std::vector<int> chains;
        while (zap.IsValid()) {
            ASSERT_LT(gameClock.Milliseconds() - started, 3000);
            if (!TickPieces().empty()) chains.push_back(gameClock.Milliseconds() - started);
            if (targetDies && chains.size() == 1 && target) {
                delete target;
                target = nullptr;
            }
        }
        if (targetDies) {
            EXPECT_EQ(chains.size(), 1u);
        } else {
            ASSERT_EQ(chains.size(), 2u);
            // The pause is counted on the clock as the tick reads it.
            EXPECT_NEAR(chains[1] - chains[0], 200, 2 * frameMs);
        }
        delete source;
        delete target;
    }
}

} // namespace
