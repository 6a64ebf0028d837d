#include "data/files/GameData.h"
#include "data/files/BaseRecord.h"
#include "data/files/InstallPaths.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// What the asset classes did, in order: "L:name", "F:name", "S:name", "T:name", "B:name".
std::vector<std::string> journal;

// Directory and file name are the same for all of these, so only the group, the name and the
// requirements tell them apart.
class Asset : public GameData {
public:
    // In the initializer the inner "needs" is the parameter, which hides the member of the same
    // name.
    Asset(int group, const char* name, std::vector<GameData*> needs = {})
        : GameData(group, "art", "file", name), needs(std::move(needs)) {}
    const char* SourceExtension() const override { return ".bmp"; }
    const char* DataExtension() const override { return ".wmg"; }
    const char* ClassName() const override { return "Asset"; }
    // Hands out a pointer into the vector's own storage, so it is valid only until needs is
    // changed.
    int Requirements(GameData* const*& list) override {
        list = needs.data();
        return static_cast<int>(needs.size());
    }
    void Load() override { journal.push_back(std::string("L:") + Name()); }
    void Free() override { journal.push_back(std::string("F:") + Name()); }
    void ApplyShading(std::uint8_t) override { journal.push_back(std::string("S:") + Name()); }
    void ApplyTextureLevel(int) override { journal.push_back(std::string("T:") + Name()); }
    void ApplyBitDepth(int) override { journal.push_back(std::string("B:") + Name()); }
    // Not owned. Public so that the cycle test can link two assets after both exist.
    std::vector<GameData*> needs;
};

class Record : public BaseRecord {
public:
    using BaseRecord::BaseRecord;
    const char* ClassName() const override { return "Record"; }
};

class GameDataTest : public testing::Test {
protected:
    // The journal is global and would otherwise carry entries over from the test before.
    void SetUp() override { journal.clear(); }
};

// Groups 10 and 11 share a texture; each has a texture set over it.
struct Shared {
    // Declared first, so it is built before the sets that point to it and destroyed after them.
    Asset texture{12, "texture"};
    Asset setA{10, "setA", {&texture}};
    Asset setB{11, "setB", {&texture}};
};

TEST_F(GameDataTest, ASharedRequirementIsFreedWithItsLastUser) {
    Shared s;
    RequestGroup(10);
    RequestGroup(11);
    SyncGameData();
    // A requirement loads before its first user and only once, although two sets need it.
    EXPECT_EQ(journal, (std::vector<std::string>{"L:texture", "L:setA", "L:setB"}));
    // Both counts reach 2 although group 12 is never requested: each set passes its request on to
    // the texture.
    EXPECT_EQ(s.texture.LoadRequests(), 2);
    EXPECT_EQ(s.texture.UserRequests(), 2);

    journal.clear();
    ReleaseGroup(10);
    SyncGameData();
    EXPECT_EQ(journal, (std::vector<std::string>{"F:setA"}));
    EXPECT_TRUE(s.texture.IsLoaded());
    EXPECT_EQ(s.texture.LoadRequests(), 1);

    journal.clear();
    ReleaseGroup(11);
    SyncGameData();
    // Freeing runs the other way round: the user goes first, then the texture that nothing needs
    // any more.
    EXPECT_EQ(journal, (std::vector<std::string>{"F:setB", "F:texture"}));
    EXPECT_EQ(s.texture.LoadRequests(), 0);
}

TEST_F(GameDataTest, AGroupRequestedTwiceAndReleasedOnceStaysRequested) {
    Shared s;
    RequestGroup(10);
    RequestGroup(10);
    ReleaseGroup(10);
    SyncGameData();
    EXPECT_TRUE(s.setA.IsLoaded());
    // Requests are counted, not flagged: two requests less one release leave 1.
    EXPECT_EQ(s.setA.UserRequests(), 1);
    journal.clear();
    SyncGameData(); // consistent: nothing to do
    // No asset belongs to group 99, so the request must change nothing.
    RequestGroup(99);
    SyncGameData();
    EXPECT_TRUE(journal.empty());
    ReleaseGroup(10);
    SyncGameData();
    EXPECT_FALSE(s.setA.IsLoaded());
    EXPECT_FALSE(s.texture.IsLoaded());
}

