/*
 * Answers key and joystick queries from SDL, or from a replacement that a caller has installed.
 * IsKeyDown asks the installed function first and otherwise translates the key code to SDL scan
 * codes. Joystick0 hands out the installed device or one lasting SdlJoystick, which opens its
 * hardware on demand: both of its queries go through Open, so a lost device is dropped and a new
 * one picked up there. The installed function and device are process-wide state.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <cstdlib>
#include <initializer_list>

namespace platform {
namespace {

// Allocated once and never destroyed, so keys can still be queried while static objects are being
// torn down.
std::function<bool(std::uint32_t)>& KeySource() {
    static auto* source = new std::function<bool(std::uint32_t)>;
    return *source;
}

// True when at least one of the codes is down. Codes beyond the length SDL reported count as up,
// which keeps the index inside its array.
bool AnyDown(const Uint8* keys, int count, std::initializer_list<SDL_Scancode> codes) {
    for (SDL_Scancode code : codes)
        if (code < count && keys[code]) return true;
    return false;
}

bool SystemKeyDown(std::uint32_t key) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return false;
    // SDL numbers the letters in sequence, so 'C' becomes SDL_SCANCODE_A + 2.
    if (key >= 'A' && key <= 'Z')
        return AnyDown(keys, count, {static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'A'))});
    if (key >= '1' && key <= '9')
        return AnyDown(keys, count, {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'))});
    // SDL places 0 after 9, not before 1, so it cannot share the offset used for the other digits.
    if (key == '0') return AnyDown(keys, count, {SDL_SCANCODE_0});
    // The keypad gives the navigation keys while Num Lock is off.
    const bool keypad = (SDL_GetModState() & KMOD_NUM) == 0;
    // The main key counts regardless of Num Lock, its keypad twin only while Num Lock is off;
    // otherwise typing a 4 there would also read as Left.
    const auto with = [&](SDL_Scancode main, SDL_Scancode pad) {
        return AnyDown(keys, count, {main}) || (keypad && AnyDown(keys, count, {pad}));
    };
    switch (key) {
    case 0x0C: // Clear
        return AnyDown(keys, count, {SDL_SCANCODE_CLEAR}) ||
               (keypad && AnyDown(keys, count, {SDL_SCANCODE_KP_5}));
    case 0x10:
        return AnyDown(keys, count, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT});
    case 0x11:
        return AnyDown(keys, count, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL});
    case 0x12:
        return AnyDown(keys, count, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT});
    case 0x0D:
        return AnyDown(keys, count, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
    case 0x1B:
        return AnyDown(keys, count, {SDL_SCANCODE_ESCAPE});
    case 0x20:
        return AnyDown(keys, count, {SDL_SCANCODE_SPACE});
    case 0x21:
        return with(SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9);
    case 0x22:
        return with(SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3);
    case 0x23:
        return with(SDL_SCANCODE_END, SDL_SCANCODE_KP_1);
    case 0x24:
        return with(SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7);
    case 0x25:
        return with(SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4);
    case 0x26:
        return with(SDL_SCANCODE_UP, SDL_SCANCODE_KP_8);
    case 0x27:
        return with(SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6);
    case 0x28:
        return with(SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2);
    default:
        return false;
    }
}

// Around the centre, within this much of the half range, an axis reads as the centre.
constexpr int DEAD_ZONE = 1024;
// An axis resting further than this from its centre when opened is a trigger, not a twist.
constexpr int RESTING_LIMIT = 8192;

// Shifts SDL's signed range to an unsigned one: -32768 becomes 0 and 32767 becomes 65535. The dead
// zone is cut out without rescaling, so the reading jumps from 32768 at 1023 to 33792 at 1024.
std::uint32_t Position(Sint16 value) {
    if (std::abs(static_cast<int>(value)) < DEAD_ZONE) return 32768;
    return static_cast<std::uint32_t>(static_cast<int>(value) + 32768);
}

// Holds at most one open handle, either controller or joystick, because Open takes a new device
// only when both are null. The methods choose their branch by which one is set.
class SdlJoystick : public JoystickDevice {
public:
    JoystickResult Capabilities(JoystickCaps& caps) override {
        if (!Open()) return JoystickResult::Unplugged;
        if (controller) {
            caps.axes = SDL_CONTROLLER_AXIS_MAX;
            caps.hasRudder = true;
            // Must agree with the BUTTONS table in Read, which fills exactly these eight bits.
            caps.buttons = 8;
        } else {
            caps.axes = SDL_JoystickNumAxes(joystick);
            caps.hasRudder = rudder >= 0;
            caps.buttons = SDL_JoystickNumButtons(joystick);
        }
        // SDL reports a failed axis query as a negative count.
        return caps.axes < 0 ? JoystickResult::Error : JoystickResult::Ok;
    }

    JoystickResult Read(JoystickState& state) override {
        if (!Open()) return JoystickResult::Unplugged;
        // Starts from the defaults so that an axis not read below, such as the twist on a stick
        // without one, stays centred and no old button bit survives.
        state = JoystickState{};
        if (controller) {
            // Refreshes SDL's view of the device, so the values are current even if no events were
            // pumped since the last read.
            SDL_GameControllerUpdate();
            state.x = Position(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
            state.y = Position(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
            state.r = Position(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX));
            // The position in this table is the bit number: Y, at index 3, sets 8 and START, at
            // index 7, sets 128.
            static const SDL_GameControllerButton BUTTONS[] = {SDL_CONTROLLER_BUTTON_A,
                                                               SDL_CONTROLLER_BUTTON_B,
                                                               SDL_CONTROLLER_BUTTON_X,
                                                               SDL_CONTROLLER_BUTTON_Y,
                                                               SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                               SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                               SDL_CONTROLLER_BUTTON_BACK,
                                                               SDL_CONTROLLER_BUTTON_START};
            for (int i = 0; i < 8; ++i)
                if (SDL_GameControllerGetButton(controller, BUTTONS[i])) state.buttons |= 1u << i;
        } else {
            SDL_JoystickUpdate();
            state.x = Position(SDL_JoystickGetAxis(joystick, 0));
            state.y = Position(SDL_JoystickGetAxis(joystick, 1));
            if (rudder >= 0) state.r = Position(SDL_JoystickGetAxis(joystick, rudder));
            // The state has 32 button bits; further buttons are ignored, since a shift by 32 or
            // more would be undefined.
            const int buttons = std::min(32, SDL_JoystickNumButtons(joystick));
            for (int i = 0; i < buttons; ++i)
                if (SDL_JoystickGetButton(joystick, i)) state.buttons |= 1u << i;
        }
        return JoystickResult::Ok;
    }

private:
    // Makes sure a device is open and returns false when there is none. Called before each query,
    // it costs little while the device stays attached.
    bool Open() {
        if (!started) {
            // Set before the attempt, so the subsystem is started only once; if that fails, each
            // later query answers Unplugged.
            started = true;
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) failed = true;
        }
        if (failed) return false;
        // A detached device is closed here and the search below runs in the same call, so a
        // replacement already plugged in is used at once.
        if (controller && !SDL_GameControllerGetAttached(controller)) Close();
        if (joystick && !SDL_JoystickGetAttached(joystick)) Close();
        if (controller || joystick) return true;
        // Lets SDL notice devices plugged in since the last call before they are counted.
        SDL_JoystickUpdate();
        if (SDL_NumJoysticks() < 1) return false;
        if (SDL_IsGameController(0)) {
            controller = SDL_GameControllerOpen(0);
            return controller != nullptr;
        }
        joystick = SDL_JoystickOpen(0);
        if (!joystick) return false;
        // Forgets the axis chosen for an earlier joystick, which may not exist on this one.
        rudder = -1;
        const int axes = SDL_JoystickNumAxes(joystick);
        // Axes 0 and 1 are X and Y, so the search starts at 2 and stops at the first match. An
        // axis resting at -32768 is passed over, one resting at 300 is taken.
        for (int axis = 2; axis < axes && rudder < 0; ++axis) {
            // What the device first reported, and where the axis stands now.
            Sint16 initial = 0;
            SDL_JoystickGetAxisInitialState(joystick, axis, &initial);
            const Sint16 now = SDL_JoystickGetAxis(joystick, axis);
            if (std::abs(static_cast<int>(initial)) < RESTING_LIMIT &&
                std::abs(static_cast<int>(now)) < RESTING_LIMIT)
                rudder = axis;
        }
        return true;
    }

    void Close() {
        if (controller) SDL_GameControllerClose(controller);
        if (joystick) SDL_JoystickClose(joystick);
        // Both handles must become null, since Open and the branches in the queries take a
        // non-null handle for an open device.
        controller = nullptr;
        joystick = nullptr;
    }

    bool started = false;
    bool failed = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    int rudder = -1;
};

// Holds a borrowed pointer: replacing or clearing it deletes nothing.
JoystickDevice*& Installed() {
    static JoystickDevice* device = nullptr;
    return device;
}

} // namespace

bool IsKeyDown(std::uint32_t virtualKey) {
    // An empty function tests as false, which is how passing nullptr to SetKeyStateSource brings
    // the system's keys back.
    if (const auto& source = KeySource()) return source(virtualKey);
    return SystemKeyDown(virtualKey);
}

void SetKeyStateSource(std::function<bool(std::uint32_t)> source) {
    KeySource() = std::move(source);
}

JoystickDevice& Joystick0() {
    if (Installed()) return *Installed();
    // Created at the first request without an installed device and kept for the rest of the
    // process. Creating it does not touch SDL; that waits for the first query.
    static auto* sdl = new SdlJoystick;
    return *sdl;
}

void InstallJoystick(JoystickDevice* device) {
    Installed() = device;
}

} // namespace platform
