// How the player's buttons and stick become the hero's actions, flight modes and motion, and the
// intents that end by time.
#include "characters/Tolvek.h"

#include "audio/sound/MonoSound.h"
#include "effects/StaticBall.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/time/FrameTiming.h"
#include "shell/ShellGlobals.h"
#include "shell/input/UserInput.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"

#include <algorithm>
#include <cmath>

namespace {

// What the motive gives whenever an intent has ended, so EndIntent anywhere leads back to flying.
const IntentState FLY(Tolvek::FLYING, 0.0f);

// The limits are tested with "greater than", so a state of exactly 5000 ms still runs and ends on
// a later tick.
constexpr std::int64_t GOOBED_MS = 5000;
constexpr std::int64_t RECOVERING_MS = 5000;
constexpr std::int64_t LIT_MATCH_MS = 68000;
// Below this frame rate the hero blinks every other frame; above it about 7.7 times a second.
constexpr float SLOW_FRAME_RATE = 11.0f;
// One phase lasts 1 / 7.692308 = 0.13 s. Shown and hidden phases alternate, so a full blink takes
// 0.26 s.
constexpr float BLINK_PHASES_PER_SECOND = 7.692308f;

UserInput& Input() {
    if (!gUserInput) FatalError("tolvek has no user input");
    return *gUserInput;
}

// Milliseconds of game time since the state began.
std::int64_t Age(const StateRecord& state) {
    return gameClock.Milliseconds() - state.start.Milliseconds();
}

} // namespace

// The ramp runs from 0 at 0.07 to 1 at 0.8 and is then scaled down: -0.435 gives 0.365 / 0.73 =
// 0.5, times 0.6 is 0.3, returned as -0.3.
float Tolvek::ShapeAxis(float v) {
    const float a = std::fabs(v);
    float shaped;
    if (a < 0.07f)
        shaped = 0.0f;
    else if (a >= 0.8f)
        shaped = 1.0f;
    else
        shaped = (a - 0.07f) / 0.73f;
    // Full deflection is spared, so the result jumps from just under 0.6 to 1 when the stick
    // reaches 0.8.
    if (shaped != 1.0f) shaped *= 0.6f;
    return v < 0.0f ? -shaped : shaped;
}

// Takes the raw axis, not the shaped one. The spawn handler picks the elevator action with it and
// the tick handler checks that action with it, so both must pass the same kind of value.
std::int32_t Tolvek::StickBand(float y) {
    if (y > 0.24f) return SINK;
    if (y < -0.24f) return RISE;
    return HOLD;
}

float Tolvek::SteeringFactor() const {
    return HeroIntent() == GOOBED ? 0.5f : 1.0f;
}

// Also clears the bank that SteerFlightMode3 builds up, so each entry into the plane counts its
// bank from 0. Flaps and attacks do not call this and keep the mode they began in.
void Tolvek::SetFlightMode(std::int32_t mode) {
    flightMode = mode;
    bankAngle = 0.0f;
}

void Tolvek::StartAction(std::int32_t action) {
    States()->NewAction(TolvekAction(action));
}

MOTIVE_SPAWN_HANDLER(Tolvek) {
    (void)motive;
    States()->NewIntent(FLY);
}

