// The cheat menus and the programmers' commands, run as the window procedure runs them, over a
// scene of stand-ins that carry the receivers' class identities and keep the letters they get.
#include "shell/control/CheatCommands.h"

#include "ShellFixture.h"

#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "data/files/GameData.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "level/LevelClasses.h"
#include "program/GameMain.h"
#include "program/GameWindowProc.h"
#include "program/Seams.h"
#include "render/models/Animation.h"
#include "robobugs/RoboBugClasses.h"
#include "shell/control/GameControl.h"
#include "shell/settings/GameSettingItem.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"
#include "world/things/PhysicalThing.h"
#include "world/things/VisibleThing.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// A receiver: a thing of the given class on the given kind or group, with a mail handler that
// the letters wait for (no tick runs here, so they stay queued where the test reads them).
template <class Kind>
class StandIn : public Kind {
public:
    // The class identity is an argument because a kind such as AllHeroes does not fix it: the
    // tests pass TOLVEK_CLASS_ID with that kind. Kind is a dependent base, so its members are
    // reached through this-> to be found when the template is instantiated. The class is set
    // before construction is ended, and the thing is placed last.
    StandIn(const ClassID& id, const Position& where = Position()) {
        this->SetItemClass(id, HandlerFlagsOf<StandIn>());
        this->EndConstruction();
        Thing::Place(where, Orientation());
    }
    void MailHandler(CharacterStates&, const MailInfo&) override {}
};

// SetUp calls this before each test, but class registration belongs to the whole process. The
// static local's initialiser runs on the first call and is skipped on later ones, so a second test
// in the same process registers nothing again.
void RegisterReceivers() {
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterGroups();
        RegisterTolvekClass();
        RegisterLevelClasses();
        RegisterHouseCharacterClasses();
        FillHeroSeams();
        FillLevelSeams();
        FillHouseSeams();
        RegisterRoboBugClasses();
        RegisterDavurClass();
        RegisterVudadeClass();
        RegisterRoriroClass();
        RegisterVezivoClass();
        return true;
    }();
    (void)registered;
}

// The virtual-key code of a letter is the code of its upper-case character, here 0x57. A
// lower-case 'w' would be 0x77, which is the code of F8.
constexpr std::uint32_t VK_W = 'W';

class CheatsTest : public ShellFixture {
protected:
    // The classes are registered before a test can construct a StandIn, which needs its class
    // identity. The last call sets the asset side to 16 bits, texture level 0 and shading on; the
    // title screen test counts on that level 0.
    void SetUp() override {
        ShellFixture::SetUp();
        RegisterReceivers();
        Start();
        Open(ScreenMode(1, 16, 1, 1, 1, 0, true, false, 1, false));
        gGameControl = new GameControl;
        SetDataScreenMode({16, 0, 1});
    }

    // The switches, the programmer flag and the data screen mode are globals that outlive the
    // fixture, so they are put back here even where a test left them changed; the W key test, for
    // one, ends with programmerMode at 1. The scene goes first, while the game control and the
    // window still exist.
    void TearDown() override {
        scene.reset();
        delete gGameControl;
        gGameControl = nullptr;
        KeyframeAnimationEnabled = true;
        TextureAnimationEnabled = true;
        collisionsEnabled = 1;
        programmerMode = 0;
        SetDataScreenMode({});
        ShellFixture::TearDown();
    }

    // The game's window without its menu strip's user interface (a box is then only written to
    // standard error), in the given mode.
    void Open(const ScreenMode& mode) {
        // The assignment below would by itself construct the new window before destroying the old
        // one, so the old one is closed first. Globals() gets a plain pointer; the fixture keeps
        // the ownership and must set the pointer again whenever it opens another window.
        CloseWindow();
        window = std::make_unique<Window>(mode, 122, true, WindowProc);
        Globals().window = window.get();
    }

    // The script walked to the garage's play step (logo, title, prolog, map, play).
    void Play() {
        // Does nothing if the game is already at play. The number of steps is not written down
        // here, so a step added before play would not break the tests that start with this call.
        while (gGameControl->GameState() != GAME_PLAY)
            gGameControl->NextStep();
    }

