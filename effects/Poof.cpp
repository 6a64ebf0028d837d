/*
 * Throws Sparkles in timed bursts from a fixed point. The spawn handler compares the object's age
 * with its duration, then either ends the motive or throws a burst and starts the pause that
 * delays its next run. The motive's own length plays no part in that choice.
 */
#include "effects/Poof.h"

#include "audio/sound/MonoSound.h"
#include "effects/Sparkle.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"

namespace {

struct PoofAssets {
    MonoSound cry{3, "tolvek", "QVS_DIE01", VolumeSlot{24}};
};

PoofAssets& Assets() {
    static PoofAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState POOF(0, 0.0f);
const IntentState PAUSE(0, 0.2f);

} // namespace

MonoSound& Poof::Cry() {
    return Assets().cry;
}

const MotiveState& Poof::PoofMotive() {
    return POOF;
}

const IntentState& Poof::BurstPause() {
    return PAUSE;
}

Poof::Poof(const Position& where, float duration_) : duration(duration_) {
    Place(where, Orientation(NORTH));
    States()->NewMotive(POOF);
    PlaySound(Cry(), false, 1.0f);
    SetItemClass(POOF_CLASS_ID, HandlerFlagsOf<Poof>());
    EndConstruction();
}

MOTIVE_SPAWN_HANDLER(Poof) {
    (void)motive;
    const float age = static_cast<float>((gameClock - Created()).Milliseconds()) * 0.001f;
    // The age is in seconds, from milliseconds, and is checked only between pauses. A duration of
    // 0.5 gives bursts at about 0, 0.2 and 0.4 s, and the check near 0.6 ends it.
    if (age > duration) {
        States()->EndMotive();
        return;
    }
    for (int i = 0; i < POOF_BURST; ++i) {
        const float speed = static_cast<float>(sparkleSpeed.Value());
        const Direction way(0u);
        new Sparkle(position, way * speed);
    }
    States()->NewIntent(PAUSE);
}
