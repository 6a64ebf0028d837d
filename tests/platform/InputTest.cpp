/*
 * Checks joystick 0 and the key state without hardware, by plugging virtual joysticks into SDL and
 * by replacing the source of key states. The fixture starts SDL's joystick subsystem once for the
 * suite and skips a test when a real stick is present, since that one could answer in place of the
 * virtual one. A test attaches a stick, sets raw signed values and reads them back unsigned, with
 * 32768 as the centre. Unplugging is done by the stick's destructor, so scopes decide when it
 * happens.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

using platform::Joystick0;
using platform::JoystickCaps;
using platform::JoystickResult;
using platform::JoystickState;

// A virtual joystick plugged into SDL: `axes` axes at their resting values, `buttons` buttons.
class VirtualJoystick {
public:
    VirtualJoystick(std::vector<Sint16> resting, int buttons) {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK,
                                          static_cast<int>(resting.size()), buttons, 0);
        if (index < 0) return;
        handle = SDL_JoystickOpen(index);
        for (std::size_t axis = 0; axis < resting.size(); ++axis)
            SDL_JoystickSetVirtualAxis(handle, static_cast<int>(axis), resting[axis]);
        // The virtual values enter SDL's joystick state only with an update, so this puts the
        // resting ones in place before the first Read.
        SDL_JoystickUpdate();
    }
    ~VirtualJoystick() {
        // The handle is closed before its device is detached; the update after that lets SDL
        // process the removal.
        if (handle) SDL_JoystickClose(handle);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_JoystickUpdate();
    }
    // Sets the pending value only. The tests do not update SDL before they call Read, so they
    // count on Read to do it.
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handle, axis, value); }
    void Button(int button, bool down) {
        SDL_JoystickSetVirtualButton(handle, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    bool Plugged() const { return handle != nullptr; }

private:
    int index = -1;
    SDL_Joystick* handle = nullptr;
};

class InputTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The hint has to be set before the subsystem starts, because that is when SDL picks its
        // joystick drivers.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    }
    void SetUp() override {
        JoystickState state;
        if (Joystick0().Read(state) != JoystickResult::Unplugged)
            GTEST_SKIP() << "a real joystick is plugged in";
    }
};

TEST_F(InputTest, NoJoystickIsUnplugged) {
    JoystickState state;
    JoystickCaps caps;
    EXPECT_EQ(Joystick0().Read(state), JoystickResult::Unplugged);
    EXPECT_EQ(Joystick0().Capabilities(caps), JoystickResult::Unplugged);
}

TEST_F(InputTest, AxesAndButtonsOfAPlainJoystick) {
    // X, Y, a trigger resting at one end, then a twist resting in the middle.
    VirtualJoystick stick({0, 0, -32768, 0}, 10);
    ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
    JoystickCaps caps;
    ASSERT_EQ(Joystick0().Capabilities(caps), JoystickResult::Ok);
    EXPECT_EQ(caps.axes, 4);
    EXPECT_TRUE(caps.hasRudder);
    stick.Axis(0, 32767);
    stick.Axis(1, -32768);
    stick.Axis(3, 300); // inside the dead zone
    stick.Button(0, true);
    stick.Button(9, true);
    JoystickState state;
    ASSERT_EQ(Joystick0().Read(state), JoystickResult::Ok);
    // Axes are shifted by 32768: 32767 becomes 65535 and -32768 becomes 0.
    EXPECT_EQ(state.x, 65535u);
    EXPECT_EQ(state.y, 0u);
    EXPECT_EQ(state.r, 32768u) << "the twist is axis 3, not the trigger resting at its end";
    // Button n is bit n, so buttons 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(state.buttons, 1u | (1u << 9));
    stick.Axis(3, -20000);
    ASSERT_EQ(Joystick0().Read(state), JoystickResult::Ok);
    EXPECT_EQ(state.r, static_cast<std::uint32_t>(32768 - 20000));
}

TEST_F(InputTest, AJoystickWithTriggersAloneHasNoTwist) {
    // The two extra axes rest at opposite ends, so neither counts as a twist and r reports the
    // centre.
    VirtualJoystick stick({0, 0, -32768, 32767}, 2);
    ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
    JoystickCaps caps;
    ASSERT_EQ(Joystick0().Capabilities(caps), JoystickResult::Ok);
    EXPECT_FALSE(caps.hasRudder);
    JoystickState state;
    ASSERT_EQ(Joystick0().Read(state), JoystickResult::Ok);
    EXPECT_EQ(state.r, 32768u);
}

TEST_F(InputTest, PullingTheJoystickOutIsUnpluggedAndPluggingInAgainWorks) {
    {
        VirtualJoystick stick({0, 0}, 2);
        ASSERT_TRUE(stick.Plugged()) << SDL_GetError();
        JoystickState state;
        EXPECT_EQ(Joystick0().Read(state), JoystickResult::Ok);
    }
    JoystickState state;
    EXPECT_EQ(Joystick0().Read(state), JoystickResult::Unplugged);
    VirtualJoystick again({0, 0}, 2);
    again.Button(1, true);
    ASSERT_EQ(Joystick0().Read(state), JoystickResult::Ok);
    // Button 1 alone is bit 1, which is 2; nothing is left over from the first stick.
    EXPECT_EQ(state.buttons, 2u);
}

TEST(KeyState, ATestCanHoldTheKeys) {
    platform::SetKeyStateSource([](std::uint32_t key) { return key == 'F'; });
    EXPECT_TRUE(platform::IsKeyDown('F'));
    EXPECT_FALSE(platform::IsKeyDown(0x20));
    // Puts the default source back, so that the held key does not leak into later tests.
    platform::SetKeyStateSource(nullptr);
    EXPECT_FALSE(platform::IsKeyDown('F')) << "no key is down on a machine nobody types at";
}

} // namespace
