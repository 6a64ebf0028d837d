/*
 * Checks ComputeVolume, which turns a power factor and one or two distances into an attenuation
 * for each ear and tells whether the result can be heard. The overloads without a distance, with
 * one and with two are held to the same scale and limits.
 */
#include "audio/sound/SoundVolume.h"

#include "SoundFixture.h"

namespace {

TEST(SoundVolumeTest, AFactorAndADistanceGiveAnAttenuation) {
    const struct {
        float power, distance;
        int attenuation;
        bool audible;
    } cases[] = {
        {1.0f, 30.0f, 0, true},
        {1.0f, 10.0f, 0, true}, // nearer than 30 is as loud as 30
        {1.0f, 60.0f, -602, true},
        {1.0f, 120.0f, -1204, true},
        {0.5f, 30.0f, -602, true},
        {0.1f, 60.0f, -2602, true},
        // 0.1f is a little above a tenth: -1999.99999 truncates towards zero.
        {0.1f, 30.0f, -1999, true},
        // -3000.6 truncates to -3000, just audible; -3045.8 is not.
        {0.0316f, 30.0f, -3000, true},
        {0.03f, 30.0f, -3045, false},
        {1.0f, 3000.0f, -4000, false},
        // Below the reference intensity the level is 0: silence.
        {0.0f, 30.0f, -10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " at " << c.distance);
        // Neither output is expected to be 1, so one that was not written would show. Both are set
        // even when the sound is inaudible.
        int left = 1, right = 1;
        EXPECT_EQ(ComputeVolume(c.power, c.distance, left, right), c.audible);
        EXPECT_EQ(left, c.attenuation);
        EXPECT_EQ(right, c.attenuation);
    }
    int left = 1, right = 1;
    EXPECT_TRUE(ComputeVolume(0.5f, left, right)); // heard from 30
    EXPECT_EQ(left, -602);
}

// Each ear is worked out alone, and the sound is audible if either reaches -3000. In the last row
// the ear at 10 counts as 30, so both get -3045 and neither is heard.
TEST(SoundVolumeTest, EachEarHasItsOwnAttenuation) {
    const struct {
        float power, leftDistance, rightDistance;
        int left, right;
        bool audible;
    } cases[] = {
        {0.5f, 30.0f, 60.0f, -602, -1204, true},
        {0.04f, 30.0f, 1000.0f, -2795, -5841, true}, // one ear is enough
        {0.04f, 1000.0f, 30.0f, -5841, -2795, true},
        {0.03f, 30.0f, 10.0f, -3045, -3045, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.power << " at " << c.leftDistance << ", " << c.rightDistance);
        int left = 1, right = 1;
        EXPECT_EQ(ComputeVolume(c.power, c.leftDistance, c.rightDistance, left, right), c.audible);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

// A factor outside 0 to 1 or a negative distance ends the program, in each overload.
TEST(SoundVolumeTest, BadArgumentsAreFatal) {
    int left, right;
    EXPECT_EXIT(ComputeVolume(1.5f, left, right), testing::ExitedWithCode(1),
                FATAL + "bad powerFactor parameter to ComputeVolume: 1.5\n$");
    EXPECT_EXIT(ComputeVolume(-0.25f, 30.0f, left, right), testing::ExitedWithCode(1),
                FATAL + "bad powerFactor parameter to ComputeVolume: -0.25\n$");
    EXPECT_EXIT(ComputeVolume(0.5f, -1.0f, left, right), testing::ExitedWithCode(1),
                FATAL + "bad distance to ComputeVolume: -1\n$");
    // A valid left distance does not excuse a negative right one. The parentheses are escaped
    // because the expected message is a regular expression.
    EXPECT_EXIT(ComputeVolume(0.5f, 3.0f, -2.5f, left, right), testing::ExitedWithCode(1),
                FATAL + "bad distance parameter\\(s\\) to ComputeVolume: 3 -2.5\n$");
}

} // namespace