// Chooses by the action that has just ended. A button press first starts a short transition, and
// only when that is over does the button's state tell a hold from a tap. The intro has its own
// chain: talk, turn away, end.
INTENT_SPAWN_HANDLER(Tolvek) {
    (void)parent;
    const std::int32_t ended = States()->PreviousAction().type;
    if (intent.type == INTRO) {
        // The start line, then a turn away from the camera; the player's input during the intro
        // is forgotten.
        if (ended == TALK) {
            StartAction(TURN_FROM_CAMERA);
        } else if (ended == TURN_FROM_CAMERA) {
            Input().Reset();
            States()->EndIntent();
        } else {
            StartAction(TALK);
        }
        return;
    }
    UserInput& input = Input();
    // The press was taken before the transition began, so a non-zero held time here means a new
    // one: the button was let go and pressed again, which counts as a tap.
    if (ended == FLY_TRANSITION) {
        // Button 1 still held after its transition: the plane; a tap: a flap.
        if (input.IsButtonDown(1) && input.ButtonHeldTime(1) == 0) {
            SetFlightMode(FLIGHT_PLANE);
            StartAction(PLANE);
        } else {
            StartAction(FLAP);
        }
        return;
    }
    if (ended == DO_TRANSITION) {
        // Button 0 still held: strafing; a tap: an attack.
        if (input.IsButtonDown(0) && input.ButtonHeldTime(0) == 0) {
            SetFlightMode(FLIGHT_STRAFE);
            StartAction(STRAFE);
        } else {
            StartAction(ChooseAttack());
        }
        return;
    }
    const bool pressed0 = input.ButtonHeldTime(0) != 0;
    const bool pressed1 = input.ButtonHeldTime(1) != 0;
    const bool down0 = input.IsButtonDown(0), down1 = input.IsButtonDown(1),
               down2 = input.IsButtonDown(2);
    // A press that comes with the release of the button of the present flight mode waits for the
    // next choice.
    const bool released1 =
        (flightMode == FLIGHT_PLANE && !down1) || (flightMode == FLIGHT_ELEVATOR && !down2);
    // Say the hero is in the plane, and button 1 is let go as button 0 is pressed. released1
    // blocks the attack transition and the choice falls to HOVER. The press is still untaken, so
    // the hover ends on it, and the next choice, now in hover mode, starts the transition.
    const bool released0 =
        (flightMode == FLIGHT_STRAFE && !down0) || (flightMode == FLIGHT_ELEVATOR && !down2);
    // Button 0 goes first. If both are pressed, button 1's press is not taken and waits for a
    // later choice.
    if (pressed0 && !released1) {
        input.TakeButtonPress(0);
        StartAction(DO_TRANSITION);
    } else if (pressed1 && !released0) {
        input.TakeButtonPress(1);
        StartAction(FLY_TRANSITION);
    } else if (!pressed1 && down1) {
        // A button held with no press waiting, as after an attack made during the plane, resumes
        // its mode without a new transition.
        SetFlightMode(FLIGHT_PLANE);
        StartAction(PLANE);
    } else if (!pressed0 && down0) {
        SetFlightMode(FLIGHT_STRAFE);
        StartAction(STRAFE);
    } else if (down2) {
        float x, y, r;
        input.GetAxes(x, y, r);
        SetFlightMode(FLIGHT_ELEVATOR);
        // StickBand returns an action number, so the stick alone picks sink, hold or rise.
        StartAction(StickBand(y));
    } else {
        SetFlightMode(FLIGHT_HOVER);
        StartAction(HOVER);
    }
}

// Only ends actions; IntentSpawnHandler then picks the successor from the same input. Actions
// other than the flight ones and the talk are left to run out by their own definition. The talk's
// 500 ms minimum is counted from the hero's creation, so a level without a line still talks that
// long.
ACTION_TICK_HANDLER(Tolvek) {
    (void)parent;
    const std::int32_t a = action.type;
    bool ends = false;
    if (a >= HOVER && a <= PLANE) {
        const UserInput& input = Input();
        const bool pressed0 = input.ButtonHeldTime(0) != 0;
        const bool pressed1 = input.ButtonHeldTime(1) != 0;
        switch (a) {
        case HOVER:
            ends = pressed0 || pressed1 || input.IsButtonDown(2);
            break;
        case STRAFE:
            ends = pressed0 || pressed1 || !input.IsButtonDown(0);
            break;
        // A new press of button 1 does not end the plane; its release or a press of button 0 does.
        case PLANE:
            ends = pressed0 || !input.IsButtonDown(1);
            break;
        default: {
            float x, y, r;
            input.GetAxes(x, y, r);
            // Moving the stick from 0.1 to 0.3 changes the band from HOLD to SINK, so the hold
            // ends and the next choice starts the sink.
            ends = pressed0 || pressed1 || !input.IsButtonDown(2) || StickBand(y) != a;
            break;
        }
        }
    } else if (a == TALK) {
        // The start line is the hero's own sound: the talk lasts as long as it.
        ends = gameClock.Milliseconds() - Created().Milliseconds() > 500 && !IsSoundPlaying();
    }
    if (ends) States()->EndAction();
}

