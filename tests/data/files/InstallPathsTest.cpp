/*
 * Runs the search for the executable, data and video directories on a staged machine: the registry
 * is a file and the CD-ROM drives are folders, both announced through environment variables. A
 * test sets registry values and disc files, calls FindInstallPaths, then asks DataDirectory and
 * VideoDirectory for the outcome. The search also moves the process's working directory, which
 * outlives a test, so the fixture saves and restores it.
 */
#include "data/files/InstallPaths.h"
#include "platform/registry/Registry.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// An install tree, a registry file and two staged CD-ROM drives.
class InstallPathsTest : public testing::Test {
protected:
    void SetUp() override {
        registry = tree / "registry";
        setenv("TVEK_REGISTRY", registry.c_str(), 1);
        setenv("TVEK_CDROM_ROOTS", ((tree / "d").string() + ":" + (tree / "e").string()).c_str(),
               1);
        fs::create_directories(tree / "d");
        fs::create_directories(tree / "e");
        start = fs::current_path();
    }
    void TearDown() override {
        unsetenv("TVEK_REGISTRY");
        unsetenv("TVEK_CDROM_ROOTS");
        // A successful search leaves the process in Exe, so it moves back here, before the tree
        // member is destroyed.
        fs::current_path(start);
    }
    // Option 1 marks the videos as installed and option 2 the data. An option that is off is left
    // absent, not written as 0, while the options key itself exists either way.
    void Install(bool videos, bool data) {
        ASSERT_TRUE(platform::RegistryWriteValue(INSTALL_KEY, "Exe", (tree / "Exe").string()));
        ASSERT_TRUE(platform::RegistryCreateKey(INSTALL_OPTIONS_KEY));
        if (videos) {
            ASSERT_TRUE(platform::RegistryWriteValue(INSTALL_OPTIONS_KEY, "1", "1"));
        }
        if (data) {
            ASSERT_TRUE(platform::RegistryWriteValue(INSTALL_OPTIONS_KEY, "2", "1"));
        }
    }
    // The marker file is empty: a drive counts as holding the disc by this path alone.
    void PutDisc(const char* drive) { TempTree::Write(tree / drive / "ident/6214907.318.txt", ""); }

    TempTree tree;
    fs::path registry, start;
};

TEST_F(InstallPathsTest, AnInstalledGameNeverNeedsTheCd) {
    Install(true, true);
    // Starting outside Exe makes the change of directory visible.
    fs::current_path(tree.Root());
    FindInstallPaths();
    EXPECT_EQ(fs::current_path(), fs::canonical(tree / "Exe"));
    EXPECT_EQ(DataDirectory(), "..\\Data");
    EXPECT_EQ(VideoDirectory(), "..\\Video");
}

TEST_F(InstallPathsTest, VideosComeFromTheDriveThatHoldsTheDisc) {
    Install(false, true);
    TempTree::Write(tree / "notcd/ident/6214907.318.txt", ""); // not a CD-ROM drive
    // Only the second drive gets the disc, so the search has to carry on past an empty d.
    PutDisc("e");
    FindInstallPaths();
    EXPECT_EQ(VideoDirectory(), (tree / "e").string() + "/install\\video");
    EXPECT_EQ(DataDirectory(), "..\\Data");
    std::string cd;
    EXPECT_TRUE(FindGameCd(cd));
    EXPECT_EQ(cd, (tree / "e").string() + "/install\\");
}

TEST_F(InstallPathsTest, DataFromTheDisc) {
    Install(true, false);
    PutDisc("d");
    FindInstallPaths();
    EXPECT_EQ(DataDirectory(), (tree / "d").string() + "/install\\data");
}

TEST_F(InstallPathsTest, NoMoviesFileStandsInForTheDisc) {
    Install(false, true);
    // With the same options and neither this file nor a disc, the search is fatal, as the first
    // case of FatalCases shows.
    TempTree::Write(tree / "Exe/NOMOVIES.JAV", "");
    FindInstallPaths();
    EXPECT_EQ(VideoDirectory(), "..\\Video");
}

TEST_F(InstallPathsTest, WithoutAnInstallationNothingChangesAndNothingIsWritten) {
    fs::current_path(tree.Root());
    FindInstallPaths();
    EXPECT_EQ(fs::current_path(), fs::canonical(tree.Root()));
    // Looking up missing keys must not create the registry file as a side effect.
    EXPECT_FALSE(fs::exists(registry));
    EXPECT_EQ(DataDirectory(), "..\\Data");
}

TEST_F(InstallPathsTest, FatalCases) {
    const struct {
        const char* what;
        bool videos, data;
        const char* exe;
        std::string message;
    } cases[] = {
        {"videos on the CD, no CD", false, true, nullptr,
         "Please restart Tolvek Bug with the Tolvek Bug CD in the drive."},
        {"data on the CD, no CD", true, false, nullptr,
         "Data is not installed, but the cd is not in the drive"},
        {"install directory gone", true, true, "/nowhere/Exe",
         "Unable to change to the install directory /nowhere/Exe"},
    };
    for (const auto& c : cases) {
        // Values from the previous case would survive otherwise: the first case writes option 2,
        // which the second needs absent.
        fs::remove(registry);
        Install(c.videos, c.data);
        // Runs after Install so that it overwrites the Exe path written there; a null exe keeps
        // the staged one.
        if (c.exe) platform::RegistryWriteValue(INSTALL_KEY, "Exe", c.exe);
        EXPECT_EXIT(FindInstallPaths(), testing::ExitedWithCode(1),
                    Literally(FATAL + c.message + "\n"))
            << c.what;
    }
    fs::remove(registry);
    // A key without its Exe value is fatal, unlike a missing key, which counts as no installation.
    platform::RegistryCreateKey(INSTALL_KEY);
    EXPECT_EXIT(FindInstallPaths(), testing::ExitedWithCode(1),
                FATAL + "Query of registry key Exe failed");
}

} // namespace
