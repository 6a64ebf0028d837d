// The game record: naming a new game, its ".sav" file byte for byte, loading saved games (every
// damaged one refused with the current game untouched), the update after a win.
#include "GameFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

// Tests the life of a game record: made through the name dialog, written to a ".sav" file in the
// scratch tree's Exe folder, loaded back and moved on after a win. Answer plays the user for the
// dialogs that NewGame opens, and SavBytes gives the exact file expected for an empty game. The
// tests work on the global currentGameInfo, which SetUp leaves null, so each one first makes a
// record with NewGame, a load or its own new. The damaged and odd files check that a refused load
// leaves that record as it was.
class GameInfoTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Display(16);
        Start(false);
        OpenWindow();
        gGameControl = new GameControl;
    }
    // Answers the game's name dialog with the text (or cancels it when null) and the overwrite
    // question with OK or Cancel; records which dialogs opened.
    void Answer(const char* name, bool overwrite = true) {
        // The observer runs inside the dialog's own message loop, where the test can't act because
        // NewGame has not returned. It keeps the pointer `name`, so the caller's text must outlive
        // the dialog. `typed` stays true once set, so one call to Answer serves one NewGame: a
        // second name dialog would get no text and wait for good.
        platform::UserInterface::SetNestedLoopObserver(
            [this, name, overwrite, typed = false](platform::UserInterface& face) mutable {
                platform::Dialog* dialog = face.OpenDialog();
                // Nothing is done until the window has handled the messages posted before, so a
                // click can't be posted twice for the same dialog.
                if (!dialog || face.Window().HasPostedMessages()) return;
                const auto click = [&](int control) {
                    // The click is a button press and release at the middle of the control, so it
                    // goes through the dialog's own mouse handling.
                    const platform::ControlRect r = dialog->ControlRectOf(control);
                    face.Window().Post({platform::MessageId::LeftButtonDown, 0, r.x + r.width / 2,
                                        r.y + r.height / 2});
                    face.Window().Post({platform::MessageId::LeftButtonUp, 0, r.x + r.width / 2,
                                        r.y + r.height / 2});
                };
                if (dialog->TemplateId() == DIALOG_GAME_NAME) {
                    if (!name) {
                        // A cancelled name dialog is not added to `opened`; only one that gets a
                        // name is.
                        click(platform::IDCANCEL);
                    } else if (!typed) {
                        opened.push_back(DIALOG_GAME_NAME);
                        // The cast keeps bytes above 127 positive: \351 has to arrive as 233,
                        // while a signed char would make it -23.
                        for (char c : std::string(name))
                            face.Window().Post(
                                {platform::MessageId::Char, static_cast<unsigned char>(c), 0, 0});
                        // OK is clicked only on a later call, once the dialog's text reads back as
                        // the whole name, so a half-typed name is never accepted.
                        typed = true;
                    } else if (dialog->Text(1058, 255) == name) {
                        click(platform::IDOK);
                    }
                } else {
                    // Any dialog other than the name dialog is answered as the overwrite question,
                    // and its template id is recorded so a test can tell which one it was.
                    opened.push_back(dialog->TemplateId());
                    click(overwrite ? platform::IDOK : platform::IDCANCEL);
                }
            });
    }
    static std::vector<std::uint8_t> SavBytes(const std::string& name) {
        // A save is a two-byte name length, low byte first, the name without a terminator, then
        // 265 bytes: two 4-byte levels, the one-byte finished flag and eight tables of eight
        // 4-byte values, 4 + 4 + 1 + 8 * 32.
        std::vector<std::uint8_t> bytes(2 + name.size() + 265, 0);
        bytes[0] = static_cast<std::uint8_t>(name.size());
        bytes[1] = static_cast<std::uint8_t>(name.size() >> 8);
        std::copy(name.begin(), name.end(), bytes.begin() + 2);
        return bytes;
    }
    std::vector<int> opened;
};

TEST_F(GameInfoTest, ANewGameWritesItsFileAtOnce) {
    Answer("abc");
    ASSERT_TRUE(NewGame(settings.get()));
    ASSERT_NE(currentGameInfo, nullptr);
    EXPECT_STREQ(currentGameInfo->Name(), "abc.sav");
    // Length 7, the name, then 265 zero bytes: 274 in all.
    EXPECT_EQ(TempTree::Read(*tree / "Exe/abc.sav"), SavBytes("abc.sav"));
    EXPECT_EQ(SavBytes("abc.sav").size(), 274u);
    EXPECT_NE(gHighScoreBoard, nullptr) << "the first record makes the high-score board";
}

