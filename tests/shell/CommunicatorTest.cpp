// The head-up display: the counters drawn for the scene's hero (9 for 9 and more), cleared
// without one, the hints in turn in the first level only, and the shell's waiting calls: the
// counters after a screen-mode change, and the runtime exit's check of the four globals.
#include "../effects/EffectTest.h"

#include "framework/sound/SoundOutput.h"
#include "program/PlayLevel.h"
#include "render/display/DirectDraw.h"
#include "render/display/GlobalInterfaces.h"
#include "render/display/Surface.h"
#include "render/images/WindowImage.h"
#include "render/window/Window.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/control/GlobalsCheck.h"
#include "shell/screens/Communicator.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <cstdlib>
#include <map>

namespace {

// A sound output whose sounds start only at its tick, as the game's do, and play until ended.
class TickedOutput : public SoundOutput {
public:
    SoundHandle PlayAtTick(PlayableSound& sound, int, float) override {
        started.push_back(&sound);
        const SoundHandle handle{static_cast<std::uint32_t>(started.size()), started.size()};
        queued.push_back(handle.buffer);
        return handle;
    }
    SoundHandle PlayNow(PlayableSound& sound, float, float, int loop, float power) override {
        return PlayAtTick(sound, loop, power);
    }
    void StopAtTick(const SoundHandle&) override {}
    bool IsPlaying(const SoundHandle& handle) override {
        return !handle.IsEmpty() && playing.count(handle.buffer) != 0;
    }
    bool IsValid(const SoundHandle& handle) override { return IsPlaying(handle); }
    void Tick() override {
        for (std::uint32_t b : queued)
            playing[b] = true;
        queued.clear();
    }
    void EndAll() { playing.clear(); }

    std::vector<const PlayableSound*> started;
    std::vector<std::uint32_t> queued;
    std::map<std::uint32_t, bool> playing;
};

class CommunicatorTest : public EffectTest {
protected:
    static void SetUpTestSuite() {
        EffectTest::SetUpTestSuite();
        RegisterWeaponWorldClasses();
    }
    void SetUp() override {
        Open();
        TheHeroCounters() = [](Thing&) { return counts; };
    }
    void TearDown() override {
        TheHeroCounters() = nullptr;
        InstallSoundOutput(nullptr);
        EffectTest::TearDown();
    }
    static Surface& HudSurface(int n) { return Globals().window->GetDirectDraw()->GetSurface(n); }
    // The pixels of a rectangle of a head-up surface.
    static std::vector<std::uint32_t> Pixels(int n, const Rect& r) {
        std::vector<std::uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(HudSurface(n).Raw().PixelAt(x, y));
        return pixels;
    }
    // What the picture alone gives in that rectangle of surface n.
    static std::vector<std::uint32_t> Drawn(int n, WindowImage& image, const Rect& r) {
        Window& window = *Globals().window;
        window.ClearSurface(n);
        window.Blit(n, r, image, Rect(0, 0, r.right - r.left, r.bottom - r.top));
        return Pixels(n, r);
    }
    static std::vector<std::uint32_t> Cleared(int n) {
        Globals().window->ClearSurface(n);
        return Pixels(n, WHOLE);
    }

    static inline HeroCounters counts;
    static inline const Rect WHOLE{0, 0, 36, 57};
    static inline const Rect ICON{0, 0, 36, 31};
    static inline const Rect DIGIT{3, 31, 31, 57};
};

TEST_F(CommunicatorTest, TheCountersShowTheHerosLivesZingsAndZaps) {
    NewHeroStandIn("hero", Position());
    struct Case {
        HeroCounters counts;
        int digits[3];
    } cases[] = {{{3, 2, 1}, {3, 2, 1}},
                 {{12, 0, 9}, {9, 0, 9}},
                 {{0, 45, 8}, {0, 9, 8}},
                 {{4, 5, 6}, {4, 5, 6}},
                 {{7, 8, 7}, {7, 8, 7}}};
    Communicator hud;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.counts.lives << " " << c.counts.zings << " " << c.counts.zaps);
        counts = c.counts;
        hud.ShowCounters();
        std::vector<std::uint32_t> shown[3][2];
        for (int i = 0; i < 3; ++i) {
            shown[i][0] = Pixels(3 + i, ICON);
            shown[i][1] = Pixels(3 + i, DIGIT);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[i][0], Drawn(3 + i, Communicator::Icon(i), ICON)) << i;
            EXPECT_EQ(shown[i][1], Drawn(3 + i, Communicator::Digit(c.digits[i]), DIGIT)) << i;
        }
    }
    // The pictures differ: a digit cannot pass for another.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_NE(Drawn(3, Communicator::Digit(a), DIGIT),
                      Drawn(3, Communicator::Digit(b), DIGIT))
                << a << " " << b;
}

