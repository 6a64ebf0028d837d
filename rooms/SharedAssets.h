#pragma once
// The assets that the source files of several subsystems share: textures of rooms, props and
// characters, the fire's picture and a spitter's sound. Each is declared once, here, and built
// before any other asset of the game that may name it: the first use builds them all, and the
// programs that list the game's declarations build them at start-up, first.
#include <string_view>

class RenderImage;
class SpacialSound;
class Texture;

struct SharedTextureRow {
    const char* name;
    int group;
    int size; // square, 8 bits, one image, in "Shared"
    int highestLevel;
};

// In declaration order.
inline constexpr SharedTextureRow SHARED_TEXTURES[] = {
    {"BO_OMETL", 14, 64, 0}, {"DA_REMOT", 13, 16, 0}, {"ND_DOOR", 7, 8, 2},
    {"KT_METAL", 15, 64, 0}, {"KT_CNTR4", 15, 64, 0}, {"KT_CNTR3", 15, 64, 0},
    {"KT_CHRME", 15, 64, 0}, {"LR_VGRD2", 13, 16, 0}, {"ST_METAL", 16, 64, 0},
    {"CHEESE", 2, 16, 0},
};

// Builds every shared asset (once).
void DeclareSharedAssets();

// The shared texture of that name, or null.
Texture* FindSharedTexture(std::string_view name);
// Fatal for a name that is not shared.
Texture& SharedTexture(std::string_view name);
// The five pictures of the flame, 64 x 64, data group 3.
RenderImage& SharedFlameImage();
// "spitshot01", a positional sound of power 1.0, data group 36.
SpacialSound& SharedSpitShotSound();