TEST_F(GameInfoTest, TheNameIsCutAtItsFirstFullStop) {
    // Only the text before the first full stop counts: "ma.partie.un" becomes "ma" and then
    // "ma.sav". With the stop in front nothing is left, so ".cache" and ".." are refused.
    struct Case {
        const char* typed;
        const char* file; // null: refused
    } cases[] = {{"ma.partie.un", "ma.sav"}, {"x.", "x.sav"}, {".cache", nullptr}, {"..", nullptr}};
    for (const Case& c : cases) {
        Answer(c.typed);
        EXPECT_EQ(NewGame(settings.get()), c.file != nullptr) << c.typed;
        if (c.file) {
            EXPECT_STREQ(currentGameInfo->Name(), c.file);
            EXPECT_EQ(TempTree::Read(*tree / (std::string("Exe/") + c.file)), SavBytes(c.file));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(*tree / "Exe/.sav"));
    // 199 typed characters and ".sav" make a stored name of 203, which still fits in the low
    // length byte, so the high byte stays 0.
    const std::string longest(199, 'n');
    Answer(longest.c_str());
    ASSERT_TRUE(NewGame(settings.get()));
    EXPECT_EQ(TempTree::Read(*tree / ("Exe/" + longest + ".sav")), SavBytes(longest + ".sav"));
    EXPECT_EQ(SavBytes(longest + ".sav")[0], 203);
}

TEST_F(GameInfoTest, AnExistingFileIsOverwrittenOnlyWhenConfirmed) {
    TempTree::Write(*tree / "Exe/abc.sav", std::string("old"));
    Answer("abc", false);
    EXPECT_FALSE(NewGame(settings.get()));
    // `opened` grows over all the answers of a test, so the list is compared before the second
    // Answer adds to it.
    EXPECT_EQ(opened, (std::vector<int>{DIALOG_GAME_NAME, DIALOG_OVERWRITE}));
    EXPECT_EQ(TempTree::Read(*tree / "Exe/abc.sav"), std::vector<std::uint8_t>({'o', 'l', 'd'}));
    Answer("abc", true);
    EXPECT_TRUE(NewGame(settings.get()));
    EXPECT_EQ(TempTree::Read(*tree / "Exe/abc.sav"), SavBytes("abc.sav"));
}

// Over a file whose name differs only in case, the question, the file written and the name
// stored inside are the one file's: the game takes the name as it stands on disk.
TEST_F(GameInfoTest, OverwritingAFileOfAnotherCaseKeepsItsName) {
    TempTree::Write(*tree / "Exe/abc.sav", std::string("old"));
    Answer("aBc.x", true);
    ASSERT_TRUE(NewGame(settings.get()));
    EXPECT_EQ(opened, (std::vector<int>{DIALOG_GAME_NAME, DIALOG_OVERWRITE}));
    EXPECT_STREQ(currentGameInfo->Name(), "abc.sav");
    EXPECT_EQ(TempTree::Read(*tree / "Exe/abc.sav"), SavBytes("abc.sav"));
    EXPECT_FALSE(std::filesystem::exists(*tree / "Exe/aBc.sav"));
}

// A name beyond ASCII is UTF-8 on disk and stays Windows-1252 in the game; a file saved under
// the name's own bytes (the older form) still loads, and its next save takes the UTF-8 name.
TEST_F(GameInfoTest, FileNamesOnDiskAreUtf8) {
    // "Léa" and "Noël" in the game's code page (octal escapes: é is 351, ë is 353) and in UTF-8.
    const std::string lea = "L\351a", leaUtf8 = "L\303\251a";
    // The one byte 353 becomes the two bytes 303 253, so the name on disk is 5 bytes long while
    // the record keeps 4.
    const std::string noel = "No\353l", noelUtf8 = "No\303\253l";
    Answer(lea.c_str());
    ASSERT_TRUE(NewGame(settings.get()));
    EXPECT_EQ(std::string(currentGameInfo->Name()), lea + ".sav");
    // Only the file's name is converted: the name inside the file, and its length, stay in the
    // game's code page.
    EXPECT_EQ(TempTree::Read(*tree / ("Exe/" + leaUtf8 + ".sav")), SavBytes(lea + ".sav"));
    EXPECT_FALSE(std::filesystem::exists(*tree / ("Exe/" + lea + ".sav")));
    // Asked again, the same name finds its file.
    Answer(lea.c_str(), false);
    EXPECT_FALSE(NewGame(settings.get()));
    EXPECT_EQ(opened.back(), DIALOG_OVERWRITE);

    // The older form is made by hand, since NewGame names its files in UTF-8: the record is
    // written straight to a file named with the code page's bytes.
    GameInfo old;
    std::strcpy(old.NameBuffer(), (noel + ".sav").c_str());
    old.currentLevel = 3;
    old.lastLevelAchieved = 3;
    TempTree::Write(*tree / ("Exe/" + noel + ".sav"), old.Write());
    EXPECT_EQ(LoadGameFromFile(noel + ".sav", settings.get()), 3);
    EXPECT_EQ(std::string(currentGameInfo->Name()), noel + ".sav");
    ASSERT_TRUE(currentGameInfo->SaveGameToFile());
    EXPECT_EQ(TempTree::Read(*tree / ("Exe/" + noelUtf8 + ".sav")), old.Write());
    // The save under the UTF-8 name also has to remove the file that was loaded, or the same game
    // would stand on disk twice.
    EXPECT_FALSE(std::filesystem::exists(*tree / ("Exe/" + noel + ".sav"))) << "no second copy";
}

TEST_F(GameInfoTest, ACancelledNewGameKeepsTheGameInPlay) {
    Answer("first");
    ASSERT_TRUE(NewGame(settings.get()));
    // The pointer is kept to show that the cancelled dialog leaves the very same record in place,
    // not an equal copy.
    GameInfo* playing = currentGameInfo;
    playing->currentLevel = 3;
    playing->lastLevelAchieved = 3;
    playing->numberOfRobobugsDefeated[2] = 17;
    Answer(nullptr);
    EXPECT_FALSE(NewGame(settings.get()));
    EXPECT_EQ(currentGameInfo, playing);
    EXPECT_STREQ(currentGameInfo->Name(), "first.sav");
    EXPECT_EQ(currentGameInfo->numberOfRobobugsDefeated[2], 17);
    // The next save still goes to its file.
    ASSERT_TRUE(currentGameInfo->SaveGameToFile());
    // The length takes 2 bytes and "first.sav" 9, so byte 11 is the low byte of currentLevel, here
    // 3.
    EXPECT_EQ(TempTree::Read(*tree / "Exe/first.sav")[2 + 9], 3);
}

TEST_F(GameInfoTest, ASavedGameLoadsUnderItsOwnBaseNameHere) {
    GameInfo stored;
    // The stored name is a full path with two full stops. Loading drops the folders, cuts at the
    // first stop and adds ".sav", so the game becomes "ma.sav", whatever the file it came from is
    // called.
    std::strcpy(stored.NameBuffer(), "C:\\jeux\\ma.partie.sav");
    stored.currentLevel = 4;
    stored.lastLevelAchieved = 6;
    stored.gameFinished = 1;
    stored.numberOfCurrentLives[4] = 5;
    stored.timeOfLevelCompletion[3] = 125.7f;
    TempTree::Write(*tree / "Exe/copie.sav", stored.Write());
    // The result is the furthest level reached, 6, not the current level, 4; -1 is kept for a load
    // that failed.
    EXPECT_EQ(LoadGameFromFile("copie.sav", settings.get()), 6);
    ASSERT_NE(currentGameInfo, nullptr);
    EXPECT_STREQ(currentGameInfo->Name(), "ma.sav");
    EXPECT_EQ(currentGameInfo->currentLevel, 4);
    EXPECT_EQ(currentGameInfo->gameFinished, 1);
    // The counter comes from the slot of the record's current level: level 4 holds 5 lives.
    EXPECT_EQ(currentGameInfo->CurrentLives(), 5);
    EXPECT_FLOAT_EQ(currentGameInfo->timeOfLevelCompletion[3], 125.7f);
    ASSERT_TRUE(currentGameInfo->SaveGameToFile());
    EXPECT_TRUE(std::filesystem::exists(*tree / "Exe/ma.sav"));
    // 2 length bytes, 265 bytes of data and the 6 characters of "ma.sav": 273.
    EXPECT_EQ(TempTree::Read(*tree / "Exe/ma.sav").size(), 267u + 6u);
    EXPECT_EQ(LoadGameFromFile("absent.sav", settings.get()), -1) << "no file, no message";
}

TEST_F(GameInfoTest, ADamagedSavedGameIsRefusedAndTheGameStays) {
    Answer("playing");
    ASSERT_TRUE(NewGame(settings.get()));
    GameInfo* playing = currentGameInfo;
    playing->currentLevel = 2;
    const std::vector<std::uint8_t> before = playing->Write();

    GameInfo good;
    std::strcpy(good.NameBuffer(), "bon.sav");
    // With a 7-character name the fields start at fixed offsets used below: currentLevel 9,
    // lastLevelAchieved 13, gameFinished 17, then tables of 32 bytes each: current lives 18, zings
    // 50, zaps 82, lives lost 114, zings gained 146, zaps gained 178, times 210, robot bugs 242.
    // The file ends at 274.
    const std::vector<std::uint8_t> bytes = good.Write(); // name length 7
    // Works on a copy of the good file, so each case has one fault and the bytes around it stay
    // valid.
    const auto with = [&bytes](std::size_t at, std::vector<std::uint8_t> values) {
        std::vector<std::uint8_t> changed = bytes;
        std::copy(values.begin(), values.end(), changed.begin() + static_cast<long>(at));
        return changed;
    };
    // Builds a file around a name the game itself would not give. The length bytes are set from
    // the whole text, so they match it however the record measured the name.
    const auto named = [](const std::string& name) {
        GameInfo info;
        std::memcpy(info.NameBuffer(), name.data(), name.size());
        info.NameBuffer()[name.size()] = '\0';
        std::vector<std::uint8_t> file = info.Write();
        file[0] = static_cast<std::uint8_t>(name.size());
        file[1] = static_cast<std::uint8_t>(name.size() >> 8);
        return file;
    };
    std::vector<std::uint8_t> nul = named("bon.sav");
    // Byte 3 is the second character of the name, so the length still says 7 while the text ends
    // after one.
    nul[3] = 0;
    std::vector<std::uint8_t> tooLong = named(std::string(259, 'a'));
    // The low byte 4 and the high byte 1 make 4 + 256 = 260, refused as a length. 259 passes that
    // check, and the case with such a name fails later, on the name itself.
    tooLong[0] = 4; // 260
    tooLong[1] = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN(), negative = -1.0f;
    std::vector<std::uint8_t> nanTime = bytes, negativeTime = bytes;
    // The times begin at 2 + 7 + 201 = 210. The bad values go to different levels: the one that is
    // not a number to level 2, the negative one to level 0, the full day to level 1.
    std::memcpy(&nanTime[2 + 7 + 201 + 8], &nan, 4);
    std::memcpy(&negativeTime[2 + 7 + 201], &negative, 4);
    // 86400 seconds is the limit itself, so this case shows that a time must stay below a day, not
    // just at or under it.
    const float day = 86400.0f;
    std::vector<std::uint8_t> aDay = bytes;
    std::memcpy(&aDay[2 + 7 + 201 + 4], &day, 4);
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<std::uint8_t> emptyName = bytes;
    emptyName[0] = emptyName[1] = 0;
    // The expected fault names the field where reading stopped. Cut at 6 bytes the file ends
    // inside the name; cut at 13 it holds currentLevel but not lastLevelAchieved; without its last
    // byte it fails in the final table. The bytes given to `with` are low byte first, so {0, 0, 1,
    // 0} is 65536, one more than 16 bits hold.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* fault;
    } cases[] = {
        {"empty", {}, "ReadFile failed for saved game file: game name length"},
        {"a name of length 0", emptyName, "Bad value in saved game file: length of game name"},
        {"a name of length 260", tooLong, "Bad value in saved game file: length of game name"},
        {"cut in its name", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
         "ReadFile failed for saved game file: game name"},
        {"cut in its statistics", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),
         "ReadFile failed for saved game file: numberOfRobobugsDefeated"},
        {"cut after its name", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 13),
         "ReadFile failed for saved game file: lastLevelAchieved"},
        {"longer than a game", longer, "Saved game file is longer than a saved game"},
        {"a name with a NUL", nul, "Bad value in saved game file: game name"},
        {"a hidden name", named("dir\\.sav"), "Bad value in saved game file: game name"},
        {"a name ending in a separator", named("C:/jeux/"),
         "Bad value in saved game file: game name"},
        {"a forbidden character", named("a*b.sav"), "Bad value in saved game file: game name"},
        {"a name too long with its \".sav\"", named(std::string(259, 'a')),
         "Bad value in saved game file: game name"},
        {"level 8", with(9, {8}), "Bad value in saved game file: currentLevel"},
        {"level -1", with(9, {0xFF, 0xFF, 0xFF, 0xFF}),
         "Bad value in saved game file: currentLevel"},
        {"reached 9", with(13, {9}), "Bad value in saved game file: lastLevelAchieved"},
        {"finished 2", with(17, {2}), "Bad value in saved game file: gameFinished"},
        {"a time that is not a number", nanTime,
         "Bad value in saved game file: timeOfLevelCompletion"},
        {"a negative time", negativeTime, "Bad value in saved game file: timeOfLevelCompletion"},
        {"a day", aDay, "Bad value in saved game file: timeOfLevelCompletion"},
        {"lives of -5", with(18, {0xFB, 0xFF, 0xFF, 0xFF}),
         "Bad value in saved game file: numberOfCurrentLives"},
        {"zings of 2^31 - 1 at the attic", with(50 + 4 * 7, {0xFF, 0xFF, 0xFF, 0x7F}),
         "Bad value in saved game file: numberOfCurrentZings"},
        {"zaps of -1", with(82 + 4 * 3, {0xFF, 0xFF, 0xFF, 0xFF}),
         "Bad value in saved game file: numberOfCurrentZaps"},
        {"lives lost beyond 16 bits", with(114, {0, 0, 1, 0}),
         "Bad value in saved game file: numberOfLivesLost"},
        {"zings gained below 0", with(146 + 4, {0, 0, 0, 0x80}),
         "Bad value in saved game file: numberOfZingsGained"},
        {"zaps gained beyond 16 bits", with(178, {0, 0, 0, 1}),
         "Bad value in saved game file: numberOfZapsGained"},
        {"robot bugs of -1", with(242 + 4 * 7, {0xFF, 0xFF, 0xFF, 0xFF}),
         "Bad value in saved game file: numberOfRobobugsDefeated"},
    };
    for (const Case& c : cases) {
        TempTree::Write(*tree / "Exe/damaged.sav", c.file);
        // Standard error is captured anew for each case, so the comparison is exact: one message
        // with its own fault and nothing left from the case before.
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGameFromFile("damaged.sav", settings.get()), -1) << c.what;
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            std::string("Message from Tolvek Bugs: Unable to load the saved game damaged.sav: ") +
                c.fault + "\n")
            << c.what;
        EXPECT_EQ(currentGameInfo, playing) << c.what;
        // The same pointer is not enough, as a load could have filled the record in place before
        // it met the fault; the bytes written now must equal those from before the loop.
        EXPECT_EQ(currentGameInfo->Write(), before) << c.what;
    }
    // The good file after them loads.
    TempTree::Write(*tree / "Exe/damaged.sav", bytes);
    // 0 is a success here, the level reached in a fresh record; only -1 means the load was
    // refused.
    EXPECT_EQ(LoadGameFromFile("damaged.sav", settings.get()), 0);
    EXPECT_STREQ(currentGameInfo->Name(), "bon.sav");
}