TEST_F(CommunicatorTest, WithoutAHeroTheCountersAreCleared) {
    Communicator hud;
    const std::vector<std::uint32_t> clear = Cleared(3);
    for (int n = 3; n <= 5; ++n)
        Globals().window->Fill(n, Color(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(Pixels(3, WHOLE), clear);
    hud.ShowCounters();
    for (int n = 3; n <= 5; ++n)
        EXPECT_EQ(Pixels(n, WHOLE), clear) << n;
}

TEST_F(CommunicatorTest, HintsTakeTurnsInTheFirstLevelOnly) {
    TickedOutput output;
    InstallSoundOutput(&output);
    Communicator hud;
    for (std::int32_t scene = 1; scene <= 7; ++scene)
        hud.GiveAudioHint(scene);
    EXPECT_TRUE(output.started.empty());
    EXPECT_EQ(hud.HintIndex(), 0);
    // Two calls in one frame both start a hint: the first is not playing before the tick.
    hud.GiveAudioHint(0);
    hud.GiveAudioHint(0);
    ASSERT_EQ(output.started.size(), 2u);
    output.Tick();
    // While the second plays, a call starts nothing but moves on: hint 2 is skipped.
    hud.GiveAudioHint(0);
    EXPECT_EQ(output.started.size(), 2u);
    EXPECT_EQ(hud.HintIndex(), 3);
    output.EndAll();
    hud.GiveAudioHint(0);
    output.Tick();
    output.EndAll();
    hud.GiveAudioHint(0);
    output.EndAll();
    hud.GiveAudioHint(0); // back to the first
    const char* expected[] = {"QVG_HNGR01", "QVG_HNGR06", "QVG_HNGR08", "QVG_HNGR11", "QVG_HNGR01"};
    ASSERT_EQ(output.started.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(EffectWorld::NameOf(output.started[i]), expected[i]) << i;
    EXPECT_EQ(hud.HintIndex(), 1);
    for (const std::int32_t bad : {8, -1})
        EXPECT_EXIT(hud.GiveAudioHint(bad), testing::ExitedWithCode(1),
                    FATAL + "Invalid gameScenes value passed to Communicator::GiveAudioHint\\(\\)");
}

// After a screen-mode change the program redraws the counters: here with no hero, cleared.
TEST_F(CommunicatorTest, AScreenModeChangeRedrawsTheCounters) {
    const std::vector<std::uint32_t> clear = Cleared(4);
    Globals().window->Fill(4, Color(0.0f, 1.0f, 0.0f, 0.0f));
    gCommunicator = new Communicator;
    AfterScreenModeChange();
    EXPECT_EQ(Pixels(4, WHOLE), clear);
    delete std::exchange(gCommunicator, nullptr);
}

// On the runtime's exit path the first global still alive is reported, in this order.
TEST(GlobalsCheckTest, TheRuntimesExitReportsTheFirstGlobalLeft) {
    struct Case {
        int alive; // 0 UserInput, 1 GameControl, 2 Communicator, 3 GameSettings
        const char* message;
    } cases[] = {{0, "UserInput global was not deleted"},
                 {1, "GameControl global was not deleted"},
                 {2, "Communicator global was not deleted"},
                 {3, "GameSettings global was not deleted"}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                // Only the pointers are looked at: a global left over, and every later one too.
                static int dummy;
                if (c.alive <= 0) gUserInput = reinterpret_cast<UserInput*>(&dummy);
                if (c.alive <= 1) gGameControl = reinterpret_cast<GameControl*>(&dummy);
                if (c.alive <= 2) gCommunicator = reinterpret_cast<Communicator*>(&dummy);
                gGameSettings = reinterpret_cast<GameSettings*>(&dummy);
                RegisterGlobalsExitCheck();
                std::exit(0);
            },
            testing::ExitedWithCode(1), FATAL + c.message);
    }
    EXPECT_EXIT(
        {
            RegisterGlobalsExitCheck();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
