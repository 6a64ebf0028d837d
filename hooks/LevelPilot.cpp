#include "hooks/LevelPilot.h"

#include "characters/Tolvek.h"
#include "framework/objects/ClassID.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Thing.h"
#include "framework/time/FrameTiming.h"
#include "hooks/InputTrack.h"
#include "level/Director.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

LevelPilot* flying = nullptr;

constexpr float FLY_LIMIT = 60.0f;
constexpr float FACE_LIMIT = 20.0f;
// About 6 degrees either side.
constexpr float FACE_TOLERANCE = 0.1f;
// An attack is made from this near.
constexpr float ATTACK_REACH = 12.0f;
// After a tap of 0, the attack's own time before the next.
constexpr float ATTACK_PAUSE = 0.7f;
// The least time fly keeps a flight mode before it changes to another.
constexpr float MODE_DWELL = 0.4f;
// The top speeds the flight modes push to, and the turn each frame a full stick asks for.
constexpr float STRAFE_SPEED = 100.0f;
constexpr float STRAFE_SIDE_SPEED = 110.0f;
constexpr float ELEVATOR_SPEED = 110.0f;
constexpr float ELEVATOR_TURN = 0.45f;
constexpr float HOVER_TURN = 0.45f;
constexpr float PLANE_TURN = 0.33f;
constexpr float PLANE_PITCH = 0.38f;
// The speed asked for per unit of distance left. A flight mode's push and the hero's drag settle
// at about half the speed asked, and the drag alone stops the hero within its speed's worth of
// two thirds of a second: so the hero closes in without passing the point.
constexpr float APPROACH_GAIN = 3.0f;
// fly and face at a class aim this far ahead of a moving thing (about the lag of the flight
// modes' approach).
constexpr float FOLLOW_LEAD = 0.7f;
// shoot: a spit is fired when its path passes this near the target's centre (a robot bug's sphere
// and the spit's together are 3 or more); the hero's spits fly at this speed from its mouth.
constexpr float SHOT_MARGIN = 3.0f;
constexpr float SPIT_SPEED = 80.0f;
constexpr float SPIT_LIFE = 3.0f;
// shoot: the hero turns and levels once this near its firing distance and the target's height,
// and closes in again when it drifts beyond the wider bands.
constexpr float SHOT_BAND = 10.0f;
constexpr float SHOT_HEIGHT_BAND = 5.0f;
constexpr float SHOT_LEAVE_BAND = 25.0f;
constexpr float SHOT_LEAVE_HEIGHT = 12.0f;
// How far a blocked strafe climbs before it goes on.
constexpr float CLEARING_CLIMB = 40.0f;

Tolvek* Hero() {
    if (!Scene::Current()) return nullptr;
    auto* member = Tolvek::Instances().TailIn(CurrentSceneIndex());
    return member ? Tolvek::Of(member) : nullptr;
}

// The class of that name: an item or icon class first, then meta and base classes. The
// intermediate level is left out (IsA knows only its three mix-ins).
bool FindClass(const std::string& name, ClassID& found) {
    for (const ClassLevel level : {ITEM, ICON, META, BASE}) {
        for (int i = 0; i < ClassLevelLimit(level); ++i) {
            const ClassID id(level, static_cast<std::int16_t>(i));
            if (id.Name() == name) {
                found = id;
                return true;
            }
        }
    }
    return false;
}

Thing* Nearest(const std::string& className, const Position& from) {
    ClassID id;
    if (!FindClass(className, id)) return nullptr;
    Thing* best = nullptr;
    float bestDistance = 0.0f;
    auto& things = Thing::Instances();
    things.BeginScan();
    while (Thing* thing = things.NextScan()) {
        if (!thing->IsA(id)) continue;
        const float d = (thing->GetPosition() - from).Length();
        if (!best || d < bestDistance) {
            best = thing;
            bestDistance = d;
        }
    }
    things.EndScan();
    return best;
}