// A ".sav" that is a pipe used to hang the game in its read, and one that leads to a device such as
// /dev/zero to read it until memory ran out: only a regular file is read, never more of it than a
// save holds, and the others get the box of every bad save.
TEST_F(GameInfoTest, ASavedGameThatIsNotARegularFileIsRefused) {
    Answer("playing");
    ASSERT_TRUE(NewGame(settings.get()));
    GameInfo* playing = currentGameInfo;
    GameInfo good;
    std::strcpy(good.NameBuffer(), "bon.sav");
    std::vector<std::uint8_t> followed = good.Write();
    // 1 << 20 adds 1048576 zero bytes after a valid save; the fault is the same as for one byte
    // too many.
    followed.resize(followed.size() + (1 << 20), 0);
    const std::filesystem::path file = *tree / "Exe/odd.sav";
    struct Case {
        const char* what;
        // The files are made by functions because all the cases use one path, so each can be
        // created only after the one before is gone.
        std::function<void()> make;
        const char* fault;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "Saved game file is not a regular file"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "Saved game file is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(file); },
         "Saved game file is not a regular file"},
        {"a save with a megabyte after it", [&] { TempTree::Write(file, followed); },
         "Saved game file is longer than a saved game"},
    };
    for (const Case& c : cases) {
        // For the link this removes the link itself and not what it points to, so the device is
        // left alone.
        std::filesystem::remove_all(file);
        c.make();
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGameFromFile("odd.sav", settings.get()), -1) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Message from Tolvek Bugs: Unable to load the saved game odd.sav: ") +
                      c.fault + "\n")
            << c.what;
        EXPECT_EQ(currentGameInfo, playing) << c.what;
    }
}

