#include "effects/DyingScream.h"

#include "audio/sound/SpacialSound.h"
#include "framework/core/FatalError.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"

namespace {

// The scream's own definitions: the grub's cry plays here at full power.
struct DyingScreamAssets {
    SpacialSound vezivo{17, "vezivo", "BSS_DFT02", VolumeSlot{27}};
    SpacialSound grub{13, "trangrub", "trs_die01", 1.0f};
};

DyingScreamAssets& Assets() {
    static DyingScreamAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState SCREAM(0, 0.0f);
const IntentState WAIT(0, 0.5f);

// A cry starts at the sound tick after the scream is made, so the check at its birth finds it
// silent: the scream always waits at least one pause.
constexpr float SHORTEST_LIFE = 0.3f;

} // namespace

SpacialSound* DyingScream::Cry(std::int32_t soundIndex) {
    switch (soundIndex) {
    case 0:
        return nullptr;
    case 1:
        return &Assets().vezivo;
    case 2:
        return &Assets().grub;
    default:
        FatalErrorWithValue("bad DyingScream sound index:", static_cast<float>(soundIndex));
    }
}

const MotiveState& DyingScream::ScreamMotive() {
    return SCREAM;
}

const IntentState& DyingScream::Wait() {
    return WAIT;
}

DyingScream::DyingScream(const Position& where, std::int32_t soundIndex) {
    SpacialSound* cry = Cry(soundIndex);
    Place(where, Orientation(NORTH));
    if (cry) PlaySpacialSound(*cry, false, 1.0f);
    States()->NewMotive(SCREAM);
    SetItemClass(DYING_SCREAM_CLASS_ID, HandlerFlagsOf<DyingScream>());
    EndConstruction();
}

MOTIVE_SPAWN_HANDLER(DyingScream) {
    (void)motive;
    const float age = static_cast<float>((gameClock - Created()).Milliseconds()) * 0.001f;
    if (age > SHORTEST_LIFE && !IsSoundPlaying()) {
        States()->EndMotive();
        return;
    }
    States()->NewIntent(WAIT);
}