// The stick's deflection whose shaped value (Tolvek::ShapeAxis) is the one wanted: the shaping's
// inverse up to 0.6, then the full stick from 0.8 on.
float Stick(float wanted) {
    const float a = std::fabs(wanted);
    float raw;
    if (a < 0.002f)
        raw = 0.0f;
    else if (a >= 0.8f)
        raw = 1.0f;
    else
        raw = 0.07f + std::min(a, 0.599f) / 0.6f * 0.73f;
    return wanted < 0.0f ? -raw : raw;
}

// Where the point lies from the hero: its distances and the turn to it about the vertical,
// positive to the right.
struct Bearing {
    float dx, dy, dz;
    float distance;
    float ground;
    float yaw;
    float ahead, right;
};

Bearing BearingOf(const Tolvek& hero, float x, float y, float z) {
    Bearing b;
    const Position& at = hero.GetPosition();
    b.dx = x - at.x;
    b.dy = y - at.y;
    b.dz = z - at.z;
    b.distance = std::sqrt(b.dx * b.dx + b.dy * b.dy + b.dz * b.dz);
    b.ground = std::sqrt(b.dx * b.dx + b.dz * b.dz);
    const Direction h = hero.Heading();
    b.ahead = b.dx * h.x + b.dz * h.z;
    b.right = b.dx * h.z - b.dz * h.x;
    b.yaw = b.ground > 0.01f ? std::atan2(b.right, b.ahead) : 0.0f;
    return b;
}

// The strafe's stick towards the point: a speed in proportion to the distance left, split
// between forwards and sideways.
void StrafeStick(const Bearing& b, float& x, float& y) {
    if (b.ground < 0.01f) {
        x = y = 0.0f;
        return;
    }
    const float speed = std::min(STRAFE_SPEED, APPROACH_GAIN * b.ground);
    y = Stick(std::clamp(speed * (b.ahead / b.ground) / STRAFE_SPEED, -1.0f, 1.0f));
    x = Stick(std::clamp(speed * (b.right / b.ground) / STRAFE_SIDE_SPEED, -1.0f, 1.0f));
}

// The elevator's stick: X turns towards the point, Y (forwards sinks) brings the height.
void ElevatorStick(const Bearing& b, float& x, float& y) {
    x = b.ground > 1.0f ? Stick(std::clamp(b.yaw / ELEVATOR_TURN, -1.0f, 1.0f)) : 0.0f;
    y = Stick(std::clamp(-APPROACH_GAIN * b.dy / ELEVATOR_SPEED, -1.0f, 1.0f));
}

// How near the spit the hero would fire now passes the thing, which keeps its velocity: the
// least distance between them over the spit's life.
float SpitMiss(const Tolvek& hero, const Position& at, const Vector& moving) {
    const Position mouth = hero.RelativePosition(1.5f, 0.4f, 0.0f);
    const Vector spit = hero.GetOrientation().forward * SPIT_SPEED + hero.Velocity() +
                        Cross(hero.RotationalVelocity(), mouth - hero.GetPosition());
    const Vector offset = at - mouth;
    const Vector closing = moving - spit;
    const float speed2 = Dot(closing, closing);
    float t = speed2 > 1.0e-6f ? -Dot(offset, closing) / speed2 : 0.0f;
    t = std::clamp(t, 0.0f, SPIT_LIFE);
    return (offset + closing * t).Length();
}

std::string Seconds(float s) {
    std::ostringstream text;
    text << s;
    return text.str();
}

} // namespace

LevelPilot::LevelPilot(LevelScript script_, InputTrack& track_)
    : script(std::move(script_)), track(track_) {
    flying = this;
    DirectorCalls& calls = TheDirectorCalls();
    calls.letterRead = OnLetter;
    calls.waveStarted = OnWave;
    calls.levelCompleted = OnOutcome;
    track.Hold(0.0f, 0.0f, 0.0f, 0);
}

LevelPilot::~LevelPilot() {
    DirectorCalls& calls = TheDirectorCalls();
    calls.letterRead = nullptr;
    calls.waveStarted = nullptr;
    calls.levelCompleted = nullptr;
    if (flying == this) flying = nullptr;
}

void LevelPilot::OnLetter(std::int32_t code) {
    if (flying) flying->Record(Event::LETTER, code);
}

void LevelPilot::OnWave(std::int32_t wave) {
    if (flying) flying->Record(Event::WAVE, wave);
}