TEST_F(GameInfoTest, AFailedSaveIsReportedAndTheOldFileStays) {
    Answer("abc");
    ASSERT_TRUE(NewGame(settings.get()));
    std::filesystem::remove(*tree / "Exe/abc.sav");
    // A folder now has the save's name, and it isn't empty, so it can be neither opened for
    // writing nor replaced by a file.
    std::filesystem::create_directories(*tree / "Exe/abc.sav/inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(currentGameInfo->SaveGameToFile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Message from Tolvek Bugs: CreateFile failed for saved game file abc.sav\n");
    EXPECT_TRUE(std::filesystem::is_directory(*tree / "Exe/abc.sav/inside"));
}

TEST_F(GameInfoTest, AWinMovesTheRecordOn) {
    currentGameInfo = new GameInfo;
    GameInfo& info = *currentGameInfo;
    info.currentLevel = 2;
    info.lastLevelAchieved = 5;
    // The values are all different so that a mix-up shows: the time, 14 robot bugs, 1 life lost, 2
    // zings and 3 zaps gained, then 4 lives, 5 zings and 6 zaps in hand.
    end = {true, true, 95.5f, 14, 1, 2, 3, 4, 5, 6};
    UpdateGameInfoOnWin();
    EXPECT_EQ(info.currentLevel, 3);
    // The next level, 3, is below the 5 already reached, so replaying an old level doesn't lower
    // the mark. The win at level 5 further down leads to 6 and raises it.
    EXPECT_EQ(info.lastLevelAchieved, 5);
    EXPECT_EQ(info.numberOfLivesLost[2], 1);
    EXPECT_EQ(info.numberOfZingsGained[2], 2);
    EXPECT_EQ(info.numberOfZapsGained[2], 3);
    EXPECT_FLOAT_EQ(info.timeOfLevelCompletion[2], 95.5f);
    EXPECT_EQ(info.numberOfRobobugsDefeated[2], 14);
    // The next level starts with what the hero has now.
    EXPECT_EQ(info.numberOfCurrentLives[3], 4);
    EXPECT_EQ(info.numberOfCurrentZings[3], 5);
    EXPECT_EQ(info.numberOfCurrentZaps[3], 6);
    EXPECT_EQ(info.CurrentZaps(), 6);

    info.currentLevel = 5;
    UpdateGameInfoOnWin();
    EXPECT_EQ(info.lastLevelAchieved, 6);

    // The attic: the game is finished, every level reached, and it starts again at the garage.
    info.currentLevel = 7;
    // A value other than 0, so that the check after the win shows the garage's counters being
    // cleared and not merely never set.
    info.numberOfCurrentLives[0] = 9;
    UpdateGameInfoOnWin();
    EXPECT_EQ(info.currentLevel, 0);
    // 8 is one past the attic's index 7. It is valid as the level reached, so the load below
    // accepts it, though the damaged-file test refuses 8 as a current level.
    EXPECT_EQ(info.lastLevelAchieved, 8);
    EXPECT_EQ(info.gameFinished, 1);
    EXPECT_EQ(info.numberOfCurrentLives[0], 0);
    EXPECT_EQ(info.numberOfCurrentZings[0], 0);
    EXPECT_EQ(info.numberOfCurrentZaps[0], 0);
    // A finished game is saved and loaded as such.
    std::strcpy(info.NameBuffer(), "fini.sav");
    ASSERT_TRUE(info.SaveGameToFile());
    EXPECT_EQ(LoadGameFromFile("fini.sav", settings.get()), 8);
    EXPECT_EQ(currentGameInfo->gameFinished, 1);

    // Without a game control the record gives no counters.
    delete gGameControl;
    // Cleared after the delete because TearDown deletes gGameControl as well, and only a null
    // pointer makes that second delete harmless.
    gGameControl = nullptr;
    EXPECT_EQ(currentGameInfo->CurrentLives(), 0);
}

TEST_F(GameInfoTest, SavingWithoutANameIsFatal) {
    GameInfo nameless;
    EXPECT_EXIT(nameless.SaveGameToFile(), testing::ExitedWithCode(1),
                "SaveGameToFile called when game name is null");
    // This test makes no current record, so currentGameInfo is still null; the nameless one above
    // is a local and doesn't count.
    EXPECT_EXIT(UpdateGameInfoOnWin(), testing::ExitedWithCode(1),
                "UpdateGameInfoOnWin called before currentGameInfo exists");
}

} // namespace
