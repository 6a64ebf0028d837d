/*
 * Checks the groups that pieces join by deriving from them, and the helpers that work on a group's
 * list of instances. The first tests pin the group indices, the bits a piece gets from its chain
 * of base classes, and the lists and counts as pieces are built and deleted. The later ones search
 * the food list for an unclaimed piece, mail the villains within a range and toss the player coin.
 * Scans are the shared state: each list allows a limited number open at once, so a helper must
 * close the one it opens.
 */
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "platform/clock/Clock.h"
#include "world/groups/AllFood.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/Letters.h"
#include "world/groups/ObjectGroups.h"

#include "tests/world/things/TestKinds.h"

#include <functional>

namespace {

// A second class of food, to show that the search goes by item class and not by group alone.
inline constinit ClassID FOOD2_ID;

// A villain that reads its letters.
class Villain : public AllRoboBugs {
public:
    // The flags are worked out from Villain itself, the class that overrides MailHandler.
    // Thing::Place is named outright because this piece has no model or proxy to move along with
    // it.
    Villain(const Position& where) {
        SetItemClass(PIECE_ID, HandlerFlagsOf<Villain>());
        EndConstruction();
        Thing::Place(where, Orientation());
    }
    void MailHandler(CharacterStates&, const MailInfo&) override {}
};

// A piece of the given group and item class; the approach offset goes on to the group's
// constructor. The base depends on the template parameter, so its methods are reached through
// this.
template <class Group>
struct Food : Group {
    Food(ClassID item, float approach) : Group(approach) {
        this->SetItemClass(item, 0);
        this->EndConstruction();
    }
};

// The class IDs are globals that outlast a single test, so the static local registers the two
// foods once per process, after the base fixture's first set-up.
struct GroupsTest : KindsTest {
    void SetUp() override {
        KindsTest::SetUp();
        static const bool registered = [] {
            FOOD1_CLASS_ID.Register("Food1", ITEM);
            FOOD2_ID.Register("Food2", ITEM);
            return true;
        }();
        (void)registered;
    }
};

TEST_F(GroupsTest, TheIndicesAreFixed) {
    const ClassID* groups[] = {
        &ALL_PROPS_CLASS_ID,
        &ALL_POWER_UPS_CLASS_ID,
        &ALL_PHYSICAL_EFFECTS_CLASS_ID,
        &ALL_NORMAL_PROJECTILES_CLASS_ID,
        &ALL_TOLVEK_PROJECTILES_CLASS_ID,
        &ALL_FOOD_CLASS_ID,
        &ALL_FIXED_PROPS_CLASS_ID,
        &ALL_FURNITURE_CLASS_ID,
        &ALL_ROOMS_CLASS_ID,
        &ALL_EXPLOSIONS_CLASS_ID,
        &ALL_VISUAL_EFFECTS_CLASS_ID,
        &ALL_PLAYERS_CLASS_ID,
        &ALL_VILLIANS_CLASS_ID,
        &ALL_EVIL_BUGS_CLASS_ID,
        &ALL_ROBO_BUGS_CLASS_ID,
        &ALL_HUMANS_CLASS_ID,
        &ALL_GOOD_BUGS_CLASS_ID,
        &ALL_HEROES_CLASS_ID,
        &ALL_FIXED_BUGS_CLASS_ID,
    };
    // The place in the table is the expected index, so the order of the rows is itself what is
    // tested: a group moved or inserted shifts the numbers and fails here.
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(groups[i]->Level(), META);
        EXPECT_EQ(groups[i]->Index(), i);
    }
    EXPECT_EQ(Printed(ALL_VISUAL_EFFECTS_CLASS_ID), "<META:AllVisualEffects 10>");
    EXPECT_EQ(Printed(ALL_PLAYERS_CLASS_ID), "<META:AllPlayers 11>");
    EXPECT_EQ(Printed(ALL_FIXED_BUGS_CLASS_ID), "<META:AllFixedBugs 18>");
    // Registering again changes nothing.
    RegisterGroups();
    EXPECT_EQ(ALL_FIXED_BUGS_CLASS_ID.Index(), 18);
}