void LevelPilot::OnOutcome(std::int32_t result) {
    if (!flying) return;
    if (flying->outcome < 0) flying->outcome = result;
    flying->Record(Event::OUTCOME, result);
}

void LevelPilot::Record(Event::Kind kind, std::int32_t number) {
    events.push_back({kind, number, gameClock.Milliseconds()});
}

void LevelPilot::Set(float x, float y, std::uint32_t buttons) {
    const InputStep now = track.Now();
    if (now.x == x && now.y == y && now.r == 0.0f && now.buttons == buttons) return;
    track.Hold(x, y, 0.0f, buttons);
}

void LevelPilot::Fail(const LevelStep& step, float seconds) {
    failure = script.name + ":" + std::to_string(step.line) + ": `" + step.text +
              "` not done after " + Seconds(seconds) + " s";
}

void LevelPilot::Begin() {
    begun = true;
    for (const LevelStep& step : script.steps) {
        ClassID id;
        if (!step.className.empty() && !FindClass(step.className, id)) {
            failure = script.name + ":" + std::to_string(step.line) + ": no class named '" +
                      step.className + "'";
            return;
        }
    }
    stepStart = phaseStart = gameClock.Seconds();
}

void LevelPilot::Frame() {
    if (!failure.empty() || Finished()) {
        Set(0.0f, 0.0f, 0);
        return;
    }
    Tolvek* hero = Hero();
    if (!begun) {
        // The hero takes no input during its intro (nor before its first tick).
        if (!hero || hero->HeroIntent() < Tolvek::FLYING) {
            Set(0.0f, 0.0f, 0);
            return;
        }
        Begin();
        if (!failure.empty()) return;
    }
    // A cue is only counted: the step after it runs in this same frame, from the time the step
    // before ended, as if the cue were not there.
    while (!Finished() && script.steps[next].kind == LevelStep::CUE) {
        ++cues;
        ++next;
    }
    if (Finished()) {
        Set(0.0f, 0.0f, 0);
        return;
    }
    const LevelStep& step = script.steps[next];
    if (step.kind == LevelStep::WHILE || step.kind == LevelStep::END) {
        // A frame of its own, the stick centred: a loop whose passes do nothing cannot hang.
        Set(0.0f, 0.0f, 0);
        if (!Loop(step)) return;
        stepStart = phaseStart = gameClock.Seconds();
        stepFrames = 0;
        phase = 0;
        count = 0;
        aiming = false;
        return;
    }
    const float elapsed = gameClock.Seconds() - stepStart;
    const float limit = step.kind == LevelStep::FLY    ? FLY_LIMIT
                        : step.kind == LevelStep::FACE ? FACE_LIMIT
                        : step.kind == LevelStep::UNTIL || step.kind == LevelStep::ATTACK ||
                                  step.kind == LevelStep::SHOOT
                            ? step.seconds
                            : -1.0f;
    bool done;
    if (step.kind == LevelStep::UNTIL) {
        Set(0.0f, 0.0f, 0);
        done = Until(step);
    } else if (step.kind == LevelStep::WAIT) {
        Set(0.0f, 0.0f, 0);
        done = elapsed >= step.seconds;
    } else if (hero) {
        done = Run(step, *hero);
    } else {
        // No hero (it died): the steps that fly it wait for their time to run out.
        Set(0.0f, 0.0f, 0);
        done = false;
    }
    ++stepFrames;
    if (done) {
        ++next;
        stepStart = phaseStart = gameClock.Seconds();
        stepFrames = 0;
        phase = 0;
        count = 0;
        aiming = false;
    } else if (limit >= 0.0f && elapsed > limit) {
        Fail(step, limit);
        Set(0.0f, 0.0f, 0);
    }
}

