// A small scene of things heard through the sound system: a noise burst at the left listener
// point, a looping whistle whose thing is deleted, a bell. Each frame places the listener points,
// lets the things play and runs the sound tick, as the simulation tick does; the mix is then
// searched for each sound: made on demand frame by frame, or captured from SDL's disk driver.
#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/sound/SoundRecorder.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/Agent.h"

#include "SoundFixture.h"
#include "tests/audio/MixSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace {

constinit ClassID CRICKET_ID;

class Cricket : public Agent {
public:
    explicit Cricket(const Position& where) {
        Place(where, Orientation());
        SetItemClass(CRICKET_ID, 0);
        EndConstruction();
    }
};

constexpr int FRAME = 735; // samples in a frame of 1/30 s
constexpr int FRAMES = 45;
constexpr int WHISTLE_FROM = 12, BELL_AT = 15, WHISTLE_DELETED = 30;
constexpr float SEPARATION = 60.96f;

struct Mix {
    Channel left, right;
};

double Energy(const Channel& channel, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count && i < channel.size(); ++i)
        sum += channel[i] * channel[i];
    return sum;
}

// The lag (0..300 samples) at which the right channel best matches the left.
int BestLag(const Mix& mix, std::size_t from, std::size_t count) {
    int best = 0;
    double bestScore = -1e300;
    for (int lag = 0; lag <= 300; ++lag) {
        double score = 0.0;
        for (std::size_t i = from;
             i < from + count && i + static_cast<std::size_t>(lag) < mix.right.size(); ++i)
            score += mix.left[i] * mix.right[i + static_cast<std::size_t>(lag)];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// The first sample louder than the threshold.
std::size_t FirstSound(const Channel& channel, double threshold) {
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (std::fabs(channel[i]) > threshold) return i;
    return channel.size();
}

// A tone of amplitude 50 has a power near 625; noise and the other tone stay far below 10.
constexpr double HEARD = 100.0, UNHEARD = 10.0;

class SoundSceneTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        static const bool registered = [] {
            InitializeClassIDs();
            RegisterGroups();
            CRICKET_ID.Register("Cricket", ITEM);
            return true;
        }();
        (void)registered;
        for (const char* name : {"hum", "whistle", "bell"})
            WriteWave(name, MakeStandInWave(name));
        ASSERT_EQ(DescribeStandIn("hum").kind, StandInShape::NOISE);
        ASSERT_EQ(DescribeStandIn("whistle").kind, StandInShape::TONE);
        ASSERT_EQ(DescribeStandIn("bell").kind, StandInShape::TONE);
    }

    // Runs the scene; after each frame's tick, `frameDone` renders or waits.
    template <class FrameDone>
    void RunScene(FrameDone frameDone) {
        SpacialSound hum(9, "scene", "hum", 1.0f);
        MonoSound whistle(9, "scene", "whistle", 1.0f);
        MonoSound bell(9, "scene", "bell", 1.0f);
        {
            auto scene = std::make_unique<Scene>();
            UpdateMicPlacement(Position(), Orientation(), SEPARATION);
            auto* left = new Cricket(LeftMicPosition());
            auto* near = new Cricket(Position(0, 0, 10));
            auto* ringer = new Cricket(Position(0, 0, -10));
            for (int frame = 0; frame < FRAMES; ++frame) {
                UpdateMicPlacement(Position(), Orientation(), SEPARATION);
                if (frame == 0) left->PlaySpacialSound(hum, false, 1.0f);
                if (frame == WHISTLE_FROM) near->PlaySound(whistle, true, 0.5f);
                if (frame == BELL_AT) ringer->PlaySound(bell, false, 0.5f);
                if (frame == WHISTLE_DELETED) {
                    EXPECT_TRUE(near->IsSoundPlaying());
                    delete near;
                }
                TheSoundOutput().Tick(); // the simulation tick's call, after drawing
                frameDone(frame);
            }
            EXPECT_FALSE(left->IsSoundPlaying()); // the burst ended
        }
        ClearAllSounds();
    }

    // The burst at the left point, from the first sound on: louder on the left, and heard on
    // the right 196 samples later (60.96 units farther).
    static std::size_t ExpectTheBurst(const Mix& mix) {
        const std::size_t start = FirstSound(mix.left, 2.0);
        const std::size_t burst = static_cast<std::size_t>(0.15 * 22050);
        EXPECT_LT(start + burst, mix.left.size());
        EXPECT_GT(Energy(mix.left, start, burst), 3.0 * Energy(mix.right, start, burst));
        EXPECT_EQ(BestLag(mix, start, burst), 196);
        return start;
    }
};

