#pragma once
// The look of Windows 95 for the controls drawn with Dear ImGui: the system colours of the
// standard scheme, raised and sunken bevels, push buttons, message-box icons. Inside platform/ui
// only (it includes ImGui); dialogs and menus built here draw with the same pieces.
#include <imgui.h>

namespace platform::win95 {

inline constexpr ImU32 FACE = IM_COL32(192, 192, 192, 255);
inline constexpr ImU32 HIGHLIGHT = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 SHADOW = IM_COL32(128, 128, 128, 255);
inline constexpr ImU32 DARK_SHADOW = IM_COL32(0, 0, 0, 255);
inline constexpr ImU32 TEXT = IM_COL32(0, 0, 0, 255);
inline constexpr ImU32 GREY_TEXT = IM_COL32(128, 128, 128, 255);
inline constexpr ImU32 CAPTION = IM_COL32(0, 0, 128, 255);
inline constexpr ImU32 CAPTION_TEXT = IM_COL32(255, 255, 255, 255);

// Layout of message boxes and dialogs in pixels.
inline constexpr float CAPTION_HEIGHT = 18.0f;
inline constexpr float FRAME = 3.0f; // the window's two-line bevel and one line of face
inline constexpr float BOX_BUTTON_WIDTH = 75.0f;
inline constexpr float BOX_BUTTON_HEIGHT = 23.0f;

// ImGui's colours and sizes set to the scheme, rounding and antialiasing off.
void ApplyStyle(ImGuiStyle& style);

// Two-pixel bevels around [min, max) (max exclusive, whole pixels): raised as a button edge, or
// as a window's frame (light grey outside the white).
void DrawRaised(ImDrawList* list, ImVec2 min, ImVec2 max);
void DrawWindowFrame(ImDrawList* list, ImVec2 min, ImVec2 max);

// A push button at [min, min + size) in the current window, caption centred in UTF-8. With
// `active` false it is drawn but does not respond. `isDefault` adds the black outline of the
// default button. True on the frame the button is released over after being pressed on it.
// `pushed` tells whether it is drawn pushed in.
bool PushButton(const char* idName, const char* caption, ImVec2 min, ImVec2 size, bool active,
                bool isDefault, bool* pushed = nullptr);

// The same button drawn without behaviour; a button that is not enabled shows an embossed grey
// caption.
void DrawPushButton(ImDrawList* list, ImVec2 min, ImVec2 size, const char* caption, bool pushed,
                    bool isDefault, bool enabled);
// Two-pixel sunken bevels around [min, max), as an edit or a check box has.
void DrawSunken(ImDrawList* list, ImVec2 min, ImVec2 max);
// Text embossed as a disabled control shows it: white one pixel down-right, grey over it.
void DrawGreyText(ImDrawList* list, ImFont* font, float size, ImVec2 at, const char* text,
                  float wrapWidth = 0.0f);

enum class Icon { Error, Warning, Information };
// The 32 x 32 message-box icon with its top-left corner at `at`.
void DrawIcon(ImDrawList* list, ImVec2 at, Icon icon);

} // namespace platform::win95