TEST_F(GameDataTest, DemandLoadsWithoutCountsAndTheNextSyncFrees) {
    Shared s;
    s.setA.Demand();
    // Demand loads at once, without a sync, and still takes the requirement first.
    EXPECT_EQ(journal, (std::vector<std::string>{"L:texture", "L:setA"}));
    s.setA.Demand();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(s.setA.UserRequests(), 0);
    // False because the asset is already loaded, so there was nothing to do.
    EXPECT_FALSE(s.setA.ForceLoad());
    journal.clear();
    SyncGameData();
    EXPECT_EQ(journal, (std::vector<std::string>{"F:setA", "F:texture"}));
}

TEST_F(GameDataTest, RequestReleaseAndForcedLoads) {
    Shared s;
    // Request returns true only when it causes the load, and Release only when it causes the free.
    // With two requests, that means the first Request and the second Release.
    EXPECT_TRUE(s.setB.Request());
    EXPECT_FALSE(s.setB.Request());
    EXPECT_FALSE(s.setB.Release());
    EXPECT_TRUE(s.setB.Release());
    EXPECT_FALSE(s.texture.IsLoaded());
    EXPECT_FALSE(s.setA.ForceFree());
    EXPECT_TRUE(s.setA.ForceLoad());
    EXPECT_TRUE(s.setA.ForceFree());
    EXPECT_FALSE(s.texture.IsLoaded());
    s.setA.Request();
    // The fatal call happens in the child, so here setA is still loaded and requested and needs
    // the Release below.
    EXPECT_EXIT(s.setA.ForceFree(), testing::ExitedWithCode(1),
                FATAL + "attempt to free requested GameData: Asset:setA\n$");
    s.setA.Release();
}

TEST_F(GameDataTest, RestoredCountsFreeTheLevelsAssetsWhateverTheirOrder) {
    Asset late{20, "late"};
    Shared s;
    Asset startup{0, "startup"};
    RequestGroup(0);
    SyncGameData();
    SaveRequestCounts();
    RequestGroup(10);
    // Demanded but not requested, so the next sync already frees it. That is why "F:late" is
    // missing from the journal checked at the end.
    late.Demand();
    SyncGameData();
    journal.clear();
    RestoreRequestCounts();
    EXPECT_EQ(s.setA.UserRequests(), 0);
    // Restoring changes the user counts at once but frees nothing yet. The still loaded setA keeps
    // its hold on the texture until the sync.
    EXPECT_EQ(s.texture.LoadRequests(), 1);
    SyncGameData();
    EXPECT_EQ(journal, (std::vector<std::string>{"F:setA", "F:texture"}));
    // Group 0 was requested before the counts were saved, so the restored count keeps this asset
    // loaded.
    EXPECT_TRUE(startup.IsLoaded());
    ReleaseGroup(0);
    SyncGameData();
}

TEST_F(GameDataTest, ScreenChangesReachOnlyLoadedAssetsAndOnlyWhatChanged) {
    Asset a{30, "a"}, b{30, "b"}, idle{31, "idle"};
    RequestGroup(30);
    SyncGameData();
    // Sets the starting mode without telling the assets; changing to the same mode then calls
    // nothing either, so the journal holds just the two loads.
    SetDataScreenMode({16, 0, 1});
    ChangeDataScreenMode({16, 0, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"L:a", "L:b"}));
    journal.clear();
    ChangeDataScreenMode({16, 0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"S:a", "S:b"}));
    journal.clear();
    // All three values differ from {16, 0, 0}. Each kind of change goes to both loaded assets
    // before the next kind starts: bit depth, texture level, shading.
    ChangeDataScreenMode({8, 2, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"B:a", "B:b", "T:a", "T:b", "S:a", "S:b"}));
    EXPECT_EQ(CurrentDataScreenMode().bitDepth, 8);
    ReleaseGroup(30);
    SyncGameData();
}

TEST_F(GameDataTest, InstancesShareTheirMasterAndStayLoaded) {
    Record master{40, "models", "gr_tire", "tire"};
    {
        // The inner scope destroys the instances before their master, as is required: a master
        // that still has instances ends the process in its destructor.
        Record one(master), two(master);
        EXPECT_EQ(master.InstanceCount(), 2);
        EXPECT_TRUE(one.IsLoaded());
        EXPECT_TRUE(one.IsInstance());
        EXPECT_STREQ(one.Name(), "tire");
        EXPECT_EQ(one.Master(), &master);
        // Nothing requested group 40, yet the sync must not free an instance as it would a
        // demanded asset.
        SyncGameData();
        EXPECT_TRUE(one.IsLoaded());
        EXPECT_EXIT(master.~Record(), testing::ExitedWithCode(1),
                    FATAL + "base record with instances was destroyed");
    }
    EXPECT_EQ(master.InstanceCount(), 0);
}

