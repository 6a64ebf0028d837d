// Sounds played at a thing, plainly or placed in stereo between two listener points that follow
// the camera.
#include "framework/objects/Thing.h"

#include "framework/core/FatalError.h"
#include "framework/sound/SoundOutput.h"

namespace {

// Both points stay where Position's default puts them until the first UpdateMicPlacement.
Position leftMic;
Position rightMic;

} // namespace

void UpdateMicPlacement(const Position& centre, const Orientation& facing, float separation) {
    if (separation < 0.0f) FatalError("bad stereo separation in UpdateMicPlacement");
    // Half the separation goes to each side: 0.5 puts each point 0.25 from the centre, and 0 puts
    // both on it.
    const Vector offset = facing.Left() * (separation * 0.5f);
    leftMic = centre + offset;
    rightMic = centre + -offset;
}

const Position& LeftMicPosition() {
    return leftMic;
}

const Position& RightMicPosition() {
    return rightMic;
}

void Thing::PlaySound(PlayableSound& played, bool loop, float power) {
    SoundOutput& output = TheSoundOutput();
    // Must come before the assignment, which overwrites the only handle the thing keeps to its old
    // sound.
    output.StopAtTick(sound);
    sound = output.PlayAtTick(played, loop ? 1 : 0, power);
}

void Thing::PlaySpacialSound(PlayableSound& played, bool loop, float power) {
    // The distances are taken once, at the start; a thing that moves later does not update them
    // here.
    const float left = (position - leftMic).Length();
    const float right = (position - rightMic).Length();
    SoundOutput& output = TheSoundOutput();
    output.StopAtTick(sound);
    sound = output.PlayNow(played, left, right, loop ? 1 : 0, power);
}

bool Thing::IsSoundPlaying() const {
    return TheSoundOutput().IsPlaying(sound);
}