    // A new scene with two of each receiver, the older first.
    void Populate() {
        // Two of each kind let a test tell a command that picks one receiver from a command that
        // reaches the whole class. Starting with a new scene also drops the letters of the command
        // before, so a loop can call this once per case.
        NewScene();
        for (int n = 1; n <= 2; ++n) {
            const std::string k = " " + std::to_string(n);
            Add("Tolvek" + k, new StandIn<AllHeroes>(TOLVEK_CLASS_ID));
            Add("NidDoor" + k, new StandIn<NidDoorMember>(NID_DOOR_CLASS_ID));
            Add("Vudade" + k, new StandIn<VudadeMember>(VUDADE_CLASS_ID));
            Add("Davur" + k, new StandIn<DavurMember>(DAVUR_CLASS_ID));
            Add("Mom" + k, new StandIn<AllHumans>(MOM_CLASS_ID));
            Add("Dad" + k, new StandIn<DadMember>(DAD_CLASS_ID));
            Add("TransportGrub" + k, new StandIn<TransportGrubMember>(TRANSPORT_GRUB_CLASS_ID));
            Add("Voziriza" + k, new StandIn<VozirizaMember>(VOZIRIZA_CLASS_ID));
            Add("Roriro" + k, new StandIn<RoriroMember>(RORIRO_CLASS_ID));
            Add("Vezivo" + k, new StandIn<VezivoMember>(VEZIVO_CLASS_ID));
            Add("Zapper" + k, new StandIn<ZapperMember>(ZAPPER_CLASS_ID));
            Add("Director" + k, new StandIn<DirectorMember>(DIRECTOR_CLASS_ID));
        }
    }

    // The old scene is destroyed before the new one is constructed. With the assignment alone both
    // would exist for a moment, while Scene::Current() can name just one.
    void NewScene() {
        scene.reset();
        scene = std::make_unique<Scene>();
    }

    // Names are filed by serial and stay in the map when the scene changes; a serial used again
    // simply gets its new name. A thing that may receive letters must be added here, since
    // Letters() looks names up with at(), which throws for an unknown serial.
    void Add(const std::string& name, Thing* thing) { names[thing->Serial()] = name; }