TEST_F(GameDataTest, PathsAndPrintedForms) {
    Asset a{1, "tire"};
    // Has a group but no directory, file or name, so the calls in the table below are fatal for
    // it.
    Record anonymous{1};
    // The name "tire" appears only in the data and text paths; the source path is built from
    // directory and file alone.
    EXPECT_EQ(a.SourcePath(), "..\\Assets\\art\\file.bmp");
    EXPECT_EQ(a.DataPath(), DataDirectory() + "\\file_tire.wmg");
    EXPECT_EQ(a.TextPath(), DataDirectory() + "\\file_tire.txt");
    std::ostringstream printed;
    printed << a << ' ' << anonymous;
    // Printing copes with a missing name, whereas calling Name() on the same object is fatal.
    EXPECT_EQ(printed.str(), "Asset:tire Record:<noname>");
    const struct {
        void (*call)(GameData&);
        const char* message;
    } cases[] = {
        {[](GameData& g) { g.Directory(); }, "GameData not file-based"},
        {[](GameData& g) { g.DataPath(); }, "GameData not file-based"},
        {[](GameData& g) { g.SourceExtension(); }, "GameData not file-based"},
        {[](GameData& g) { g.Name(); }, "GameData has no name"},
        {[](GameData& g) { g.Release(); }, "negative user request count: Record:<noname>"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.call(anonymous), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

TEST_F(GameDataTest, CopyArtistFileReplacesTheDataFile) {
    TempTree tree;
    Asset a{1, "tire"};
    TempTree::Write(tree / "Assets/art/file.bmp", "BM source");
    TempTree::Write(tree / "Data/file_tire.wmg", "old");
    // The source can be read but not written, so the copy must work without write access to it.
    std::filesystem::permissions(tree / "Assets/art/file.bmp", std::filesystem::perms::owner_read);
    a.CopyArtistFile();
    EXPECT_EQ(TempTree::Read(tree / "Data/file_tire.wmg"),
              (std::vector<std::uint8_t>{'B', 'M', ' ', 's', 'o', 'u', 'r', 'c', 'e'}));
    std::filesystem::remove(tree / "Assets/art/file.bmp");
    // Literally is needed because the path contains backslashes and dots, which a regex would
    // interpret.
    EXPECT_EXIT(a.CopyArtistFile(), testing::ExitedWithCode(1),
                Literally(FATAL + "error converting artist file: ..\\Assets\\art\\file.bmp\n"));
}

TEST(GameDataDeathTest, ConstructionAndCountChecks) {
    EXPECT_EXIT(Asset(-1, "x"), testing::ExitedWithCode(1), FATAL + "bad data group: -1\n$");
    EXPECT_EXIT(RequestGroup(-3), testing::ExitedWithCode(1), FATAL + "bad data group: -3\n$");
    EXPECT_EXIT(ReleaseGroup(-3), testing::ExitedWithCode(1), FATAL + "bad data group: -3\n$");
    // Directory and name without a file is an error, while leaving out all three is allowed, as
    // the unnamed record above shows.
    EXPECT_EXIT(Record(1, "dir", nullptr, "n"), testing::ExitedWithCode(1),
                FATAL + "file components missing from GameData");
    // The asset is built in the child, so group 50 never exists in the parent. Its count starts at
    // 0 and the release would make it -1.
    EXPECT_EXIT(
        {
            Asset a(50, "a");
            ReleaseGroup(50);
        },
        testing::ExitedWithCode(1), FATAL + "negative user request count: Asset:a\n$");
}

TEST(GameDataDeathTest, RequirementCyclesAreCaughtNotOverflowed) {
    const struct {
        const char* what;
        void (*start)(GameData&);
    } cases[] = {
        {"group request", [](GameData&) { RequestGroup(60); }},
        {"demand", [](GameData& a) { a.Demand(); }},
        {"force load", [](GameData& a) { a.ForceLoad(); }},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                Asset a(60, "a");
                Asset b(61, "b");
                a.needs = {&b};
                b.needs = {&a};
                c.start(a);
                SyncGameData();
            },
            testing::ExitedWithCode(1), FATAL + "cyclical requirements in GameData: Asset:a\n$")
            << c.what;
    }
}

} // namespace
