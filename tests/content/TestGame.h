#pragma once
// A small game's worth of asset declarations, the kinds the game declares, for the content
// pipeline's tests and benchmark: a textured hero with three animations, a furnished room with
// its collision shape, a table and its shape, a spitter with five visuals, three crumbs of food,
// a trap read as both a simple and a full model, an animated sparkle, a title screen, an icon, a
// control file, the hero's positional buzz (its power from the volume table) and a chime. The
// recipes are in tests/content/recipes.
#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "data/collision/FixedProxy.h"
#include "data/collision/RoomProxy.h"
#include "data/files/ControlFileName.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/images/WindowImage.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "render/models/SimpleModel.h"
#include "render/models/SpriteModel.h"
#include "render/models/TextureAnimation.h"

namespace testgame {

inline constexpr int HERO_GROUP = 3;
inline constexpr int SPARKLE_GROUP = 5;
inline constexpr int FOOD_GROUP = 6;
inline constexpr int SCREEN_GROUP = 9;
inline constexpr int ROOM_GROUP = 14;
inline constexpr int TRAP_GROUP = 15;
inline constexpr int SPITTER_GROUP = 29;

extern RenderImage eyeImage, wingImage, sparkleImage;
extern Texture eye, wing, sparkle;
extern TextureSet heroTextures, sparkleTextures;
extern FullModel hero;
extern FullAnimation fly, hover, talk;
extern SimpleModel room, table, spitter, trapSimple, crumbs;
extern FullModel trapFull;
extern FullAnimation trapClose;
extern RoomProxy roomShape;
extern FixedProxy tableShape;
extern SpriteModel sparkleModel;
extern TextureAnimation sparkleTurn;
extern WindowImage title, icon;
extern ControlFileName layout;
extern SpacialSound buzz;
extern MonoSound chime;

inline constexpr int BUZZ_SLOT = 5;

} // namespace testgame
