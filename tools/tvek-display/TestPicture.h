#pragma once
// The test picture: palette ramps, colour-keyed and stretched blits, and text in the styles
// the game uses, drawn through the Window as the game draws its screens.
class Window;

// Sets up what the picture needs (in 8-bit modes the palette's free entries become ramps).
void PrepareTestPicture(Window& window);
// Draws frame number frame of the picture where the 3D picture goes, and the overlays.
void DrawTestPicture(Window& window, int frame);