const double WHISTLE = DescribeStandIn("whistle").frequency;
const double BELL = DescribeStandIn("bell").frequency;

TEST_F(SoundSceneTest, TheSceneIsHeardInTheMix) {
    Start();
    ASSERT_NE(&TheSoundOutput(), static_cast<SoundOutput*>(&SoundRecorder::Default()));
    Mix mix;
    std::vector<std::int16_t> tail;
    RunScene([&](int frame) {
        const std::vector<std::int16_t> frameMix = Card().Render(FRAME);
        for (std::size_t i = 0; i < frameMix.size(); i += 2) {
            mix.left.push_back(frameMix[i] / 256.0);
            mix.right.push_back(frameMix[i + 1] / 256.0);
        }
        if (frame > WHISTLE_DELETED) tail.insert(tail.end(), frameMix.begin(), frameMix.end());
    });
    const std::size_t start = ExpectTheBurst(mix);
    EXPECT_EQ(FirstSound(mix.right, 0.0), FirstSound(mix.left, 0.0) + 196);
    // Each sound in its frames, in both ears: the whistle from its start to its thing's
    // deletion, the bell from its frame.
    auto frame = [&](int n) { return start + static_cast<std::size_t>(n * FRAME); };
    for (const Channel* ear : {&mix.left, &mix.right}) {
        EXPECT_LT(Power(*ear, frame(WHISTLE_FROM - 2), FRAME, WHISTLE), UNHEARD);
        EXPECT_GT(Power(*ear, frame(WHISTLE_FROM + 2), FRAME, WHISTLE), HEARD);
        EXPECT_GT(Power(*ear, frame(WHISTLE_DELETED - 2), FRAME, WHISTLE), HEARD);
        EXPECT_LT(Power(*ear, frame(BELL_AT - 2), FRAME, BELL), UNHEARD);
        EXPECT_GT(Power(*ear, frame(BELL_AT + 2), FRAME, BELL), HEARD);
    }
    // After the tick that followed the deletion nothing is left to hear.
    EXPECT_EQ(tail, std::vector<std::int16_t>(tail.size(), 0));
    EXPECT_EQ(ThePlayingList().Count(), 0);
}

TEST_F(SoundSceneTest, TheSceneIsHeardThroughTheDiskDriver) {
    const std::filesystem::path capture = tree->Root() / "capture.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    Start(false, platform::SoundCardSettings::Output::DEVICE);
    ASSERT_TRUE(Card().HasDevice());
    // Frames paced by the clock, so that the device's time and the frames' do not drift apart.
    const auto begin = std::chrono::steady_clock::now();
    RunScene([&](int frame) {
        std::this_thread::sleep_until(begin + std::chrono::microseconds(33333) * (frame + 1));
    });
    ShutdownSoundSystem(); // closes the device, and so the file
    started = false;

    const std::vector<std::uint8_t> bytes = TempTree::Read(capture);
    ASSERT_GT(bytes.size(), 2u * 22050 / 2); // half a second at least
    Mix mix;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        mix.left.push_back(bytes[i] - 128.0);
        mix.right.push_back(bytes[i + 1] - 128.0);
    }
    // The device pulls at its own pace, at most in real time: look for each sound, not at a time.
    ExpectTheBurst(mix);
    for (const Channel* ear : {&mix.left, &mix.right}) {
        EXPECT_GT(Loudest(*ear, WHISTLE, FRAME), HEARD);
        EXPECT_GT(Loudest(*ear, BELL, FRAME), HEARD);
        // A looping whistle would go on to the scene's end, where the sounds are cleared and the
        // capture ends: its thing's deletion stopped it.
        EXPECT_LT(Power(*ear, ear->size() - 3 * 1024, 2 * 1024, WHISTLE), UNHEARD);
    }
}

} // namespace