bool LevelPilot::Run(const LevelStep& step, Tolvek& hero) {
    const float now = gameClock.Seconds();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    switch (step.kind) {
    case LevelStep::FLY:
        if (!Aim(step, hero, x, y, z)) return true;
        return FlyTo(hero, x, y, z, step.radius);
    case LevelStep::FACE:
        if (!Aim(step, hero, x, y, z)) return true;
        return FaceTo(hero, x, y, z);
    case LevelStep::TAP:
        // Released first, so that the press is a fresh one; then a frame down.
        if (stepFrames == 1) {
            Set(0.0f, 0.0f, 1u << step.number);
            return false;
        }
        Set(0.0f, 0.0f, 0);
        return stepFrames >= 2;
    case LevelStep::HOLD:
        if (now - stepStart >= step.seconds) {
            Set(0.0f, 0.0f, 0);
            return true;
        }
        SteerHeld(hero, step.number, aimX, aimY, aimZ);
        return false;
    case LevelStep::ATTACK:
        return Attack(step, hero);
    case LevelStep::SHOOT:
        return Shoot(step, hero);
    case LevelStep::WAIT:
    case LevelStep::UNTIL:
    case LevelStep::WHILE:
    case LevelStep::END:
    case LevelStep::CUE:
        break;
    }
    return true;
}

bool LevelPilot::Aim(const LevelStep& step, Tolvek& hero, float& x, float& y, float& z) {
    if (step.className.empty()) {
        x = step.x, y = step.y, z = step.z;
    } else {
        // The nearest thing of the class when the step begins, followed until it is gone.
        if (stepFrames == 0) {
            Thing* nearest = Nearest(step.className, hero.GetPosition());
            followed = nearest ? nearest->Serial() : -1;
        }
        Thing* thing = followed >= 0 ? Thing::FindLive(followed) : nullptr;
        if (!thing) {
            Set(0.0f, 0.0f, 0);
            return false;
        }
        // A thing on the move is led, so that a flight keeps up with one that drifts away.
        Position at = thing->GetPosition();
        if (MovingThing* mover = thing->IsMovingThing()) at = at + mover->Velocity() * FOLLOW_LEAD;
        x = at.x, y = at.y, z = at.z;
    }
    haveAim = true;
    aimX = x, aimY = y, aimZ = z;
    return true;
}

bool LevelPilot::FlyTo(Tolvek& hero, float x, float y, float z, float radius, bool chasing) {
    const Bearing b = BearingOf(hero, x, y, z);
    if (b.distance <= radius) {
        Set(0.0f, 0.0f, 0);
        flyButton = -1;
        return true;
    }
    const float now = gameClock.Seconds();
    // A strafe that makes no way for a second has met something: up 40 and on from there.
    if (stepFrames == 0) {
        clearTo = -1.0e9f;
        progressSince = now;
        progressGround = b.ground;
    }
    if (now - progressSince >= 1.0f) {
        if (!chasing && flyButton == 0 && hero.FlightMode() == FLIGHT_STRAFE &&
            progressGround - b.ground < 2.0f) {
            clearTo = hero.GetPosition().y + CLEARING_CLIMB;
            clearSince = now;
        }
        progressSince = now;
        progressGround = b.ground;
    }
    if (clearTo > -1.0e8f) {
        if (hero.GetPosition().y >= clearTo - 2.0f || now - clearSince > 3.0f) {
            clearTo = -1.0e9f;
        } else {
            Bearing up = b;
            up.dy = clearTo - hero.GetPosition().y;
            float sx = 0.0f, sy = 0.0f;
            ElevatorStick(up, sx, sy);
            if (flyButton != 2) flyButtonSince = now;
            flyButton = 2;
            Set(sx, sy, 1u << flyButton);
            return false;
        }
    }
    // Up first, down last, so that a flight clears the furniture below its path: a climb in the
    // elevator (turning towards the point meanwhile), the strafe across, and the descent in the
    // elevator once above the point. Each mode is kept a moment, and the strafe until it has
    // begun, so that a short press of button 0 never makes an attack.
    const float heightSlack = std::max(0.5f, 0.4f * radius);
    const float above = std::max(radius, 10.0f);
    const bool climb = b.dy > heightSlack;
    const bool descend = b.dy < -heightSlack && b.ground <= above;
    int wanted = flyButton;
    if (flyButton != 0 && flyButton != 2) {
        wanted = climb || descend ? 2 : 0;
    } else if (now - flyButtonSince >= MODE_DWELL) {
        if (flyButton == 2 && (std::fabs(b.dy) <= heightSlack * 0.5f ||
                               (b.dy < 0.0f && b.ground > 2.0f * above)))
            wanted = 0;
        if (flyButton == 0 && hero.FlightMode() == FLIGHT_STRAFE &&
            (b.dy > 2.0f * heightSlack || descend))
            wanted = 2;
    }
    if (wanted != flyButton) {
        flyButton = wanted;
        flyButtonSince = now;
    }
    float sx = 0.0f, sy = 0.0f;
    if (flyButton == 2)
        ElevatorStick(b, sx, sy);
    else
        StrafeStick(b, sx, sy);
    Set(sx, sy, 1u << flyButton);
    return false;
}

