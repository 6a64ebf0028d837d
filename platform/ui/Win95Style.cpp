/*
 * Paints Windows 95 style controls into an ImGui draw list, mostly from flat rectangles, and sets
 * ImGui's own style to match. The bevels come down to Edge, called twice with the corners moved in
 * by a pixel and another pair of colours. PushButton registers the item, asks ImGui about the
 * mouse and passes the result to DrawPushButton, which keeps no state and can be called by itself.
 * That one takes ImGui's current font, so it needs a running ImGui frame. ApplyStyle stands apart
 * and overwrites the whole style given to it.
 */
#include "platform/ui/Win95Style.h"

#include <imgui_internal.h>

#include <cfloat>

namespace platform::win95 {
namespace {

// A one-pixel line along the top and left, and one along the bottom and right, of [min, max).
void Edge(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 topLeft, ImU32 bottomRight) {
    // The top and left lines stop a pixel short, and bottomRight is drawn last, so the top-right
    // and bottom-left corners take its colour. For (0, 0) to (10, 10) the top line covers x 0 to
    // 8, the bottom line x 0 to 9.
    list->AddRectFilled(min, ImVec2(max.x - 1, min.y + 1), topLeft);
    list->AddRectFilled(min, ImVec2(min.x + 1, max.y - 1), topLeft);
    list->AddRectFilled(ImVec2(min.x, max.y - 1), max, bottomRight);
    list->AddRectFilled(ImVec2(max.x - 1, min.y), max, bottomRight);
}

// Moves both coordinates the same way, so shrinking a rectangle takes a positive amount for min
// and a negative one for max.
ImVec2 Inset(ImVec2 p, float by) {
    return ImVec2(p.x + by, p.y + by);
}

ImVec4 Colour(ImU32 c) {
    return ImGui::ColorConvertU32ToFloat4(c);
}

} // namespace

void ApplyStyle(ImGuiStyle& style) {
    // Resets the whole style first, so anything set on it earlier is lost; a caller's own changes
    // belong after this call.
    style = ImGuiStyle();
    ImGui::StyleColorsClassic(&style);
    style.WindowRounding = style.ChildRounding = style.FrameRounding = style.PopupRounding = 0;
    style.ScrollbarRounding = style.GrabRounding = style.TabRounding = 0;
    style.WindowBorderSize = style.ChildBorderSize = style.PopupBorderSize = 0;
    style.FrameBorderSize = 0;
    style.WindowPadding = ImVec2(0, 0);
    style.ItemSpacing = ImVec2(0, 0);
    style.ScrollbarSize = 16;
    style.AntiAliasedLines = style.AntiAliasedLinesUseTex = style.AntiAliasedFill = false;
    ImVec4* colours = style.Colors;
    colours[ImGuiCol_Text] = Colour(TEXT);
    colours[ImGuiCol_TextDisabled] = Colour(GREY_TEXT);
    colours[ImGuiCol_WindowBg] = colours[ImGuiCol_ChildBg] = colours[ImGuiCol_PopupBg] =
        Colour(FACE);
    colours[ImGuiCol_Border] = Colour(SHADOW);
    // Normal, hovered and active share one colour, here and for grabs, buttons and headers below,
    // so ImGui's own widgets do not light up under the mouse.
    colours[ImGuiCol_FrameBg] = colours[ImGuiCol_FrameBgHovered] = colours[ImGuiCol_FrameBgActive] =
        Colour(HIGHLIGHT);
    colours[ImGuiCol_TitleBg] = colours[ImGuiCol_TitleBgCollapsed] = Colour(SHADOW);
    colours[ImGuiCol_TitleBgActive] = Colour(CAPTION);
    colours[ImGuiCol_ScrollbarBg] = Colour(IM_COL32(224, 224, 224, 255));
    colours[ImGuiCol_ScrollbarGrab] = colours[ImGuiCol_ScrollbarGrabHovered] =
        colours[ImGuiCol_ScrollbarGrabActive] = Colour(FACE);
    colours[ImGuiCol_Button] = colours[ImGuiCol_ButtonHovered] = colours[ImGuiCol_ButtonActive] =
        Colour(FACE);
    colours[ImGuiCol_Header] = colours[ImGuiCol_HeaderHovered] = colours[ImGuiCol_HeaderActive] =
        Colour(CAPTION);
    colours[ImGuiCol_TextSelectedBg] = Colour(CAPTION);
    colours[ImGuiCol_CheckMark] = Colour(TEXT);
    // Zero alpha: nothing is dimmed behind a modal window.
    colours[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);
}

void DrawRaised(ImDrawList* list, ImVec2 min, ImVec2 max) {
    Edge(list, min, max, HIGHLIGHT, DARK_SHADOW);
    Edge(list, Inset(min, 1), Inset(max, -1), FACE, SHADOW);
}

void DrawWindowFrame(ImDrawList* list, ImVec2 min, ImVec2 max) {
    Edge(list, min, max, FACE, DARK_SHADOW);
    Edge(list, Inset(min, 1), Inset(max, -1), HIGHLIGHT, SHADOW);
}

bool PushButton(const char* idName, const char* caption, ImVec2 min, ImVec2 size, bool active,
                bool isDefault, bool* pushed) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The identity comes from idName, not the caption, so two buttons in a window may carry the
    // same caption.
    const ImGuiID id = window->GetID(idName);
    const ImRect box(min, ImVec2(min.x + size.x, min.y + size.y));
    ImGui::ItemSize(box);
    // A button that is clipped away stops here, before any mouse handling or drawing.
    if (!ImGui::ItemAdd(box, id)) return false;
    bool hovered = false, held = false, pressed = false;
    if (active) pressed = ImGui::ButtonBehavior(box, id, &hovered, &held);
    // Dragging off the button with the mouse still held shows it raised again; dragging back
    // pushes it in.
    const bool down = held && hovered;
    if (pushed) *pushed = down;

