// The bucky bugs' letters, class by class: who bursts and with what, who is counted, who leaves
// a cloud, who is dazed, who ignores what.
#include "BuckyTest.h"

#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/Food.h"
#include "effects/PesticideCloud.h"
#include "effects/Shrapnel.h"
#include "effects/Zing.h"
#include "render/models/Model.h"
#include "world/things/VisibleThing.h"

namespace {

using BuckyLettersTest = BuckyTest;

const Position HOME(0.0f, 50.0f, 0.0f);

// What a letter left behind, a tick after it was posted.
struct Outcome {
    bool alive;
    int defeats; // letters 8 to the Director
    int shrapnel;
    int bigShrapnel;
    int explosions;
    int clouds;
    int buzzes;
    int zings;
    bool restarted; // the motive was started anew
    int motive;     // when alive
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.alive == b.alive && a.defeats == b.defeats && a.shrapnel == b.shrapnel &&
           a.bigShrapnel == b.bigShrapnel && a.explosions == b.explosions &&
           a.clouds == b.clouds && a.buzzes == b.buzzes && a.zings == b.zings &&
           a.restarted == b.restarted && (!a.alive || a.motive == b.motive);
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{alive " << o.alive << " defeats " << o.defeats << " shrapnel " << o.shrapnel
               << " big " << o.bigShrapnel << " flash " << o.explosions << " clouds " << o.clouds
               << " buzz " << o.buzzes << " zing " << o.zings << " restarted " << o.restarted
               << " motive " << o.motive << "}";
}

constexpr Outcome BURST_COUNTED{false, 1, 8, 2, 1, 0, 0, 0, false, -1};
constexpr Outcome BURST_SILENT{false, 0, 8, 2, 1, 0, 0, 0, false, -1};
constexpr Outcome IGNORED{true, 0, 0, 0, 0, 0, 0, 0, false, 2};

Outcome WithLoot(Outcome o, BuckyKind kind) {
    if (kind == BuckyKind::INTERMEDIATE) ++o.buzzes;
    if (kind == BuckyKind::HARD) ++o.zings;
    return o;
}

// Each class born on its prize: the Easy bug on a Food1, the Intermediate bug on a mouse trap
// (motive 2), the Hard bug roaming (motive 4: no grub, no hero).
Outcome Expected(BuckyKind kind, int letter) {
    const int home = kind == BuckyKind::HARD ? 4 : 2;
    Outcome ignored = IGNORED;
    ignored.motive = home;
    switch (letter) {
    case 0:
    case 3:
    case 5:
    case 7: return WithLoot(BURST_COUNTED, kind);
    case 4:
    case 6: return WithLoot(BURST_SILENT, kind);
    case 1:
        if (kind == BuckyKind::EASY) return BURST_COUNTED;
        return {true, 0, 0, 0, 0, 0, kind == BuckyKind::INTERMEDIATE ? 1 : 0,
                kind == BuckyKind::HARD ? 1 : 0, true, BuckyBug::DAZED};
    case 8:
        if (kind == BuckyKind::HARD) return WithLoot(BURST_COUNTED, kind);
        return {false, kind == BuckyKind::EASY ? 0 : 1, 0, 0, 0, 1, 0, 0, false, -1};
    case 9:
        if (kind == BuckyKind::HARD) return ignored;
        // The prize is given up: no grub, no hero, so the Easy bug loiters and the Intermediate
        // bug roams.
        return {true, 0, 0, 0, 0, 0, 0, 0, true, kind == BuckyKind::EASY ? 3 : 4};
    default: return ignored;
    }
}

TEST_F(BuckyLettersTest, EachLetterOfEachClass) {
    for (BuckyKind kind : KINDS) {
        for (int letter = 0; letter <= 10; ++letter) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " letter " + std::to_string(letter));
            Open();
            auto* director = NewDirectorStandIn();
            new Food1(HOME + EAST * 60.0f, Orientation(NORTH), 10.0f);
            NewMouseTrapStandIn(HOME + WEST * 60.0f);
            BuckyBug* bug = NewBuckyBug(kind, HOME, Orientation(NORTH), NULLVECTOR);
            Smart<Thing> alive(bug);
            world->Tick();
            const Time started = bug->States()->GetMotive().start;
            world->ClearSounds();
            bug->SendMail(nullptr, letter, StateArgs(), 0.0f);
            Deliver();
            world->Tick(); // the Director reads its letter
            Outcome seen{alive.IsValid(),
                         Defeats(*director),
                         InScene<Shrapnel>(),
                         InScene<BigShrapnel>(),
                         InScene<Explosion>(),
                         InScene<PesticideCloud>(),
                         InScene<Buzz>(),
                         InScene<Zing>(),
                         alive.IsValid() && bug->States()->GetMotive().start != started,
                         alive.IsValid() ? MotiveOf(bug) : -1};
            EXPECT_EQ(seen, Expected(kind, letter));
            // A burst's flash plays the bucky bug's blast.
            EXPECT_EQ(Played("bks_expld01"), seen.explosions);
        }
    }
}

// The burst: eight fragments of the class's visual, the two big pieces from the points 5.5
// ahead and 2.5 to the left, then the right, thrown outwards; the loot at the bug.
TEST_F(BuckyLettersTest, TheBurstsPiecesAndPoints) {
    const Orientation facing(EAST);
    for (BuckyKind kind : KINDS) {
        SCOPED_TRACE(NameOf(kind));
        Open();
        BuckyBug* bug = NewBuckyBug(kind, HOME, facing, NULLVECTOR);
        world->Tick();
        bug->SendMail(nullptr, 4, StateArgs(), 0.0f);
        Deliver();
        const unsigned visual = kind == BuckyKind::EASY ? 2 : kind == BuckyKind::INTERMEDIATE ? 1 : 0;
        int fragments = 0;
        for (auto* m = Shrapnel::Instances().HeadInScene(); m; m = Shrapnel::InstanceList::Next(m)) {
            Shrapnel* piece = Shrapnel::Of(m);
            EXPECT_TRUE(piece->BaseModel().IsVisualShown(visual));
            ++fragments;
        }
        EXPECT_EQ(fragments, 8);
        const Position left = HOME + facing.forward * 5.5f + facing.Left() * 2.5f;
        const Position right = HOME + facing.forward * 5.5f + facing.Right() * 2.5f;
        std::vector<Position> big;
        for (auto* m = BigShrapnel::Instances().HeadInScene(); m;
             m = BigShrapnel::InstanceList::Next(m))
            big.push_back(BigShrapnel::Of(m)->GetPosition());
        ASSERT_EQ(big.size(), 2u);
        // One frame of flight from its point, away from the bug.
        EXPECT_LT((big[0] - left).Length(), 1.5f);
        EXPECT_LT((big[1] - right).Length(), 1.5f);
        EXPECT_GT((big[0] - HOME).Length(), (left - HOME).Length());
    }
}

} // namespace