bool LevelPilot::FaceTo(Tolvek& hero, float x, float y, float z) {
    const Bearing b = BearingOf(hero, x, y, z);
    flyButton = -1;
    if (b.ground < 0.5f || std::fabs(b.yaw) <= FACE_TOLERANCE) {
        Set(0.0f, 0.0f, 0);
        return true;
    }
    // Hovering, the stick's X turns the hero about its up.
    Set(Stick(std::clamp(b.yaw / HOVER_TURN, -1.0f, 1.0f)), 0.0f, 0);
    return false;
}

void LevelPilot::SteerHeld(Tolvek& hero, int button, float x, float y, float z) {
    const std::uint32_t buttons = 1u << button;
    if (!haveAim) {
        Set(0.0f, 0.0f, buttons);
        return;
    }
    const Bearing b = BearingOf(hero, x, y, z);
    float sx = 0.0f, sy = 0.0f;
    if (button == 0) {
        StrafeStick(b, sx, sy);
    } else if (button == 2) {
        ElevatorStick(b, sx, sy);
    } else {
        // The plane: X turns, Y forwards dives; aim the nose at the point.
        const float pitch = std::asin(std::clamp(hero.GetOrientation().forward.y, -1.0f, 1.0f));
        const float climb = std::atan2(b.dy, std::max(b.ground, 0.01f));
        sx = Stick(std::clamp(b.yaw / PLANE_TURN, -1.0f, 1.0f));
        sy = Stick(std::clamp(-(climb - pitch) / PLANE_PITCH, -1.0f, 1.0f));
    }
    Set(sx, sy, buttons);
}

bool LevelPilot::Attack(const LevelStep& step, Tolvek& hero) {
    const float now = gameClock.Seconds();
    Thing* thing = Nearest(step.className, hero.GetPosition());
    if (phase < 2 && !thing) {
        Set(0.0f, 0.0f, 0);
        return true;
    }
    switch (phase) {
    case 0: {
        const Position at = thing->GetPosition();
        if (FlyTo(hero, at.x, at.y, at.z, ATTACK_REACH)) phase = 1;
        return false;
    }
    case 1: {
        const Position at = thing->GetPosition();
        if (BearingOf(hero, at.x, at.y, at.z).distance > ATTACK_REACH * 1.5f) {
            phase = 0;
            return false;
        }
        if (FaceTo(hero, at.x, at.y, at.z)) phase = 2;
        return false;
    }
    case 2:
        Set(0.0f, 0.0f, 1u);
        phase = 3;
        phaseStart = now;
        return false;
    default:
        Set(0.0f, 0.0f, 0);
        if (now - phaseStart < ATTACK_PAUSE) return false;
        phase = 0;
        return ++count >= step.number;
    }
}

bool LevelPilot::Loop(const LevelStep& step) {
    if (step.kind == LevelStep::END) {
        next = static_cast<std::size_t>(step.jump);
        return true;
    }
    const float now = gameClock.Seconds();
    if (loopSince.size() < script.steps.size()) loopSince.assign(script.steps.size(), -1.0f);
    float& since = loopSince[next];
    const Tolvek* hero = Hero();
    if (!Nearest(step.className, hero ? hero->GetPosition() : Position())) {
        since = -1.0f;
        next = static_cast<std::size_t>(step.jump) + 1;
        return true;
    }
    if (since < 0.0f) since = now;
    if (now - since > step.seconds) {
        Fail(step, step.seconds);
        return false;
    }
    ++next;
    return true;
}

