/*
 * Pushes nearby players and plays a sound while a flash is being constructed, then leaves the rest
 * to a single animation action. The constructor looks up the sound, places the flash, pushes,
 * plays and starts the action, in that order. Sprite, action and sounds sit in one shared set of
 * assets that the flashes borrow, so a new flash builds none of them.
 */
#include "effects/Explosion.h"

#include "audio/sound/SpacialSound.h"
#include "effects/AnimatedSprite.h"
#include "framework/core/FatalError.h"
#include "world/groups/AllPlayers.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"

#include <memory>

namespace {

// Members are built in the order they are declared. The sprite takes the image and the flash takes
// the address of the sprite's animation, so these three must stay in this order.
struct ExplosionAssets {
    RenderImage image{5, "Primitives", "explode", 64, 64, 8, 11};
    AnimatedSprite sprite{5, "EXPLODE", image, 15.0f, 11};
    ActionState flash{0, &sprite.animation, 1.0f, PLAY_FORWARD, 1, DURATION_FROM_ANIMATION};
    // By index; the mortar's and the glob's blasts are one file in two groups.
    std::unique_ptr<SpacialSound> blasts[BLAST_SOUND_COUNT] = {
        nullptr,
        std::make_unique<SpacialSound>(20, "buckybug", "bks_expld01", VolumeSlot{33}),
        std::make_unique<SpacialSound>(28, "statspit", "ssps_dft01", VolumeSlot{75}),
        std::make_unique<SpacialSound>(24, "atakspit", "asps_shot01", VolumeSlot{3}),
        std::make_unique<SpacialSound>(32, "zapper", "zps_dft03", VolumeSlot{90}),
        std::make_unique<SpacialSound>(13, "Weapons", "mort_expld01", VolumeSlot{60}),
        std::make_unique<SpacialSound>(12, "Tolvek", "Qvs_matchlight01", VolumeSlot{25}),
        std::make_unique<SpacialSound>(17, "Weapons", "mort_expld01", VolumeSlot{60}),
    };
};

ExplosionAssets& Assets() {
    static ExplosionAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

} // namespace

AnimatedSprite& Explosion::Sprite() {
    return Assets().sprite;
}

SpacialSound* Explosion::BlastSound(std::int32_t soundIndex) {
    if (soundIndex < 0 || soundIndex >= BLAST_SOUND_COUNT)
        FatalErrorWithValue("bad Explosion sound index:", static_cast<float>(soundIndex));
    return Assets().blasts[soundIndex].get();
}

const ActionState& Explosion::FlashAction() {
    return Assets().flash;
}

Explosion::Explosion(const Position& where, float blastRadius, std::int32_t soundIndex) {
    SpacialSound* blast = BlastSound(soundIndex);
    UseBaseModel(Sprite().model);
    Place(where, Orientation(NORTH));
    // The sign has to be tested here, because PushPlayers squares the radius and -50 would push
    // just as 50 does. Place must have run before, as the push is measured from position.
    if (blastRadius > 0.0f) PushPlayers(blastRadius);
    if (blast) PlaySpacialSound(*blast, false, 1.0f);
    States()->NewAction(FlashAction());
    SetItemClass(EXPLOSION_CLASS_ID, HandlerFlagsOf<Explosion>());
    EndConstruction();
}

void Explosion::PushPlayers(float blastRadius) {
    // Comparing squares saves a square root per player. With a radius of 50, r2 is 2500: a player
    // 25 away has d2 = 625 and gets 10 * 2500 / 625 = 40, while one exactly 50 away is skipped.
    const float r2 = blastRadius * blastRadius;
    AllPlayers::InstanceList& players = AllPlayers::Instances();
    players.BeginScan();
    while (auto* member = players.NextScan()) {
        AllPlayers* player = AllPlayers::Of(member);
        const float d2 = SquaredDistanceTo(position, *player);
        if (d2 >= r2) continue;
        // On the flash's point there is no way away from it: straight up, as hard as at a tenth
        // of the radius.
        player->impulse +=
            d2 == 0.0f ? UP * EXPLOSION_CENTRE_PUSH : DirectionTo(player) * (10.0f * r2 / d2);
    }
    // Closes the scan that BeginScan opened. The loop skips players with continue, and a return
    // from inside it would miss this call.
    players.EndScan();
}