TEST_F(GroupsTest, AMemberJoinsEveryGroupOfItsChain) {
    auto* bug = new Piece<AllRoboBugs>;
    auto* hero = new Piece<AllHeroes>;
    auto* nid = new Piece<AllGoodBugs>;
    EXPECT_EQ(bug->BaseClass(), ACTOR_CLASS_ID);
    // One bit for each group of the chain, at the group's index: AllPlayers 11, AllVillians 12 and
    // AllRoboBugs 14. The hero below has 11, AllGoodBugs 16 and AllHeroes 17.
    EXPECT_EQ(bug->Groups().Word(0), (1u << 11) | (1u << 12) | (1u << 14));
    EXPECT_TRUE(bug->IsA(ALL_VILLIANS_CLASS_ID));
    EXPECT_FALSE(bug->IsA(ALL_GOOD_BUGS_CLASS_ID));
    EXPECT_EQ(hero->Groups().Word(0), (1u << 11) | (1u << 16) | (1u << 17));

    // Listed in each group of the chain, in the order built.
    auto members = [](auto& list) {
        std::vector<Thing*> seen;
        list.BeginScan();
        // Each list hands out pointers to its own group's type, so Of turns them back into the
        // Thing, which lets lists of different groups be compared with the same pieces.
        while (auto* m = list.NextScan())
            seen.push_back(std::remove_pointer_t<decltype(m)>::Of(m));
        list.EndScan();
        return seen;
    };
    EXPECT_EQ(members(AllPlayers::Instances()), (std::vector<Thing*>{bug, hero, nid}));
    EXPECT_EQ(members(AllVillians::Instances()), (std::vector<Thing*>{bug}));
    EXPECT_EQ(members(AllGoodBugs::Instances()), (std::vector<Thing*>{hero, nid}));
    EXPECT_EQ(members(AllHeroes::Instances()), (std::vector<Thing*>{hero}));
    EXPECT_EQ(members(Actor::Instances()), (std::vector<Thing*>{bug, hero, nid}));

    // Handles convert to any group of the chain.
    Smart<Thing> handle(hero);
    Smart<AllGoodBugs> goodBug(handle);
    EXPECT_EQ(goodBug.Get(), hero);
    EXPECT_EQ(goodBug->blockingFurniture, 0);
}

TEST_F(GroupsTest, TheCountsAddUpThroughBuildingAndDying) {
    auto count = [](auto& list) { return list.CountInScene(); };
    // The sums hold because each piece built here belongs to one of the lowest groups. The five
    // below give 5 players = 3 villains + 2 good bugs, the hero being counted as a good bug too;
    // after the two deletions it is 3 = 1 + 2.
    auto check = [&] {
        EXPECT_EQ(count(AllPlayers::Instances()),
                  count(AllVillians::Instances()) + count(AllGoodBugs::Instances()));
        EXPECT_EQ(count(AllVillians::Instances()), count(AllEvilBugs::Instances()) +
                                                       count(AllRoboBugs::Instances()) +
                                                       count(AllHumans::Instances()));
    };
    std::vector<Thing*> alive = {new Piece<AllEvilBugs>, new Piece<AllHumans>, new Piece<AllHeroes>,
                                 new Piece<AllRoboBugs>, new Piece<AllGoodBugs>};
    check();
    EXPECT_EQ(count(AllPlayers::Instances()), 5);
    delete alive[3];
    delete alive[0];
    check();
    EXPECT_EQ(count(AllVillians::Instances()), 1);
    // A scan keeps going past a member that dies under it and sees one built after its end.
    AllVillians::InstanceList& villains = AllVillians::Instances();
    villains.BeginScan();
    // The human is the only villain when the scan begins. The late one joins the end of the list
    // while the scan stands on the human, so it comes next, and only then does the scan run out.
    auto* human = AllVillians::Of(villains.NextScan());
    EXPECT_EQ(human, alive[1]);
    auto* late = new Piece<AllEvilBugs>;
    EXPECT_EQ(AllVillians::Of(villains.NextScan()), late);
    EXPECT_EQ(villains.NextScan(), nullptr);
    villains.EndScan();
    check();
}

