/*
 * Defines the sample assets as global objects that take pointers to one another. Within one source
 * file such objects are constructed in the order written, so an asset must stand below everything
 * whose address it takes; the header's extern lines, grouped by type, do not set that order. The
 * hero shows the longest chain: two images feed two textures, those a set, the set a model, and
 * the model three animations.
 */
#include "TestGame.h"

namespace testgame {

// Pictures before the textures made of them, textures before their sets, models before their
// animations: each constructor checks what it is given.
RenderImage eyeImage(HERO_GROUP, "testhero", "TH_EYE", 16, 16, 8, 1);
RenderImage wingImage(HERO_GROUP, "testhero", "TH_WING", 32, 32, 8, 1);
Texture eye(HERO_GROUP, "TH_EYE", &eyeImage, 1.0f, 0, 0);
Texture wing(HERO_GROUP, "TH_WING", &wingImage, 1.0f, 1, 1);
TextureSet heroTextures(HERO_GROUP, &eye, &wing);
FullModel hero(HERO_GROUP, "testhero", "th_model", &heroTextures);
FullAnimation fly(HERO_GROUP, &hero, "Fly", 9);
FullAnimation hover(HERO_GROUP, &hero, "Hover", 10);
FullAnimation talk(HERO_GROUP, &hero, "Talk", 12);

SimpleModel room(ROOM_GROUP, "testroom", "tr_room");
RoomProxy roomShape(ROOM_GROUP, "testroom", "TR_PROXY");
SimpleModel table(ROOM_GROUP, "testroom", "tr_table");
FixedProxy tableShape(ROOM_GROUP, "testroom", "TR_TABPRX");

SimpleModel spitter(SPITTER_GROUP, "testbugs", "tb_spit");
SimpleModel crumbs(FOOD_GROUP, "testfood", "tf_crumb");

SimpleModel trapSimple(TRAP_GROUP, "Props", "ttrap");
FullModel trapFull(TRAP_GROUP, "Props", "ttrap");
FullAnimation trapClose(TRAP_GROUP, &trapFull, "Close", 15);

RenderImage sparkleImage(SPARKLE_GROUP, "Primitives", "tsparkle", 16, 16, 8, 4);
Texture sparkle(SPARKLE_GROUP, "TSPARKLE", &sparkleImage, 1.8f, 1, 0);
TextureSet sparkleTextures(SPARKLE_GROUP, &sparkle);
SpriteModel sparkleModel(SPARKLE_GROUP, &sparkleTextures);
// Needs the model, the texture and the image at once, so it comes last of the sparkle's objects.
TextureAnimation sparkleTurn(SPARKLE_GROUP, &sparkleModel, &sparkle, &sparkleImage, 4);

WindowImage title(SCREEN_GROUP, "screens", "tt_title", 640, 480, 8, 0);
WindowImage icon(SCREEN_GROUP, "icons", "ti_9", 28, 26, 8, 1);

ControlFileName layout("sc_test");

// Wrapped in VolumeSlot, the 5 is a place in the volume table, not a power in itself.
SpacialSound buzz(HERO_GROUP, "testhero", "th_buzz", VolumeSlot{BUZZ_SLOT});
MonoSound chime(SCREEN_GROUP, "screens", "tt_chime", 1.0f);

} // namespace testgame
