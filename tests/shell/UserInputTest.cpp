/*
 * Checks how UserInput turns held keys and a joystick's raw readings into three axes and three
 * latched buttons. A test puts the held keys in the fixture's set and the stick in its
 * FakeJoystick, calls Start to build the UserInput, polls, and then asks for the results. Poll
 * comes before GetAxes and PollButtons before the button calls, so that the new keys and stick
 * have been read. The joystick's rudder and axis count must be set before a UserInput is built,
 * because its constructor probes them.
 */
#include "ShellFixture.h"

#include <thread>

namespace {

constexpr std::uint32_t LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, CLEAR = 0x0C;
constexpr std::uint32_t HOME = 0x24, PRIOR = 0x21, SPACE = 0x20, SHIFT = 0x10, CONTROL = 0x11;

class UserInputTest : public ShellFixture {};

// One row: the devices in use, the keys held, the raw stick readings from 0 to 65535, and the axes
// expected, from -1 to 1.
struct AxisCase {
    const char* name;
    bool joystickInUse, keyboardInUse;
    std::set<std::uint32_t> keys;
    std::uint32_t stickX, stickY, stickR;
    float x, y, r;
};

TEST_F(UserInputTest, AxesMixTheKeyboardOverTheJoystick) {
    constexpr float RIGHT_STICK = 65535.0f / 65535.0f * 2.0f - 1.0f;
    // The middle reading is not quite zero: 32768 / 65535 * 2 - 1 is about 0.000015. The y axis is
    // turned round, so a raw 0 gives +1 and the middle gives -centre.
    const float centre = 32768.0f * (1.0f / 65535.0f) * 2.0f - 1.0f;
    // The rows run in order on one UserInput. The second keeps the first one's stick and only lets
    // go of the key, which shows that the key covered the stick's value without replacing it.
    const AxisCase cases[] = {
        {"Left beats the stick pushed right",
         true,
         true,
         {LEFT},
         65535,
         32768,
         32768,
         -1.0f,
         -centre,
         centre},
        {"the stick's value comes back without the key",
         true,
         true,
         {},
         65535,
         32768,
         32768,
         RIGHT_STICK,
         -centre,
         centre},
        {"Down and Up together: the negative key first",
         false,
         true,
         {DOWN, UP},
         0,
         0,
         0,
         0.0f,
         -1.0f,
         0.0f},
        {"Clear and Up together", false, true, {CLEAR, UP}, 0, 0, 0, 0.0f, -1.0f, 0.0f},
        {"Up alone", false, true, {UP}, 0, 0, 0, 0.0f, 1.0f, 0.0f},
        {"Home turns one way, Page Up the other", false, true, {HOME}, 0, 0, 0, 0.0f, 0.0f, -1.0f},
        {"R turns like Page Up", false, true, {'R'}, 0, 0, 0, 0.0f, 0.0f, 1.0f},
        {"E and R together: E first", false, true, {'E', 'R', PRIOR}, 0, 0, 0, 0.0f, 0.0f, -1.0f},
        {"pushing forward gives +1", true, false, {UP}, 32768, 0, 32768, centre, 1.0f, centre},
        {"the joystick alone ignores the keys",
         true,
         false,
         {LEFT},
         0,
         65535,
         65535,
         -1.0f,
         -1.0f,
         1.0f},
        {"the keyboard alone ignores the stick", false, true, {RIGHT}, 0, 0, 0, 1.0f, 0.0f, 0.0f},
    };
    // With a joystick found at the start, a row may put it in use without meeting the fatal check
    // for a missing one.
    Start(true);
    for (const AxisCase& c : cases) {
        input->joystickInUse = c.joystickInUse;
        input->keyboardInUse = c.keyboardInUse;
        keys = c.keys;
        joystick.state = {c.stickX, c.stickY, c.stickR, 0};
        input->Poll();
        // 9 lies outside the range of an axis, so one that GetAxes left unwritten would fail its
        // comparison.
        float x = 9, y = 9, r = 9;
        input->GetAxes(x, y, r);
        EXPECT_FLOAT_EQ(x, c.x) << c.name;
        EXPECT_FLOAT_EQ(y, c.y) << c.name;
        EXPECT_FLOAT_EQ(r, c.r) << c.name;
    }
}

TEST_F(UserInputTest, WithoutARudderTheTwistIsAHairAboveZero) {
    // This has to come before Start, since the rudder is looked for when the UserInput is built.
    joystick.rudder = false;
    Start(true);
    input->keyboardInUse = false;
    // The raw twist of 0 would read as -1 if it were used; the result expected below is that of
    // the middle value, 32768.
    joystick.state = {32768, 32768, 0, 0};
    input->Poll();
    float x = 0, y = 0, r = 0;
    input->GetAxes(x, y, r);
    EXPECT_FLOAT_EQ(r, 32768.0f / 65535.0f * 2.0f - 1.0f);
    EXPECT_GT(r, 0.0f);
}

TEST_F(UserInputTest, APressLatchesOnceAndIsTakenOnce) {
    Start(false);
    keys = {SPACE};
    for (int poll = 0; poll < 5; ++poll)
        input->PollButtons();
    EXPECT_TRUE(input->IsButtonDown(0));
    const std::uint32_t taken = input->TakeButtonPress(0);
    EXPECT_GE(taken, 1u) << "a press taken in the millisecond it was latched still counts";
    // The key is still down from the earlier polls, so this poll sees no new press.
    input->PollButtons();
    EXPECT_EQ(input->TakeButtonPress(0), 0u) << "held down, it does not latch again";
    // A poll must see the button up before the next press. Space and F both work button 0, so
    // going straight from one to the other would look like one long hold.
    keys.clear();
    input->PollButtons();
    EXPECT_FALSE(input->IsButtonDown(0));
    keys = {'F'};
    input->PollButtons();
    EXPECT_GE(input->ButtonHeldTime(0), 1u);
    EXPECT_GE(input->ButtonHeldTime(0), 1u) << "reading the held time keeps the latch";
    EXPECT_GE(input->TakeButtonPress(0), 1u);
}

TEST_F(UserInputTest, EachButtonHasItsKeysAndItsJoystickMask) {
    Start(true);
    const std::pair<std::set<std::uint32_t>, int> keyCases[] = {
        {{'F'}, 0}, {{SPACE}, 0}, {{'D'}, 1}, {{SHIFT}, 1}, {{'S'}, 2}, {{CONTROL}, 2}};
    for (const auto& [held, button] : keyCases) {
        input->Reset();
        keys = held;
        input->PollButtons();
        // All three buttons are looked at, so a key that also worked a neighbour would fail.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(input->IsButtonDown(b), b == button) << "button " << button;
    }
    keys.clear();
    input->SetButtonMask(0, 8);
    input->SetButtonMask(2, 0);
    // The stick holds bits 8 and 4. Button 0 now answers to 8, while a mask of 0 shares no bit
    // with 12 and leaves button 2 up.
    joystick.state.buttons = 8 | 4;
    input->Reset();
    input->PollButtons();
    EXPECT_TRUE(input->IsButtonDown(0)) << "button 4 now fires";
    EXPECT_FALSE(input->IsButtonDown(2)) << "mask 0: the elevator has no joystick button";
}

TEST_F(UserInputTest, AnUnpluggedJoystickLeavesTheKeyboardWorking) {
    Start(true);
    joystick.state = {65535, 32768, 32768, 0};
    input->Poll();
    // Read now returns Unplugged and leaves its output unwritten, so the x of 65535 from the first
    // Poll stays and still gives 1.
    joystick.plugged = false;
    keys = {'F', 'D', 'S', UP};
    input->Poll();
    input->PollButtons();
    for (int b = 0; b < 3; ++b)
        EXPECT_GE(input->TakeButtonPress(b), 1u) << "button " << b;
    float x = 0, y = 0, r = 0;
    input->GetAxes(x, y, r);
    EXPECT_FLOAT_EQ(x, 1.0f) << "the stick keeps its last value";
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST_F(UserInputTest, StartUpProbesTheJoystick) {
    Start(false);
    EXPECT_FALSE(input->joystickPresent);
    EXPECT_FALSE(input->joystickInUse);
    EXPECT_TRUE(input->keyboardInUse);
    joystick.plugged = true;
    joystick.rudder = false;
    // A second UserInput probes the joystick as it is now; the first was built while it was
    // unplugged.
    UserInput second;
    EXPECT_TRUE(second.joystickPresent);
    EXPECT_FALSE(second.rudderPresent);
    EXPECT_TRUE(second.joystickInUse);
}

TEST_F(UserInputTest, FatalChecks) {
    // EXPECT_EXIT runs its statement in a child process, so flags changed inside one check do not
    // carry over to the next. Each check starts from a keyboard in use and no joystick.
    Start(false);
    EXPECT_EXIT(input->TakeButtonPress(3), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: button out of range");
    EXPECT_EXIT(input->IsButtonDown(-1), testing::ExitedWithCode(1), "button out of range");
    const auto axes = [this] {
        input->keyboardInUse = false;
        float x = 0, y = 0, r = 0;
        input->GetAxes(x, y, r);
    };
    EXPECT_EXIT(axes(), testing::ExitedWithCode(1), "neither keyboard nor joystick is in use");
    EXPECT_EXIT(
        {
            input->keyboardInUse = false;
            input->PollButtons();
        },
        testing::ExitedWithCode(1), "neither joystick nor keyboard are enabled for input");
    EXPECT_EXIT(
        {
            input->joystickInUse = true;
            input->Poll();
        },
        testing::ExitedWithCode(1), "tried to read joystick but none available");
    joystick.plugged = true;
    joystick.axes = 1;
    EXPECT_EXIT(UserInput(), testing::ExitedWithCode(1),
                "Tolvek Bug requires a joystick with at least 2 axes");
    joystick.axes = 3;
    // Built while the joystick still answers properly, so that the probe passes and the error
    // first shows in the polls.
    UserInput plugged;
    joystick.broken = true;
    EXPECT_EXIT(plugged.Poll(), testing::ExitedWithCode(1),
                "unknown error reading joystick position");
    EXPECT_EXIT(plugged.PollButtons(), testing::ExitedWithCode(1),
                "unknown error reading joystick buttons");
}

} // namespace
