#pragma once
// The flash of a dying robot bug or a bursting weapon. At its birth it knocks every player within
// its blast radius away, the hero, the good bugs and the villains alike, and plays the blast of
// its maker; then it shows its animation (1.375 s) and vanishes. It never collides and takes no
// letters.
//
// The knock is an impulse away from the flash of 10 x radius^2 / distance^2: 10 at the rim (which
// itself is outside), 40 at half the radius, 1000 at a tenth. A player on the flash's very point
// has no direction away from it and is knocked straight up by those 1000.
#include "world/groups/ObjectGroups.h"
#include "framework/states/ActionState.h"

#include <cstdint>

struct AnimatedSprite;
class SpacialSound;

// The ITEM class "Explosion", registered at start-up with the other effects.
inline constinit ClassID EXPLOSION_CLASS_ID;

// The blasts, by the index the makers pass; 0 is silence.
enum BlastSound : std::int32_t {
    BLAST_NONE = 0,
    BLAST_BUCKY_BUG = 1,
    BLAST_STAT_SPITTER = 2,
    BLAST_ATTACK_SPITTER = 3,
    BLAST_ZAPPER = 4,
    BLAST_MORTAR = 5,
    BLAST_MATCH = 6,
    BLAST_GLOB = 7,
};
inline constexpr std::int32_t BLAST_SOUND_COUNT = 8;

// The impulse the push gives at the flash's point, that of a tenth of the radius.
inline constexpr float EXPLOSION_CENTRE_PUSH = 1000.0f;

class Explosion : public ClassMember<Explosion, AllExplosions> {
public:
    static const ClassID& ClassId() { return EXPLOSION_CLASS_ID; }

    // A radius of 0 or less pushes nobody. The sound index must lie in 0..7 (fatal otherwise).
    Explosion(const Position& position, float blastRadius, std::int32_t soundIndex);

    // The assets, built at start-up: the sprite with its animation, and the blast of an index
    // (null for 0).
    static AnimatedSprite& Sprite();
    static SpacialSound* BlastSound(std::int32_t soundIndex);
    static const ActionState& FlashAction();

private:
    void PushPlayers(float blastRadius);
};