    // "name: letter" for each letter waiting in the scene, sorted; every letter from nobody, with
    // an empty argument record, due at once.
    std::vector<std::string> Letters() const {
        std::vector<std::string> seen;
        // Without a scene there are no things in it to walk, so the answer is an empty list. The
        // test that runs the commands with no scene depends on this.
        if (!Scene::Current()) return seen;
        for (Thing* thing = Thing::Instances().HeadInScene(); thing;
             thing = Thing::InstanceList::Next(thing)) {
            // A thing without states has no letter queue to read, so it is passed over before
            // States() is used.
            if (!thing->HasStates()) continue;
            for (const MailInfo* letter = thing->States()->FirstLetter(); letter;
                 letter = DoubleList<MailInfo, &MailInfo::link>::Next(letter)) {
                EXPECT_EQ(letter->sender == 0, true);
                EXPECT_EQ(letter->payload.value, 0);
                EXPECT_EQ(letter->payload.thing == 0, true);
                EXPECT_EQ(letter->payload.classId, ClassID());
                EXPECT_EQ(letter->due, letter->sent);
                seen.push_back(names.at(thing->Serial()) + ": " + std::to_string(letter->code));
            }
        }
        // The order is that of text and not of numbers: "Tolvek 2: 11" comes before "Tolvek 2: 7".
        // Sorting frees the expectations from the order of the instance list and of the mailing.
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    // A menu command as the menu sends it.
    void Command(std::uint32_t id) {
        // Takes the whole menu path, including the end of the pause. Tests that call
        // ProcessCheatKey or RunPlayerCheat directly skip that path and leave the game state to
        // the command itself.
        DoMenuCommand(*window->Handle(), {platform::MessageId::Command, id, 0, 0});
    }

    std::unique_ptr<Scene> scene;
    std::map<std::int32_t, std::string> names;
};

// Builds the list that Letters() should return: "Mom 2" with letter 7 becomes "Mom 2: 7". The
// receivers are taken by value so they can be extended in place, and the result is sorted to match
// the sorting in Letters().
std::vector<std::string> To(std::vector<std::string> receivers, int letter) {
    for (std::string& r : receivers)
        r += ": " + std::to_string(letter);
    std::sort(receivers.begin(), receivers.end());
    return receivers;
}

// Voziriza is a bug fixed in place, not a villain.
const std::vector<std::string> VILLAINS = {"Davur 1",  "Davur 2",  "Mom 1",    "Mom 2",
                                           "Roriro 1", "Roriro 2", "Vezivo 1", "Vezivo 2",
                                           "Zapper 1", "Zapper 2"};

struct LetterCase {
    std::uint32_t id;
    // The menu text appears just in failure messages; nothing is looked up by it.
    const char* text;
    std::vector<std::string> receivers;
    int letter;
    // Also tells which function handles the identifier when a test skips the menu: ProcessCheatKey
    // if true, RunPlayerCheat if false.
    bool pauses; // the programmers' menu; positions 5 and 6 run during play
};

// A receiver list with number 2 alone means that the command picks one receiver, the newer; a list
// with both numbers means that it reaches the whole class. So 40089 expects "Roriro 2" while 40088
// expects both of the Vezivos.
const std::vector<LetterCase> LETTER_CASES = {
    {40188, "1 vie", {"Tolvek 2"}, 5, false},
    {40189, "1 bombe", {"Tolvek 2"}, 7, false},
    {40190, "1 bouclier", {"Tolvek 2"}, 6, false},
    {40191, "1 crachat salé", {"Tolvek 2"}, 8, false},
    {40192, "Détruire tous les ennemis (position 6)", VILLAINS, 6, false},
    {40064, "Ajouter 1 vie", {"Tolvek 2"}, 9, true},
    {40065, "Ajouter 1 bombe", {"Tolvek 2"}, 11, true},
    {40066, "Ajouter 1 bouclier", {"Tolvek 2"}, 10, true},
    {40067, "Ajouter 100 vies", {"Tolvek 2"}, 12, true},
    {40124, "Ajouter 100 bombes", {"Tolvek 2"}, 14, true},
    {40125, "Ajouter 100 boucliers", {"Tolvek 2"}, 13, true},
    {40140, "Ajouter 100 crachats salés", {"Tolvek 2"}, 15, true},
    {40197, "Mort", {"Tolvek 2"}, 16, true},
    {40085, "Donner allumette à Tolvek", {"Tolvek 2"}, 17, true},
    {40086, "Craquer allumette", {"Tolvek 2"}, 18, true},
    {40068, "Détruire tous les ennemis", VILLAINS, 5, true},
    {40082, "Eliminer les bombardeurs", {"Zapper 1", "Zapper 2"}, 5, true},
    {40087, "Eliminer les tueurs", {"Zapper 1", "Zapper 2"}, 5, true},
    {40088, "Eliminer Vezivo'", {"Vezivo 1", "Vezivo 2"}, 5, true},
    {40089, "Eliminer Roriro", {"Roriro 2"}, 5, true},
    {40090, "Eliminer Voziriza", {"Voziriza 2"}, 6, true},
    {40076, "Placer allumette à l'entrée", {"NidDoor 2"}, 11, true},
    {40083, "Placer fromage à l'entrée ", {"NidDoor 2"}, 12, true},
    {40077, "Placer cire à l'entrée", {"NidDoor 2"}, 13, true},
    {40078, "Libérer Vudade", {"Vudade 2"}, 5, true},
    {40079, "Eliminer Vudade", {"Vudade 2"}, 4, true},
    {40080, "Distraire Davur", {"Davur 2"}, 15, true},
    {40084, "Distraire maman", {"Mom 2"}, 7, true},
    {40081, "Eliminer moucheron sherpa", {"TransportGrub 2"}, 3, true},
};

// The commands with nothing to show for themselves: switches, traces and the empty options.
const std::vector<std::uint32_t> QUIET_COMMANDS = {40136, 40137, 40138, 40172, 40173,
                                                   40174, 40175, 40176, 40177, 40178};

TEST_F(CheatsTest, EachCommandMailsItsReceiverItsLetter) {
    Play();
    for (const LetterCase& c : LETTER_CASES) {
        // A fresh scene for each case, or the letters still queued from the cases before would be
        // counted again.
        Populate();
        if (c.pauses) gGameControl->Pause();
        Command(c.id);
        EXPECT_EQ(Letters(), To(c.receivers, c.letter)) << c.id << " " << c.text;
        // The menu's pause is over after a programmers' command; the others never paused.
        EXPECT_EQ(gGameControl->GameState(), GAME_PLAY) << c.id << " " << c.text;
    }
}

// Two rounds: first with no scene at all, then with a scene that holds a single Dad, a class that
// none of the commands writes to. The commands are called directly, so both the missing scene and
// the missing class have to be handled by the commands themselves.
TEST_F(CheatsTest, WithoutTheReceiverACommandDoesNothing) {
    Play();
    gGameControl->Pause();
    for (const bool withScene : {false, true}) {
        scene.reset();
        if (withScene) scene = std::make_unique<Scene>();
        // A thing that is none of the receivers.
        if (withScene) Add("Dad", new StandIn<DadMember>(DAD_CLASS_ID));
        for (const LetterCase& c : LETTER_CASES) {
            if (c.pauses) {
                ProcessCheatKey(c.id);
            } else {
                // The result says that the identifier is a player command, not that a letter was
                // sent: it is true here although nobody can receive one.
                EXPECT_TRUE(RunPlayerCheat(c.id));
            }
            EXPECT_EQ(Letters(), std::vector<std::string>{}) << c.id << " " << c.text;
        }
        for (const std::uint32_t id : QUIET_COMMANDS)
            ProcessCheatKey(id);
        // The capture starts after the quiet commands have run, so whatever they write to standard
        // error is not part of this comparison.
        testing::internal::CaptureStderr();
        ShowHeroPosition();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(CheatsTest, OnTheTitleScreenEveryCommandDoesNothing) {
    gGameControl->NextStep();
    ASSERT_EQ(gGameControl->GameState(), GAME_START_SCREEN);
    Populate();
    // The states are noted before the first command, so the loop below compares with what the
    // settings really held instead of assuming a value.
    std::map<int, std::int32_t> items;
    for (int id : {40102, 40103, 40104, 40106, 40107, 40108, 40111, 40170, 40109})
        items[id] = gGameSettings->FindGameSettingItem(id)->State();
    std::vector<std::uint32_t> all = QUIET_COMMANDS;
    for (const LetterCase& c : LETTER_CASES)
        all.push_back(c.id);
    // These four change something other than mail: 40193 and 40126 the level items, 40123 the
    // script's step, 40134 the texture level. The checks in the loop cover those effects as well
    // as the letters.
    for (std::uint32_t id : {40193u, 40126u, 40123u, 40134u})
        all.push_back(id);
    for (const std::uint32_t id : all) {
        Command(id);
        EXPECT_EQ(Letters(), std::vector<std::string>{}) << id;
        EXPECT_EQ(gGameControl->GameState(), GAME_START_SCREEN) << id;
        EXPECT_EQ(gGameControl->Step(), 1) << id;
        EXPECT_TRUE(KeyframeAnimationEnabled && TextureAnimationEnabled && collisionsEnabled) << id;
        EXPECT_EQ(CurrentDataScreenMode().textureLevel, 0) << id;
        for (const auto& [item, state] : items)
            EXPECT_EQ(gGameSettings->FindGameSettingItem(item)->State(), state) << id;
    }
}

// The same receivers hear different letters from the small menus and the programmers' menu.
TEST_F(CheatsTest, TheSmallMenusAndTheProgrammersMenuSendDifferentLetters) {
    Play();
    Populate();
    Command(40189); // "1 bombe"
    // The small menu's command runs during play and the programmers' command under a pause, so the
    // pause comes between them. The scene is not renewed in between; both letters must be waiting
    // at the end.
    gGameControl->Pause();
    Command(40065); // "Ajouter 1 bombe"
    EXPECT_EQ(Letters(), (std::vector<std::string>{"Tolvek 2: 11", "Tolvek 2: 7"}));
    Populate();
    Command(40192); // position 6
    gGameControl->Pause();
    Command(40068); // the programmers' menu
    std::vector<std::string> both = To(VILLAINS, 5);
    for (const std::string& v : To(VILLAINS, 6))
        both.push_back(v);
    // Joining two sorted lists does not give a sorted one: "Davur 1: 6" must stand right after
    // "Davur 1: 5", not after the last letter 5.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Letters(), both);
}

TEST_F(CheatsTest, TheSwitchesFlipAndFlipBack) {
    struct Case {
        std::uint32_t id;
        // A function and not a stored value, so the switch is read at the moment of the check and
        // not when the table was built.
        std::function<bool()> on;
    };
    const Case cases[] = {
        {40136, [] { return KeyframeAnimationEnabled; }},
        {40137, [] { return TextureAnimationEnabled; }},
        {40138, [] { return collisionsEnabled == 1; }},
    };
    Play();
    for (const Case& c : cases) {
        for (const bool expected : {false, true}) {
            // The pause is needed again for each flip, because the menu command before it has put
            // the game back into play.
            gGameControl->Pause();
            Command(c.id);
            EXPECT_EQ(c.on(), expected) << c.id;
            // Only its own switch moved.
            int off = 0;
            for (const Case& other : cases)
                off += other.on() ? 0 : 1;
            // With the check above this pins down which switch moved: after the first flip one
            // switch is off and it is the command's own, after the second none is. It relies on
            // the three being on at the start, which TearDown restores.
            EXPECT_EQ(off, expected ? 0 : 1) << c.id;
        }
    }
}

TEST_F(CheatsTest, OpeningAllLevelsEnablesTheBackMenuAndTheEnding) {
    const int items[] = {40102, 40103, 40104, 40106, 40107, 40108, 40111, 40170, 40109};
    for (const std::uint32_t command : {40193u, 40126u}) {
        // The items are set to values other than 0 for each command anew. Otherwise the second
        // command would find the zeros left by the first and pass without doing anything.
        for (int id : items)
            gGameSettings->FindGameSettingItem(id)->SetState(id == 40111 ? 2 : 4, false);
        if (command == 40193) {
            // The script has not been walked to play in this test, so the commands are called
            // directly and not through the menu.
            EXPECT_TRUE(RunPlayerCheat(command));
        } else {
            ProcessCheatKey(command);
        }
        for (int id : items)
            EXPECT_EQ(gGameSettings->FindGameSettingItem(id)->State(), 0) << command << " " << id;
    }
    // The high scores of the levels are not among them.
    EXPECT_NE(gGameSettings->FindGameSettingItem(40150)->State(), 0);
}

TEST_F(CheatsTest, IncrementingTheScriptTakesTheNextStep) {
    Play();
    gGameControl->Pause();
    // Read after the pause, so that just the effect of the command is measured.
    const std::uint16_t step = gGameControl->Step();
    Command(40123);
    EXPECT_EQ(gGameControl->Step(), step + 1);
    EXPECT_EQ(gGameControl->GameState(), GAME_CASH_OUT);
}

// Three "Textures" bring the level of the loaded assets round to where it was; on an 8-bit
// display they never hear of another depth, and the window keeps its mode.
TEST_F(CheatsTest, TexturesCycleTheLevelAndKeepTheDepth) {
    // An asset that writes down what it is told, in order. Depth and shading are recorded too, so
    // that an unwanted call of either would show up in the comparison at the end.
    struct Listener : GameData {
        Listener() : GameData(0, "listener") {}
        const char* ClassName() const override { return "Listener"; }
        void ApplyBitDepth(int bits) override { calls.push_back("depth " + std::to_string(bits)); }
        void ApplyTextureLevel(int level) override {
            calls.push_back("level " + std::to_string(level));
        }
        void ApplyShading(std::uint8_t on) override {
            calls.push_back("shading " + std::to_string(on));
        }
        std::vector<std::string> calls;
    } asset;
    Display(8);
    const ScreenMode mode(2, 8, 1, 1, 1, 1, false, false, 1, false);
    Open(mode);
    // Texture level 1 is the starting point, so three commands must give 2, 0 and 1 again: the
    // level wraps after 2.
    SetDataScreenMode({8, 1, 0});
    // The asset has to be loaded to hear of the changes, and it is freed again before this local
    // object goes out of scope. The exact list also shows that loading and freeing add no calls of
    // their own.
    asset.ForceLoad();
    for (int i = 0; i < 3; ++i)
        ProcessCheatKey(40134);
    asset.ForceFree();
    EXPECT_EQ(asset.calls, (std::vector<std::string>{"level 2", "level 0", "level 1"}));
    EXPECT_EQ(CurrentDataScreenMode().bitDepth, 8);
    EXPECT_EQ(CurrentDataScreenMode().textureLevel, 1);
    EXPECT_EQ(CurrentDataScreenMode().shading, 0);
    EXPECT_EQ(*window->ScreenSettings(), mode);
    // No request for another mode may be left waiting either; the settings compared above would
    // not show it yet.
    EXPECT_EQ(window->RequestedMode(), nullptr);
}

TEST_F(CheatsTest, WShowsWhereTheHeroIsOnlyToTheProgrammers) {
    Play();
    NewScene();
    Add("Tolvek 1", new StandIn<AllHeroes>(TOLVEK_CLASS_ID, Position(9, 9, 9)));
    // The two heroes stand in different places, so the text shows which one was asked: the newer,
    // not the one at 9, 9, 9. These coordinates are exact in binary floating point and print
    // without rounding.
    Add("Tolvek 2", new StandIn<AllHeroes>(TOLVEK_CLASS_ID, Position(1.5f, -2, 0.25f)));
    const platform::WindowMessage w{platform::MessageId::KeyDown, VK_W, 0, 0};
    for (const std::uint8_t programmer : {0, 1}) {
        programmerMode = programmer;
        testing::internal::CaptureStderr();
        // The key goes to the window procedure as a key message, not as a menu command, and the
        // game is not paused for it.
        GameWindowProc(*window->Handle(), w);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  programmer ? "Message from Tolvek Bugs: TOLVEK IS AT: [ 1.5, -2, 0.25 ]\n" : "");
        EXPECT_EQ(gGameControl->GameState(), GAME_PLAY) << "the game goes on";
    }
}

TEST_F(CheatsTest, AnUnknownIdentifierIsFatal) {
    // 40188 is a valid command of the small menu, yet ProcessCheatKey does not know it; the two
    // functions have separate sets of identifiers. EXPECT_EXIT runs the call in a child process,
    // so the exit does not end the test and the loop goes on to the next identifier.
    for (const std::uint32_t id : {40069u, 40127u, 40188u, 40198u}) {
        EXPECT_EXIT(ProcessCheatKey(id), testing::ExitedWithCode(1),
                    "^Fatal error in Tolvek Bugs: unrecognized cheatkey in ProcessCheatKey\n$")
            << id;
    }
}

// The scans nest in the class lists: a command that scans a list with three scans of it open
// already stops at the limit, naming the list.
TEST_F(CheatsTest, TheScansUseTheClassLists) {
    Play();
    Populate();
    struct Case {
        std::uint32_t id;
        std::function<void()> open;
        const char* list;
    };
    // Where the text stops after the class name, the index is left open and the case does not
    // depend on it. The match is a search from the start of the message, so the rest of the line
    // needs no pattern.
    const Case cases[] = {
        {40068, [] { AllVillians::Instances().BeginScan(); }, "<META:AllVillians 12>"},
        {40192, [] { AllVillians::Instances().BeginScan(); }, "<META:AllVillians 12>"},
        {40088, [] { VezivoMember::Instances().BeginScan(); }, "<ITEM:Vezivo "},
        {40082, [] { ZapperMember::Instances().BeginScan(); }, "<ITEM:Zapper "},
        {40087, [] { ZapperMember::Instances().BeginScan(); }, "<ITEM:Zapper "},
        {40172, [] { Thing::Instances().BeginScan(); }, "<THING:Thing 0>"},
        {40173, [] { VisibleThing::Instances().BeginScan(); }, "<MULTI:VisibleThing "},
        {40174, [] { PhysicalThing::Instances().BeginScan(); }, "<MULTI:PhysicalThing "},
        {40175, [] { MovingThing::Instances().BeginScan(); }, "<MULTI:MovingThing "},
    };
    for (const Case& c : cases) {
        auto run = [&c] {
            // These scans are left open on purpose. The lambda runs just inside EXPECT_EXIT, in
            // the child process, so the parent's lists keep no open scans and the next case starts
            // from none.
            for (int i = 0; i < 3; ++i)
                c.open();
            // RunPlayerCheat returns false for an identifier that is not its own, which hands the
            // command on to ProcessCheatKey. The order matters: the other way round, 40192 would
            // end in the unrecognized key error instead of the scan limit.
            if (!RunPlayerCheat(c.id)) ProcessCheatKey(c.id);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(1),
                    std::string("^Fatal error in Tolvek Bugs: maximum nested scans exceeded for "
                                "class: ") +
                        c.list)
            << c.id;
    }
}

TEST_F(CheatsTest, OptionTwoCountsTheRetainedModeObjects) {
    // Counted before the scene exists, because the window and the fixture may hold objects
    // already. The test compares differences and not totals, and the scene is left empty so that
    // nothing but its own frame is added.
    const RetainedModeCounts before = CountRetainedModeObjects();
    EXPECT_EQ(before.frames, static_cast<int>(platform::Frame::LiveFrames().size()));
    scene = std::make_unique<Scene>();
    const RetainedModeCounts after = CountRetainedModeObjects();
    EXPECT_EQ(after.frames, before.frames + 1); // the scene's root frame
    EXPECT_EQ(after.meshes, before.meshes);
    ProcessCheatKey(40177); // shows nothing
}

} // namespace