TEST_F(GroupsTest, FindUnclaimedFood1TakesTheFirstFreeFood1) {
    using Food1 = Food<AllFood>;
    EXPECT_EQ(AllFood::FindUnclaimedFood1(), 0);
    auto* cheese = new Food1(FOOD2_ID, 0.0f);
    EXPECT_EQ(AllFood::FindUnclaimedFood1(), 0); // only other food
    auto* first = new Food1(FOOD1_CLASS_ID, 12.5f);
    auto* second = new Food1(FOOD1_CLASS_ID, 0.0f);
    EXPECT_EQ(first->approachOffset, 12.5f);
    EXPECT_EQ(first->claimer, 0);
    // Both are free, and the one built first wins.
    EXPECT_EQ(AllFood::FindUnclaimedFood1().Get(), first);

    auto* claimer = new Piece<AllRoboBugs>;
    first->claimer = claimer;
    EXPECT_EQ(AllFood::FindUnclaimedFood1().Get(), second);
    second->claimer = claimer;
    EXPECT_EQ(AllFood::FindUnclaimedFood1(), 0);
    delete claimer; // the claims lapse with their claimer
    EXPECT_EQ(AllFood::FindUnclaimedFood1().Get(), first);

    // Whatever it finds, the scan it opened is closed; two outer scans stay open around it.
    AllFood::Instances().BeginScan();
    // With two scans open, the search's own is the third and still fits. A third outer scan leaves
    // no room for it, which is the fatal case further down.
    AllFood::Instances().BeginScan();
    EXPECT_EQ(AllFood::FindUnclaimedFood1().Get(), first);
    EXPECT_EQ(AllFood::Instances().ScanDepth(), 2);
    delete first;
    delete second;
    EXPECT_EQ(AllFood::FindUnclaimedFood1(), 0);
    EXPECT_EQ(AllFood::Instances().ScanDepth(), 2);
    AllFood::Instances().BeginScan();
    EXPECT_EXIT(AllFood::FindUnclaimedFood1(), testing::ExitedWithCode(1),
                FATAL + "maximum nested scans exceeded for class: <META:AllFood 5>");
    // The fatal call ran in a child process, so here the three outer scans are still open and are
    // closed one by one.
    for (int i = 0; i < 3; ++i)
        AllFood::Instances().EndScan();
    delete cheese;
}

TEST_F(GroupsTest, AlertVillainsInRangeMailsTheOthersNearby) {
    // The sender is at distance 0 and must still get nothing. The near villain is at exactly 5 (3,
    // 4, 5), so the range includes its limit; the far one, at about 5.008, is just outside.
    auto* sender = new Villain(Position(0, 0, 0));
    auto* near = new Villain(Position(3, 4, 0));
    auto* far = new Villain(Position(3, 4.01f, 0));
    auto* hero = new Piece<AllHeroes>;
    hero->Thing::Place(Position(1, 0, 0), Orientation()); // no model or proxy to place
    AlertVillainsInRange(Smart<AllVillians>(sender), 5.0f);
    EXPECT_EQ(sender->States()->MailCount(), 0);
    EXPECT_EQ(far->States()->MailCount(), 0);
    ASSERT_EQ(near->States()->MailCount(), 1);
    const MailInfo& letter = *near->States()->FirstLetter();
    EXPECT_EQ(letter.code, VILLAIN_ALERTED);
    // The number is pinned as well as the name, so renumbering the letters fails here.
    EXPECT_EQ(letter.code, 3);
    EXPECT_EQ(letter.sender.Get(), sender);
    // The letter is due at the moment it is sent, with no delay.
    EXPECT_EQ(letter.due, letter.sent);
    EXPECT_EQ(AllVillians::Instances().ScanDepth(), 0);
    EXPECT_EXIT(AlertVillainsInRange(Smart<AllVillians>(), 5.0f), testing::ExitedWithCode(1),
                FATAL + "Attempt to dereference NULL Smart< AllVillians >");
}

TEST_F(GroupsTest, PlayerCoinTossesAFreshCoinEachTime) {
    // Seeding makes the sequence the same on each run, so the bounds below cannot fail by chance.
    platform::Srand(7);
    int heads = 0, changes = 0;
    bool last = PlayerCoin().Value();
    for (int i = 0; i < 1000; ++i) { // all in one frame
        const bool toss = PlayerCoin().Value();
        heads += toss;
        changes += toss != last;
        last = toss;
    }
    EXPECT_GT(heads, 400);
    EXPECT_LT(heads, 600);
    // A fair coin changes sides in about half of the tosses. A coin that kept its value for long
    // runs could still show about 500 heads, but not this many changes.
    EXPECT_GT(changes, 400);
}

} // namespace