// Does what an action causes once, at its start. Being goobed, coughing, shocked or bumped throws
// the hero into hover mode, while a flap or an attack leaves the mode alone, so steering goes on
// through it.
ACTION_BEGIN_HANDLER(Tolvek) {
    (void)parent;
    switch (action.type) {
    case GOOBED_ACTION:
        SetFlightMode(FLIGHT_HOVER);
        break;
    case COUGH:
        PlaySound(TolvekSound("QVS_COUGH01"), false, 1.0f);
        SetFlightMode(FLIGHT_HOVER);
        break;
    case SHOCKED:
        new StaticBall(GetPosition(), Velocity(), 0.4f);
        SetFlightMode(FLIGHT_HOVER);
        break;
    case BUMPED:
        PlaySound(TolvekSound("QVS_COLL01"), false, 1.0f);
        SetFlightMode(FLIGHT_HOVER);
        break;
    case FLAP:
        ApplyFlapShove();
        break;
    case TALK:
        PlayStartSound();
        break;
    case SPIT:
        FireSpit();
        break;
    case PUNCH:
        Punch();
        break;
    case ZAP:
        ZapTarget();
        break;
    case KISS:
        Kiss();
        break;
    default:
        break;
    }
}

void Tolvek::ApplyFlapShove() {
    switch (flightMode) {
    case FLIGHT_NONE:
        return;
    case FLIGHT_STRAFE:
    case FLIGHT_ELEVATOR:
    case FLIGHT_PLANE:
    case FLIGHT_HOVER:
        // A single push at the flap's start, 20 or 10 while goobed, unlike the forces that
        // steering adds again at every call.
        impulse += GetOrientation().forward * (20.0f * SteeringFactor());
        return;
    default:
        FatalError("unknown flight mode in ApplyFlapShove");
    }
}

ACTION_FORCE_HANDLER(Tolvek) {
    (void)parent;
    UserInput& input = Input();
    // Polled before the early return below, so input is gathered during the intro too, which is
    // why the spawn handler resets it when the intro ends.
    input.Poll();
    float x, y, r;
    input.GetAxes(x, y, r);
    x = ShapeAxis(x);
    y = ShapeAxis(y);
    r = ShapeAxis(r);
    if (action.type == TALK || action.type == TURN_FROM_CAMERA) return;
    switch (flightMode) {
    case FLIGHT_NONE:
        return;
    case FLIGHT_STRAFE:
        SteerFlightMode1(x, y, r);
        return;
    case FLIGHT_ELEVATOR:
        SteerFlightMode2(x, y, r);
        return;
    case FLIGHT_PLANE:
        SteerFlightMode3(x, y, r);
        return;
    case FLIGHT_HOVER:
        SteerFlightMode4(x, y, r);
        return;
    default:
        FatalError("unknown flight mode in tolvek force handler");
    }
}

namespace {

// A negative speed pushes the other way.
void PushAlong(MovingThing& thing, const Direction& direction, float speed, float factor) {
    if (speed < 0.0f)
        thing.PushToSpeed(direction.Opposite(), -speed, factor);
    else
        thing.PushToSpeed(direction, speed, factor);
}

// The orientation's up turned about its forward.
void Bank(Orientation& o, float angle) {
    o.up.Rotate(o.forward, angle);
}

} // namespace

void Tolvek::SteerTo(const Orientation& o) {
    SpinToOrientation(o, 4.5f, 1.5f, 0.2f, 0.15f);
}

void Tolvek::SteerFlightMode1(float x, float y, float) {
    const float f = SteeringFactor();
    const Direction h = Heading();
    // Perpendicular to h as long as h is level: (0, 0, 1) gives (1, 0, 0).
    const Direction right(h.z, h.y, -h.x);
    PushAlong(*this, h, 100.0f * f * y, 1.4f);
    PushAlong(*this, right, 110.0f * f * x, 1.4f);
    // Built afresh from the heading at each call, so the pitch and bank are a lean in proportion
    // to the stick and do not add up. The stick never turns the hero in this mode.
    Orientation o(h);
    o.Rotate(right, 0.3f * y);
    Bank(o, -0.4f * x);
    SteerTo(o);
}

void Tolvek::SteerFlightMode2(float x, float y, float) {
    const float f = SteeringFactor();
    // A stick pushed forward sinks the hero, pulled back lifts it.
    PushAlong(*this, DOWN, 110.0f * f * y, 1.4f);
    Orientation o(Heading());
    // The aim stays ahead of the present heading while x is held, so the hero keeps turning. The
    // pitch follows because o.Right() must be the axis after the turn.
    o.Rotate(UP, 0.45f * f * x);
    o.Rotate(o.Right(), 0.3f * y);
    Bank(o, -0.4f * x);
    SteerTo(o);
}