bool LevelPilot::Until(const LevelStep& step) {
    switch (step.event) {
    case LevelStep::LETTER: {
        int seen = 0;
        for (const Event& e : events)
            if (e.kind == Event::LETTER && e.number == step.number) ++seen;
        auto it = std::find_if(lettersWaited.begin(), lettersWaited.end(),
                               [&](const auto& p) { return p.first == step.number; });
        if (it == lettersWaited.end()) {
            lettersWaited.emplace_back(step.number, 0);
            it = lettersWaited.end() - 1;
        }
        if (seen <= it->second) return false;
        ++it->second;
        return true;
    }
    case LevelStep::WAVE:
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == Event::WAVE && e.number == step.number;
        });
    case LevelStep::OUTCOME:
        return outcome >= 0;
    case LevelStep::GONE:
    case LevelStep::SOME: {
        const Tolvek* hero = Hero();
        const bool some = Nearest(step.className, hero ? hero->GetPosition() : Position());
        return step.event == LevelStep::SOME ? some : !some;
    }
    }
    return true;
}

bool LevelPilot::Shoot(const LevelStep& step, Tolvek& hero) {
    const float now = gameClock.Seconds();
    Thing* thing = Nearest(step.className, hero.GetPosition());
    if (phase == 0 && !thing) {
        Set(0.0f, 0.0f, 0);
        return true;
    }
    const std::uint32_t elevator = 1u << 2;
    if (phase == 2) {
        // The spit's own time; the stick keeps the aim meanwhile.
        if (now - phaseStart >= ATTACK_PAUSE) {
            phase = 0;
            if (++count >= step.number) {
                Set(0.0f, 0.0f, 0);
                return true;
            }
        }
    }
    if (!thing) {
        Set(0.0f, 0.0f, elevator);
        return false;
    }
    const Position at = thing->GetPosition();
    Vector moving(0.0f, 0.0f, 0.0f);
    if (MovingThing* mover = thing->IsMovingThing()) moving = mover->Velocity();
    const Position& from = hero.GetPosition();
    // Where the spit meets it: the thing led by its velocity over the spit's flight.
    const float flight = std::min((at - from).Length() / SPIT_SPEED, SPIT_LIFE);
    const Position lead = at + moving * flight;
    // The firing point: the wanted distance from the thing on the level, on the hero's side, the
    // mouth (0.4 above the centre) at the thing's height.
    float awayX = from.x - at.x, awayZ = from.z - at.z;
    const float across = std::sqrt(awayX * awayX + awayZ * awayZ);
    if (across > 0.01f) {
        awayX /= across;
        awayZ /= across;
    } else {
        awayX = 1.0f;
        awayZ = 0.0f;
    }
    const float wantY = lead.y - 0.4f;
    // Nearer than the distance is as good: a thing that comes at the hero is shot as it comes.
    const float off = across - step.radius;
    const float high = std::fabs(from.y - wantY);
    if (aiming && (off > SHOT_LEAVE_BAND || high > SHOT_LEAVE_HEIGHT)) aiming = false;
    if (!aiming && off <= SHOT_BAND && high <= SHOT_HEIGHT_BAND) {
        aiming = true;
        flyButton = -1;
    }
    if (!aiming) {
        if (phase == 1) phase = 0;
        FlyTo(hero, at.x + awayX * step.radius, wantY, at.z + awayZ * step.radius, SHOT_BAND * 0.5f,
              true);
        return false;
    }
    // The elevator: X turns towards the led point, Y brings the mouth to its height.
    const Bearing b = BearingOf(hero, lead.x, wantY, lead.z);
    float sx = 0.0f, sy = 0.0f;
    ElevatorStick(b, sx, sy);
    if (phase == 0) {
        phase = 1;
        phaseStart = now;
    }
    if (phase == 1 && SpitMiss(hero, at, moving) <= SHOT_MARGIN) {
        // The tap, button 2 kept down so that the elevator goes on after it.
        Set(0.0f, 0.0f, elevator | 1u);
        phase = 2;
        phaseStart = now;
        return false;
    }
    Set(sx, sy, elevator);
    return false;
}