    DrawPushButton(window->DrawList, min, size, caption, down, isDefault, true);
    return pressed;
}

void DrawPushButton(ImDrawList* list, ImVec2 min, ImVec2 size, const char* caption, bool down,
                    bool isDefault, bool enabled) {
    const ImRect box(min, ImVec2(min.x + size.x, min.y + size.y));
    list->AddRectFilled(box.Min, box.Max, FACE);
    ImVec2 inner = box.Min, innerMax = box.Max;
    // The black outline takes one pixel on each side and the bevel moves inside it, so the
    // button's outer size stays the same.
    if (isDefault || down) {
        Edge(list, inner, innerMax, DARK_SHADOW, DARK_SHADOW);
        inner = Inset(inner, 1);
        innerMax = Inset(innerMax, -1);
    }
    if (down) {
        Edge(list, inner, innerMax, SHADOW, SHADOW);
    } else {
        DrawRaised(list, inner, innerMax);
    }
    ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    const ImVec2 text = font->CalcTextSizeA(fontSize, FLT_MAX, 0, caption);
    const float shift = down ? 1.0f : 0.0f;
    // Centred in the full box, not the inner one, so the outline does not move the caption;
    // pushing in shifts it one pixel down-right. Flooring keeps glyphs on whole pixels: a 30 pixel
    // caption on a 75 pixel button at x 0 starts at 22, or 23 when pushed.
    const ImVec2 at(ImFloor(box.Min.x + (size.x - text.x) / 2 + shift),
                    ImFloor(box.Min.y + (size.y - text.y) / 2 + shift));
    if (enabled) {
        list->AddText(font, fontSize, at, TEXT, caption);
    } else {
        DrawGreyText(list, font, fontSize, at, caption);
    }
}

void DrawSunken(ImDrawList* list, ImVec2 min, ImVec2 max) {
    // The light falls the opposite way to DrawRaised: dark lines at the top left, light ones at
    // the bottom right.
    Edge(list, min, max, SHADOW, HIGHLIGHT);
    Edge(list, Inset(min, 1), Inset(max, -1), DARK_SHADOW, FACE);
}

void DrawGreyText(ImDrawList* list, ImFont* font, float size, ImVec2 at, const char* text,
                  float wrapWidth) {
    list->AddText(font, size, ImVec2(at.x + 1, at.y + 1), HIGHLIGHT, text, nullptr, wrapWidth);
    list->AddText(font, size, at, GREY_TEXT, text, nullptr, wrapWidth);
}

void DrawIcon(ImDrawList* list, ImVec2 at, Icon icon) {
    const ImVec2 centre(at.x + 16, at.y + 16);
    switch (icon) {
    case Icon::Error: {
        // A second disc, one pixel smaller, covers the first and leaves a one-pixel dark rim.
        list->AddCircleFilled(centre, 15, IM_COL32(128, 0, 0, 255), 32);
        list->AddCircleFilled(centre, 14, IM_COL32(255, 0, 0, 255), 32);
        const float r = 6;
        list->AddLine(ImVec2(centre.x - r, centre.y - r), ImVec2(centre.x + r, centre.y + r),
                      HIGHLIGHT, 3);
        list->AddLine(ImVec2(centre.x + r, centre.y - r), ImVec2(centre.x - r, centre.y + r),
                      HIGHLIGHT, 3);
        break;
    }
    case Icon::Warning: {
        const ImVec2 top(at.x + 16, at.y + 1), left(at.x + 1, at.y + 30),
            right(at.x + 31, at.y + 30);
        list->AddTriangleFilled(top, left, right, DARK_SHADOW);
        // The yellow triangle is pulled in from all three corners, so the black one beneath
        // remains as the outline.
        list->AddTriangleFilled(ImVec2(top.x, top.y + 2), ImVec2(left.x + 2, left.y - 1),
                                ImVec2(right.x - 2, right.y - 1), IM_COL32(255, 255, 0, 255));
        list->AddRectFilled(ImVec2(at.x + 15, at.y + 10), ImVec2(at.x + 18, at.y + 22),
                            DARK_SHADOW);
        list->AddRectFilled(ImVec2(at.x + 15, at.y + 24), ImVec2(at.x + 18, at.y + 27),
                            DARK_SHADOW);
        break;
    }
    case Icon::Information: {
        list->AddCircleFilled(centre, 15, DARK_SHADOW, 32);
        list->AddCircleFilled(centre, 14, HIGHLIGHT, 32);
        const ImU32 blue = IM_COL32(0, 0, 255, 255);
        list->AddRectFilled(ImVec2(at.x + 14, at.y + 6), ImVec2(at.x + 19, at.y + 11), blue);
        list->AddRectFilled(ImVec2(at.x + 14, at.y + 13), ImVec2(at.x + 19, at.y + 25), blue);
        list->AddRectFilled(ImVec2(at.x + 12, at.y + 24), ImVec2(at.x + 21, at.y + 26), blue);
        break;
    }
    }
}

} // namespace platform::win95
