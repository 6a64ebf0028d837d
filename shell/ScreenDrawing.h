#pragma once
// Drawing the shell's full-display pictures and texts on screen surface 0.
//
// Layouts of the shell's screens are given on a 640 by 480 display: x and widths are multiplied
// by W / 640 and y and heights by H / 480 (W and H the display size of the window's screen mode,
// 640 by 480 without a window), each truncated towards zero; every screen, the high-score tables
// included, is laid out so. Without a window nothing is drawn.
#include <cstdint>
#include <string>

#include "render/display/Color.h"

class WindowImage;

int DisplayWidth();
int DisplayHeight();
int ScaleX(int x);
int ScaleY(int y);

// The pause picture, drawn centred on the display while the game is paused.
WindowImage& PauseImage();

// Sets the window palette from the picture's and stretches the whole picture over the display.
void DrawWholeDisplay(WindowImage& image);
// The same with a picture loaded only while it is drawn.
void DrawPictureOnce(WindowImage& image);
// Builds the display again in the mode it has (a jump between scenes).
void RebuildDisplay();

// The text (or, when it is null, the number written as an unsigned value) with three black
// shadows at 3, 2 and 1 pixels down and right, then itself at (x, y). The box is used only when
// both its sides are non-zero.
void DrawShadowedText(const char* text, std::uint32_t number, int x, int y, const Color& color,
                      std::int32_t fontHeight, const char* face, std::int32_t weight, bool italic,
                      std::int32_t boxWidth, std::int32_t boxHeight);