void Tolvek::SteerFlightMode3(float x, float y, float) {
    const float f = SteeringFactor();
    const Orientation& own = GetOrientation();
    // Added at every call whatever the stick does: the plane has no way to stop but to leave the
    // mode.
    force += own.forward * (115.0f * f);
    const float bank = -1.5f * x;
    // Half the remaining bank, at most 0.18 a call. Full right from level wants -1.5, so half is
    // -0.75 and the step is -0.18; within 0.36 of the goal the steps shrink.
    const float step = std::clamp((bank - bankAngle) / 2.0f, -0.18f, 0.18f);
    Orientation o = own;
    o.Rotate(own.up, 0.33f * f * x);
    bankAngle += step;
    // Only the step is applied, since o starts from an orientation that already holds the earlier
    // bank.
    Bank(o, step);
    o.Rotate(own.Left(), -0.38f * f * y);
    Level(o, x, y);
    SteerTo(o);
}

void Tolvek::SteerFlightMode4(float x, float y, float) {
    const float f = SteeringFactor();
    const Orientation& own = GetOrientation();
    Orientation o = own;
    // Turning the forward about the up keeps the two perpendicular, so the up needs no turn of its
    // own. This mode adds no push: the hero only turns and pitches.
    o.forward.Rotate(o.up, 0.45f * f * x);
    o.Rotate(own.Left(), -0.37f * f * y);
    Level(o, x, y);
    SteerTo(o);
}

void Tolvek::Level(Orientation& o, float x, float y) {
    // The pull towards level fades with the larger deflection: at 0.25, m is 0.5 and k is 0.25, so
    // the up turns at most 0.015 a call, against 0.06 with the stick centred.
    const float m = std::min(1.0f, 2.0f * std::max(std::fabs(x), std::fabs(y)));
    const float k = (1.0f - m) * (1.0f - m);
    if (k == 0.0f) return;
    Direction levelUp = Orientation(o.forward).up;
    // A hero on its back is levelled on its back and not rolled over.
    if (o.up.y < 0.0f) levelUp = levelUp.Opposite();
    const Vector axis = Cross(o.up, levelUp);
    // Parallel ups leave no axis to turn about, and nothing to correct.
    if (axis == NULLVECTOR) return;
    // The angle still missing caps the step, so the up cannot swing past level and back.
    o.up.Rotate(Direction(axis), std::min(0.06f * k, AngleBetween(o.up, levelUp)));
}

INTENT_TICK_HANDLER(Tolvek) {
    (void)parent;
    CharacterStates& states = *States();
    switch (intent.type) {
    case GOOBED:
        if (Age(intent) > GOOBED_MS) states.EndIntent();
        break;
    case RECOVERING:
        if (Age(intent) > RECOVERING_MS) states.EndIntent();
        break;
    case CARRYING_LIT_MATCH:
        // The match burns out.
        if (Age(intent) > LIT_MATCH_MS) {
            // The director is told before the intent ends; without a director the match still goes
            // out.
            if (Thing* director = NewestDirector())
                director->SendMail(this, DIRECTOR_MATCH_WENT_OUT, StateArgs(), 0.0f);
            states.EndIntent();
        }
        break;
    default:
        break;
    }
    // Blinking while recovering: every other frame when the game runs slowly, else by the clock.
    bool shown = true;
    if (intent.type == RECOVERING) {
        // At 1.0 s the product is 7.69, phase 7, odd and hidden; at 1.1 s it is 8.46, phase 8,
        // even and shown. Below 11 frames a second a frame is nearly as long as a phase, so the
        // frame count gives the steadier blink.
        const std::uint32_t phase = frameRate < SLOW_FRAME_RATE
                                        ? frameCounter & 1u
                                        : static_cast<std::uint32_t>(std::floor(
                                              gameClock.Seconds() * BLINK_PHASES_PER_SECOND)) &
                                              1u;
        shown = phase == 0;
    }
    // Set on every tick and in every intent, so a hero that stops recovering in a hidden phase is
    // shown again.
    SetVisible(shown);
    // Renewed after the intent's own work, for the marker and the attacks to use.
    FindTarget(intent.type);
}
