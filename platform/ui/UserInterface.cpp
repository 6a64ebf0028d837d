/*
 * Draws push buttons, menus, dialogs and message boxes with ImGui over the window's picture, and
 * takes window messages before the program's own procedure does. Attach hooks a filter, an overlay
 * and a default handler into the window. Filter converts positions to the controls' pixels, offers
 * the message to the topmost layer, feeds ImGui and sends resulting clicks on as Command messages.
 * Frames are rebuilt until they settle and are presented when their hash changes. MessageBox pumps
 * messages in a nested loop until its box is answered; boxes and dialogs share one serial count
 * that gives their stacking order.
 */
#include "platform/ui/UserInterface.h"

#include <SDL.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/TextPainter.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/ui/UiShared.h"
#include "platform/ui/Win95Style.h"

namespace platform {

// Kept on the heap and not freed, so that no static destructor can take it away from code still
// running while the process ends.
std::function<void(UserInterface&)>& ui::Observer() {
    static auto* observer = new std::function<void(UserInterface&)>;
    return *observer;
}

namespace {

using namespace ui;

// The one interface that exists, or null. Attach refuses a second one, and StandaloneMessageBox
// uses this to find it.
UserInterface* attached = nullptr;
// What showed the fatal box before a user interface was attached; it still shows what the
// attached one cannot.
ErrorBoxPresenter* previousPresenter = nullptr;

// Each push button gets a window of its own with these flags. Not taking focus or coming to the
// front when clicked keeps a button's window from rising over a box.
constexpr ImGuiWindowFlags CONTROL_FLAGS =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoNav;

// NonClientLeftButtonDown has a position too but is left out, because Filter handles it apart from
// the moves and clicks ImGui is fed; the conversion to the controls' pixels names it separately.
bool IsMouse(MessageId id) {
    switch (id) {
    case MessageId::MouseMove:
    case MessageId::NonClientMouseMove:
    case MessageId::LeftButtonDown:
    case MessageId::LeftButtonUp:
    case MessageId::RightButtonDown:
    case MessageId::RightButtonUp:
        return true;
    default:
        return false;
    }
}

// Every character Windows-1252 can hold, as ImGui glyph ranges.
std::vector<std::uint16_t> Windows1252Ranges() {
    // The list is made of pairs, first and last character, and ends with a 0. The bytes from 0x80
    // to 0x9F are scattered over Unicode, so each adds a range of one character: 0x80, the euro
    // sign, adds 0x20AC twice.
    std::vector<std::uint16_t> ranges{0x20, 0x7E, 0xA0, 0xFF};
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        const std::string utf8 = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        unsigned int code = 0;
        ImTextCharFromUtf8(&code, utf8.c_str(), nullptr);
        if (code >= 0xA0) { // the code page's own characters, not its undefined bytes
            ranges.push_back(static_cast<std::uint16_t>(code));
            ranges.push_back(static_cast<std::uint16_t>(code));
        }
    }
    ranges.push_back(0);
    return ranges;
}

// Folds the bytes into the running value, so that several buffers can be chained into one hash.
// The multiplication after each byte makes their order count.
void Hash(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
}

// Two frames with the same hash are taken for the same picture. Vertices carry position, texture
// coordinates and colour, so a moved, recoloured or reworded control changes it. Without draw data
// the starting value is returned.
std::uint64_t HashDrawData(const ImDrawData* data) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    if (!data) return hash;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        Hash(hash, list->VtxBuffer.Data, list->VtxBuffer.size_in_bytes());
        Hash(hash, list->IdxBuffer.Data, list->IdxBuffer.size_in_bytes());
        for (const ImDrawCmd& command : list->CmdBuffer) {
            Hash(hash, &command.ClipRect, sizeof command.ClipRect);
            Hash(hash, &command.ElemCount, sizeof command.ElemCount);
        }
    }
    return hash;
}

// What the drawing covers, in the overlay's pixels: the bounds of every vertex an element uses,
// inside its clip rectangle; empty when nothing is drawn.
PixelRect CoveredArea(const ImDrawData* data, int width, int height) {
    // The limits start inside out, so the first vertex replaces them all and a frame without
    // drawing still has right below left, which gives the empty answer further down.
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    if (data) {
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            for (const ImDrawCmd& command : list->CmdBuffer) {
                if (command.UserCallback || command.ElemCount == 0) continue;
                float l = FLT_MAX, t = FLT_MAX, r = -FLT_MAX, b = -FLT_MAX;
                for (unsigned i = 0; i < command.ElemCount; ++i) {
                    // Indices count from the command's own VtxOffset, not from the start of the
                    // vertex buffer.
                    const ImDrawVert& v =
                        list->VtxBuffer[static_cast<int>(command.VtxOffset) +
                                        list->IdxBuffer[static_cast<int>(command.IdxOffset + i)]];
                    l = std::min(l, v.pos.x), t = std::min(t, v.pos.y);
                    r = std::max(r, v.pos.x), b = std::max(b, v.pos.y);
                }
                // ClipRect holds left, top, right and bottom in x, y, z and w. Each command is cut
                // to it before joining the total, so text scrolled out of view does not enlarge
                // the area.
                left = std::min(left, std::max(l, command.ClipRect.x));
                top = std::min(top, std::max(t, command.ClipRect.y));
                right = std::max(right, std::min(r, command.ClipRect.z));
                bottom = std::max(bottom, std::min(b, command.ClipRect.w));
            }
        }
    }
    if (right <= left || bottom <= top) return {};
    // A pixel of margin for the rasteriser's rounding.
    return {std::max(0, static_cast<int>(std::floor(left)) - 1),
            std::max(0, static_cast<int>(std::floor(top)) - 1),
            std::min(width, static_cast<int>(std::ceil(right)) + 1),
            std::min(height, static_cast<int>(std::ceil(bottom)) + 1)};
}

} // namespace

using ui::Vec;

// A button placed on the program's client area. Its rectangle is in client pixels and is scaled
// when drawn or hit-tested, so it follows a change of the window's size. A letter of 0 means no
// key presses it.
struct UserInterface::PushButton {
    int id = 0;
    std::string caption; // UTF-8
    ControlRect rect;
    std::uint32_t letter = 0;
    bool shown = true;
    bool pushed = false;
};

// One open message box. The view keeps the texts as given, in Windows-1252, and its rectangles in
// the controls' pixels without the menu strip; title and text hold the UTF-8 copies ImGui needs.
// MessageBox owns its life: the rest of the code just marks it done.
struct UserInterface::Box {
    BoxView view;
    std::string title; // UTF-8
    std::string text;
    int serial = 0;
    ImVec2 textAt;   // box-local
    ImVec2 textSize; // the area the text is drawn in
    float wrapWidth = 0;
    bool scrolls = false;
    bool done = false;
    BoxResult result = BoxResult::Ok;

    // Closing a box that has no Cancel button, by Escape or the title bar, counts as OK.
    BoxResult CancelResult() const {
        return view.buttons == BoxButtons::Ok ? BoxResult::Ok : BoxResult::Cancel;
    }
    void Finish(BoxResult chosen) {
        // The first answer stands. A box can be answered again before its loop notices, for
        // instance by a key and a click handled in the same pump.
        if (done) return;
        done = true;
        result = chosen;
    }
};

std::unique_ptr<UserInterface> UserInterface::Attach(MainWindow& window) {
    if (attached || !window.Renderer()) return nullptr;
    // Both faces are looked for before anything is created, so a missing font returns with nothing
    // to undo.
    const std::string regular = FontFileFor({-11, "MS Sans Serif", 400, false});
    const std::string bold = FontFileFor({-11, "MS Sans Serif", 700, false});
    if (regular.empty() || bold.empty()) return nullptr;

    std::unique_ptr<UserInterface> ui(new UserInterface(window));
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without these names ImGui writes no settings or log file to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Keys arrive as virtual-key codes.
    const std::pair<ImGuiKey, int> keys[] = {
        {ImGuiKey_Tab, 0x09},      {ImGuiKey_LeftArrow, 0x25}, {ImGuiKey_RightArrow, 0x27},
        {ImGuiKey_UpArrow, 0x26},  {ImGuiKey_DownArrow, 0x28}, {ImGuiKey_PageUp, 0x21},
        {ImGuiKey_PageDown, 0x22}, {ImGuiKey_Home, 0x24},      {ImGuiKey_End, 0x23},
        {ImGuiKey_Insert, 0x2D},   {ImGuiKey_Delete, 0x2E},    {ImGuiKey_Backspace, 0x08},
        {ImGuiKey_Space, 0x20},    {ImGuiKey_Enter, 0x0D},     {ImGuiKey_Escape, 0x1B},
        {ImGuiKey_A, 'A'},         {ImGuiKey_C, 'C'},          {ImGuiKey_V, 'V'},
        {ImGuiKey_X, 'X'},         {ImGuiKey_Y, 'Y'},          {ImGuiKey_Z, 'Z'}};
    // KeyMap points ImGui's keys at entries of KeysDown, which FeedInput indexes by virtual-key
    // code. A key missing from the table does nothing in ImGui's own widgets.
    for (const auto& [key, code] : keys)
        io.KeyMap[key] = code;

    ui->glyphRanges = Windows1252Ranges();
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    io.Fonts->FontBuilderFlags =
        ImGuiFreeTypeBuilderFlags_Monochrome | ImGuiFreeTypeBuilderFlags_MonoHinting;
    // ImGui keeps this pointer instead of copying the ranges, so they are stored in the interface
    // and not in a local variable.
    const auto* ranges = reinterpret_cast<const ImWchar*>(ui->glyphRanges.data());
    // The order of loading matters: Fonts[0] is the plain face and Fonts[1] the bold one for the
    // rest of the code.
    ImFont* body = io.Fonts->AddFontFromFileTTF(regular.c_str(), FONT_PIXELS, nullptr, ranges);
    ImFont* heading = io.Fonts->AddFontFromFileTTF(bold.c_str(), FONT_PIXELS, nullptr, ranges);
    if (!body || !heading || !io.Fonts->Build()) {
        // Once the context is gone, the destructor that runs on return finds none and skips
        // shutting down a renderer backend that was never started.
        ImGui::DestroyContext();
        return nullptr;
    }
    win95::ApplyStyle(ImGui::GetStyle());
    ImGui_ImplSDLRenderer_Init(window.Renderer());

    UserInterface* self = ui.get();
    // These callbacks hold a bare pointer to the interface; its destructor removes them from the
    // window before the object goes.
    window.SetMessageFilter([self](const WindowMessage& message) { return self->Filter(message); });
    window.SetOverlay([self] { self->DrawOverlay(); }, [self] { return self->Refresh(); },
                      [self] { return self->covered; });
    window.SetDefaultHandler(
        [self](const WindowMessage& message) { self->DefaultHandler(message); });
    attached = self;
    // The fatal box is drawn in the window like every other box, so that it keeps the focus where
    // the player is; only on the thread that drives the window, and only where a person sees it.
    previousPresenter = new ErrorBoxPresenter(
        SetErrorBoxPresenter([self, thread = std::this_thread::get_id()](const std::string& title,
                                                                         const std::string& text) {
            // A box needs the message loop of the window's thread and someone to answer it. When a
            // condition fails, the former presenter gets the error, and without one the answer
            // false says that nothing was shown.
            if (attached == self && std::this_thread::get_id() == thread && HasRealDisplay()) {
                self->MessageBox(text, title, BoxButtons::Ok, BoxIcon::Error);
                return true;
            }
            return *previousPresenter ? (*previousPresenter)(title, text) : false;
        }));
    return ui;
}

UserInterface::UserInterface(MainWindow& window) : window(window), lastFrame(Milliseconds()) {}

UserInterface::~UserInterface() {
    // Null when Attach failed before installing its presenter; then there is nothing to give back.
    // Otherwise the former presenter returns to its place first, so that a fatal error during the
    // teardown is not sent to a half-destroyed interface.
    if (previousPresenter) {
        SetErrorBoxPresenter(std::move(*previousPresenter));
        delete std::exchange(previousPresenter, nullptr);
    }
    window.SetMessageFilter(nullptr);
    window.SetOverlay(nullptr);
    window.SetDefaultHandler(nullptr);
    if (ImGui::GetCurrentContext()) {
        // The backend is shut down while the context still exists, since it keeps its state there.
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui::DestroyContext();
    }
    attached = nullptr;
}

// The height by which the client area lies below the top of the overlay. Rectangles and messages
// are relative to the client area, so drawing and ImGui's mouse position add this to y. It is 0 in
// full screen.
int UserInterface::Strip() const {
    return window.HasMenuStrip() && !window.IsFullScreen() ? MENU_STRIP_HEIGHT : 0;
}

ControlRect UserInterface::ToUi(const ControlRect& rect) const {
    const int cw = window.ClientWidth(), ch = window.ClientHeight();
    // An empty client area would divide by zero, and equal sizes need no scaling.
    if (cw <= 0 || ch <= 0 || (UiWidth() == cw && UiHeight() == ch)) return rect;
    const auto x = [&](int v) {
        return static_cast<int>(static_cast<std::int64_t>(v) * UiWidth() / cw);
    };
    const auto y = [&](int v) {
        return static_cast<int>(static_cast<std::int64_t>(v) * UiHeight() / ch);
    };
    // Both edges are scaled and the size is their difference, so controls that touch still touch.
    // From 640 to 480, x 10 and width 5 give edges 7 and 11, so width 4, and a neighbour at 15
    // starts at 11. Scaling the width alone would give 3 and leave a gap.
    return {x(rect.x), y(rect.y), x(rect.x + rect.width) - x(rect.x),
            y(rect.y + rect.height) - y(rect.y)};
}

ControlRect UserInterface::ToClient(const ControlRect& rect) const {
    const int cw = window.ClientWidth(), ch = window.ClientHeight();
    if (cw <= 0 || ch <= 0 || (UiWidth() == cw && UiHeight() == ch)) return rect;
    // Inward, so that a point inside the answer lies inside the control.
    const auto x0 = [&](int v) {
        return static_cast<int>((static_cast<std::int64_t>(v) * cw + UiWidth() - 1) / UiWidth());
    };
    const auto y0 = [&](int v) {
        return static_cast<int>((static_cast<std::int64_t>(v) * ch + UiHeight() - 1) / UiHeight());
    };
    const auto x1 = [&](int v) {
        return static_cast<int>(static_cast<std::int64_t>(v) * cw / UiWidth());
    };
    const auto y1 = [&](int v) {
        return static_cast<int>(static_cast<std::int64_t>(v) * ch / UiHeight());
    };
    const int left = x0(rect.x), top = y0(rect.y);
    // A very small control may have no client pixel fully inside it; its size is then 0 and not
    // negative.
    return {left, top, std::max(0, x1(rect.x + rect.width) - left),
            std::max(0, y1(rect.y + rect.height) - top)};
}

WindowMessage UserInterface::ToUi(const WindowMessage& message) const {
    const int cw = window.ClientWidth(), ch = window.ClientHeight();
    const bool located = IsMouse(message.id) || message.id == MessageId::NonClientLeftButtonDown;
    if (!located || cw <= 0 || ch <= 0 || (UiWidth() == cw && UiHeight() == ch)) return message;
    // The middle of the client pixel, in the controls' pixels.
    WindowMessage moved = message;
    const auto scale = [](int v, int to, int from) {
        // The middle of pixel v is v + 1/2, kept whole by doubling both sides of the fraction.
        // From 640 to 480, pixel 10 gives 21 * 480 / 1280 = 7. The second form rounds negatives
        // down, as C++ division goes towards zero: -1 stays -1 instead of becoming 0 and landing
        // inside the area.
        const std::int64_t twice = (2 * static_cast<std::int64_t>(v) + 1) * to;
        const std::int64_t d = 2 * static_cast<std::int64_t>(from);
        return static_cast<int>(twice >= 0 ? twice / d : (twice - d + 1) / d);
    };
    moved.x = scale(message.x, UiWidth(), cw);
    moved.y = scale(message.y, UiHeight(), ch);
    return moved;
}

void UserInterface::AddPushButton(int id, const std::string& caption, const ControlRect& rect,
                                  std::uint32_t letter) {
    auto button = std::make_unique<PushButton>();
    button->id = id;
    button->caption = Windows1252ToUtf8(caption);
    button->rect = rect;
    button->letter = letter;
    // A button with a known id is replaced in its old place, so ids stay unique and the drawing
    // order is kept.
    auto same =
        std::find_if(buttons.begin(), buttons.end(), [id](const auto& b) { return b->id == id; });
    if (same != buttons.end()) {
        *same = std::move(button);
    } else {
        buttons.push_back(std::move(button));
    }
    // Tells Filter to build a frame before the next mouse message, so that ImGui hit-tests the new
    // layout.
    settled = false;
}

void UserInterface::ShowControl(int id, bool shown) {
    for (auto& button : buttons) {
        if (button->id == id && button->shown != shown) {
            button->shown = shown;
            // A hidden button is skipped when frames are built, so nothing else would clear its
            // pushed state before it is shown again.
            button->pushed = false;
            settled = false;
        }
    }
}

void UserInterface::RemoveControl(int id) {
    const auto gone = std::remove_if(buttons.begin(), buttons.end(),
                                     [id](const auto& button) { return button->id == id; });
    if (gone == buttons.end()) return;
    buttons.erase(gone, buttons.end());
    settled = false;
}

bool UserInterface::IsControlShown(int id) const {
    for (const auto& button : buttons)
        if (button->id == id) return button->shown;
    return false;
}

bool UserInterface::ControlRectOf(int id, ControlRect& rect) const {
    for (const auto& button : buttons) {
        if (button->id == id) {
            rect = button->rect;
            return true;
        }
    }
    return false;
}

std::string UserInterface::ControlCaption(int id) const {
    for (const auto& button : buttons)
        if (button->id == id) return Utf8ToWindows1252(button->caption);
    return {};
}

bool UserInterface::IsControlPushed(int id) const {
    for (const auto& button : buttons)
        if (button->id == id) return button->shown && button->pushed;
    return false;
}

int UserInterface::TextWidth(const std::string& text, bool bold) const {
    const std::string utf8 = Windows1252ToUtf8(text);
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[bold ? 1 : 0];
    // Rounded to the nearest pixel, 41.5 to 42; TextHeight rounds up instead, so that the last
    // line is not cut.
    return static_cast<int>(font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, 0, utf8.c_str()).x + 0.5f);
}

bool UserInterface::FontCovers(const std::string& text) const {
    const std::string utf8 = Windows1252ToUtf8(text);
    // The plain and the bold face must both hold each character. The lookup without fallback
    // returns null for a missing glyph, where the usual one would give the replacement glyph and
    // hide the lack.
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        for (const char* p = utf8.c_str(); *p;) {
            unsigned int code = 0;
            p += ImTextCharFromUtf8(&code, p, nullptr);
            if (code == '\n' || code == '\t') continue; // line breaks and tabs are not glyphs
            if (!font->FindGlyphNoFallback(static_cast<ImWchar>(code))) return false;
        }
    }
    return true;
}

int UserInterface::TextHeight(const std::string& text, int wrapWidth) const {
    const std::string utf8 = Windows1252ToUtf8(text);
    // ImGui takes a wrap width of 0 as no wrapping, so the text then breaks at its own line ends
    // alone.
    const ImVec2 size = BodyFont()->CalcTextSizeA(FONT_PIXELS, FLT_MAX,
                                                  static_cast<float>(wrapWidth), utf8.c_str());
    return static_cast<int>(std::ceil(size.y));
}

// The layer opened last has the highest serial, whichever list it is in. With neither a box nor a
// dialog open the answer is false.
bool UserInterface::TopIsDialog() const {
    return !dialogs.empty() && (boxes.empty() || dialogs.back()->serial > boxes.back()->serial);
}

void UserInterface::Update() {
    BuildFrame(true);
}

void UserInterface::SetNestedLoopObserver(std::function<void(UserInterface&)> observer) {
    ui::Observer() = std::move(observer);
}

const BoxView* UserInterface::OpenBox() const {
    if (boxes.empty()) return nullptr;
    // The answer points at one member that the next call overwrites, so it must not be kept. The
    // copy is needed because its rectangles are turned into client pixels, while the box goes on
    // being drawn with the originals.
    clientView = boxes.back()->view;
    clientView.frame = ToClient(clientView.frame);
    clientView.closeButton = ToClient(clientView.closeButton);
    for (ControlRect& rect : clientView.buttonRects)
        rect = ToClient(rect);
    return &clientView;
}

void UserInterface::FeedInput(const WindowMessage& message) {
    ImGuiIO& io = ImGui::GetIO();
    switch (message.id) {
    case MessageId::KeyDown:
    case MessageId::KeyUp: {
        const bool down = message.id == MessageId::KeyDown;
        // KeysDown has 512 entries; a larger code is ignored instead of being written past the
        // end.
        if (message.value < 512) io.KeysDown[message.value] = down;
        if (message.value == 0x10) io.KeyShift = down;
        if (message.value == 0x11) io.KeyCtrl = down;
        if (message.value == 0x12) io.KeyAlt = down;
        // Key messages carry no position, so they leave before the mouse position is set.
        return;
    }
    case MessageId::LeftButtonDown:
    case MessageId::LeftButtonUp:
        io.MouseDown[0] = message.id == MessageId::LeftButtonDown;
        break;
    case MessageId::RightButtonDown:
    case MessageId::RightButtonUp:
        io.MouseDown[1] = message.id == MessageId::RightButtonDown;
        break;
    default:
        break;
    }
    io.MousePos = Vec(static_cast<float>(message.x), static_cast<float>(message.y + Strip()));
}

// Returns true when the message is used up and false when it should go on to the window's
// procedure. The order of the tests is the order of priority: open menu, newest dialog, newest
// box, menu bar, accelerators, then the client's controls.
bool UserInterface::Filter(const WindowMessage& clientMessage) {
    // From here on in the controls' own pixels.
    const WindowMessage message = ToUi(clientMessage);
    // A menu never opens under a box or dialog: one that is open while the menu is tracked was
    // opened since (the close box asking whether to quit) and takes the input before the menu.
    if (tracking && boxes.empty() && dialogs.empty()) return FilterMenu(message);
    if (message.id == MessageId::ActivateApp) {
        // Every open dialog hears it, newest first, and then the window's procedure.
        const std::vector<Dialog*> open(dialogs.rbegin(), dialogs.rend());
        for (Dialog* dialog : open)
            dialog->Send(DialogMessage{DialogMessageId::ActivateApp, 0, 0, message.value});
        return false;
    }
    // A box or dialog disables the window, as its owner was: no menu or accelerator command
    // reaches the procedure while one runs, however it was sent.
    if (message.id == MessageId::Command && (!boxes.empty() || !dialogs.empty())) return true;
    if (TopIsDialog()) return FilterDialog(*dialogs.back(), message);
    // A press on the window's frame is swallowed under a box, and otherwise passes.
    if (message.id == MessageId::NonClientLeftButtonDown) return !boxes.empty();
    if (boxes.empty()) {
        const int barTop = BarTop();
        if (BarShown() && IsMouse(message.id) && message.y >= barTop &&
            message.y < barTop + MENU_STRIP_HEIGHT) {
            // The bar is not the client area, in its strip or over the picture.
            if (message.id == MessageId::LeftButtonDown) {
                // The position sent on is the one that came in. The converted one is in the
                // controls' pixels, while window messages are in client pixels.
                window.Dispatch(WindowMessage{MessageId::NonClientLeftButtonDown, 0,
                                              clientMessage.x, clientMessage.y});
            } else if (message.id == MessageId::MouseMove) {
                window.Dispatch(WindowMessage{MessageId::NonClientMouseMove, 0, clientMessage.x,
                                              clientMessage.y});
            }
            return true;
        }
        if (message.id == MessageId::KeyDown || message.id == MessageId::KeyUp) {
            const bool down = message.id == MessageId::KeyDown;
            // F10 opens the menu on its press, Alt on its release and just when no other key went
            // down in between. Pressing Alt sets altAlone, and a following F4 press clears it, so
            // letting go of Alt afterwards opens nothing.
            if (menu && ((down && message.value == VK_F10) ||
                         (!down && message.value == VK_MENU && altAlone))) {
                altAlone = false;
                window.Dispatch(WindowMessage{MessageId::SysCommand, SC_KEYMENU, 0, 0});
                return true;
            }
            if (down) altAlone = message.value == VK_MENU;
            if (down) {
                // The first entry with the key decides, even if a later one has the same key. The
                // lookup lies in the branch without boxes, so accelerators are dead while one is
                // open.
                for (const Accelerator& accelerator : accelerators) {
                    if (accelerator.virtualKey == message.value) {
                        // A greyed item's accelerator does nothing; the key is spent all the same.
                        if (!menu || !menu->Greyed(accelerator.command))
                            window.Dispatch(WindowMessage{
                                MessageId::Command, static_cast<std::uint32_t>(accelerator.command),
                                1, 0});
                        return true;
                    }
                }
            }
        }
    }
    if (IsMouse(message.id)) {
        // ImGui learns where the controls now are before it sees the input.
        if (!settled) BuildFrame(false);
        FeedInput(message);
        // This frame is what turns the input into a click: the button drawn under the mouse
        // appends its id to commands.
        BuildFrame(false);
        // With a box or dialog open the mouse belongs to it wherever it points, so nothing reaches
        // the picture behind.
        bool forControls = Modal();
        if (!forControls) {
            bool over = false;
            for (const auto& button : buttons)
                over = over || (button->shown && ToUi(button->rect).Contains(message.x, message.y));
            const bool press =
                message.id == MessageId::LeftButtonDown || message.id == MessageId::RightButtonDown;
            const bool release =
                message.id == MessageId::LeftButtonUp || message.id == MessageId::RightButtonUp;
            // A press on a button keeps the mouse until the release. Pressing on a button,
            // dragging off it and letting go over the picture therefore sends the program no stray
            // release. The flag is dropped after forControls has been worked out, so that the
            // release itself still counts as the controls'.
            if (press && over) pressOwned = true;
            forControls = over || pressOwned;
            if (release) pressOwned = false;
        }
        // Each click is delivered after the frame that saw it, as the button's parent would.
        std::vector<int> clicked;
        // The list is emptied before the first dispatch. A command may open a box whose nested
        // loop builds frames and comes through here again, and must not find the same clicks a
        // second time.
        clicked.swap(commands);
        for (int id : clicked)
            window.Dispatch(
                WindowMessage{MessageId::Command, static_cast<std::uint32_t>(id), 0, 0});
        return forControls;
    }
    if (message.id == MessageId::KeyDown || message.id == MessageId::KeyUp) {
        FeedInput(message);
        // Under a box both presses and releases are used up, so the program does not see the keys
        // that answer it. The press alone answers.
        if (!boxes.empty()) {
            Box& top = *boxes.back();
            if (message.id == MessageId::KeyDown) {
                if (message.value == VK_RETURN || message.value == VK_SPACE) {
                    top.Finish(BoxResult::Ok);
                } else if (message.value == VK_ESCAPE) {
                    top.Finish(top.CancelResult());
                }
            }
            return true;
        }
        // Letters act on the press; the release goes on to the window.
        if (message.id == MessageId::KeyUp) return false;
        for (const auto& button : buttons) {
            if (button->shown && button->letter != 0 && button->letter == message.value) {
                window.Dispatch(WindowMessage{MessageId::Command,
                                              static_cast<std::uint32_t>(button->id), 0, 0});
                return true;
            }
        }
        return false;
    }
    // Closing the window answers the newest box as a cancel. The message is not used up, so it
    // also goes on to the window.
    if (message.id == MessageId::Close && !boxes.empty())
        boxes.back()->Finish(boxes.back()->CancelResult());
    return false;
}

std::uint64_t UserInterface::BuildSettledFrame() {
    // While this is set, BuildFrame and Refresh return at once and DrawOverlay draws nothing,
    // since the draw data is incomplete between NewFrame and Render.
    building = true;
    // A window that appears is laid out from its contents a frame later (a scroll bar, say):
    // frames are built until the picture stays the same.
    std::uint64_t hash = 0;
    for (int frame = 0; frame < 4; ++frame) {
        const std::uint64_t previous = hash;
        hash = BuildOneFrame();
        // The first frame has nothing to be compared with, so at least two are built, and at most
        // four if the picture keeps changing. Hashes A, B, B stop after the third.
        if (frame > 0 && hash == previous) break;
    }
    settled = true;
    building = false;
    return hash;
}

void UserInterface::BuildFrame(bool present) {
    if (building) return;
    const std::uint64_t hash = BuildSettledFrame();
    // The window is presented when the caller insists or the picture differs from the one last
    // shown. Mouse moves that change nothing thus cost a build but no drawing.
    if (present || hash != shownHash) {
        shownHash = hash;
        window.Present();
    }
}

bool UserInterface::Refresh() {
    // Whatever changed the controls (a button added, a dialog gone, the menu bar shown, the
    // screen's size), the overlay is drawn anew when its picture differs: input or none.
    if (building) return false;
    const std::uint64_t hash = BuildSettledFrame();
    if (hash == shownHash) return false;
    // The new picture counts as shown from here on, so a second call without a change answers
    // false. A caller told true has to draw.
    shownHash = hash;
    return true;
}

std::uint64_t UserInterface::BuildOneFrame() {
    ImGuiIO& io = ImGui::GetIO();
    const int strip = Strip();
    io.DisplaySize =
        Vec(static_cast<float>(window.OverlayWidth()), static_cast<float>(window.OverlayHeight()));
    const std::int64_t now = Milliseconds();
    // ImGui needs a time step above zero. Two frames within the same millisecond get 0.001 s, and
    // frames 16 ms apart get 0.016.
    io.DeltaTime = std::max(0.001f, static_cast<float>(now - lastFrame) / 1000.0f);
    lastFrame = now;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();

    const bool modal = Modal();
    for (const auto& button : buttons) {
        if (!button->shown) continue;
        const ControlRect r = ToUi(button->rect);
        const ImVec2 at = Vec(static_cast<float>(r.x), static_cast<float>(r.y + strip));
        const ImVec2 size = Vec(static_cast<float>(r.width), static_cast<float>(r.height));
        ImGui::SetNextWindowPos(at);
        ImGui::SetNextWindowSize(size);
        // ImGui knows a window by its name from one frame to the next, so the name comes from the
        // id and stays the same when other buttons come or go. The ## prefix keeps it out of
        // sight.
        const std::string name = "##control" + std::to_string(button->id);
        ImGui::Begin(name.c_str(), nullptr, CONTROL_FLAGS);
        bool pushed = false;
        // The click is just noted. Dispatching it here could open a box, whose own frame cannot be
        // built in the middle of this one. Under a box or dialog the button is drawn but takes no
        // input.
        if (win95::PushButton("##push", button->caption.c_str(), at, size, !modal, false, &pushed))
            commands.push_back(button->id);
        button->pushed = pushed;
        ImGui::End();
    }
    DrawMenus();
    // Dialogs and boxes in the order they opened; the newest has the focus and lies on top.
    std::size_t nextBox = 0, nextDialog = 0;
    while (nextBox < boxes.size() || nextDialog < dialogs.size()) {
        // Merges two lists that are each in order of opening. Boxes with serials 2 and 5 and a
        // dialog with 3 are drawn as 2, 3, 5. When one list runs out, the rest of the other
        // follows.
        const bool box =
            nextDialog >= dialogs.size() ||
            (nextBox < boxes.size() && boxes[nextBox]->serial < dialogs[nextDialog]->serial);
        if (box) {
            DrawBox(*boxes[nextBox], nextBox + 1 == boxes.size() && !TopIsDialog());
            ++nextBox;
        } else {
            DrawDialog(*dialogs[nextDialog], nextDialog + 1 == dialogs.size() && TopIsDialog());
            ++nextDialog;
        }
    }
    ImGui::Render();
    // Measured after Render, which completes the vertex lists.
    covered = CoveredArea(ImGui::GetDrawData(), window.OverlayWidth(), window.OverlayHeight());
    return HashDrawData(ImGui::GetDrawData());
}

void UserInterface::DrawOverlay() {
    // There is no draw data before the first Render, and no context once the interface has been
    // torn down.
    ImDrawData* data = ImGui::GetCurrentContext() ? ImGui::GetDrawData() : nullptr;
    if (data && !building) ImGui_ImplSDLRenderer_RenderDrawData(data);
}

// Computes the box's rectangles from its text, icon and buttons. The text's place is relative to
// the box and the rectangles to the client area, both in the controls' pixels. DrawBox and the hit
// tests take the results as they are, so this must run before the first frame with the box.
void UserInterface::LayOut(Box& box) const {
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const float clientWidth = static_cast<float>(UiWidth());
    const float clientHeight = static_cast<float>(UiHeight());
    const bool icon = box.view.icon != BoxIcon::None;
    const int buttonCount = box.view.buttons == BoxButtons::Ok ? 1 : 2;

    // Text wraps at five eighths of the width, so at 400 for 640, but not below 100.
    box.wrapWidth = std::max(100.0f, std::floor(clientWidth * 5 / 8));
    ImVec2 text = font->CalcTextSizeA(FONT_PIXELS, FLT_MAX, box.wrapWidth, box.text.c_str());
    text = Vec(std::ceil(text.x), std::ceil(text.y));
    const float top = win95::FRAME + win95::CAPTION_HEIGHT + MARGIN;
    const float fixedHeight = top + MARGIN + win95::BOX_BUTTON_HEIGHT + MARGIN + win95::FRAME;
    float visible = text.y;
    // When the fixed parts and the taller of text and icon exceed the client height, the text gets
    // what is left, at least one line of 13 pixels, and a scroll bar.
    box.scrolls = fixedHeight + std::max(text.y, icon ? ICON_SIZE : 0.0f) > clientHeight;
    if (box.scrolls) visible = std::max(FONT_PIXELS, clientHeight - fixedHeight);
    const float scrollbar = box.scrolls ? ImGui::GetStyle().ScrollbarSize : 0.0f;
    const float content = std::max(visible, icon ? ICON_SIZE : 0.0f);
    const float textLeft = win95::FRAME + MARGIN + (icon ? ICON_SIZE + MARGIN : 0.0f);
    // There is one gap fewer than there are buttons, so a lone OK has none.
    const float buttonsWidth =
        buttonCount * win95::BOX_BUTTON_WIDTH + (buttonCount - 1) * BUTTON_GAP;
    const ImFont* heading = ImGui::GetIO().Fonts->Fonts[1];
    const float titleWidth =
        heading->CalcTextSizeA(FONT_PIXELS, FLT_MAX, 0, box.title.c_str()).x + 40;
    // The widest of three needs wins: the text with its icon and scroll bar, the row of buttons,
    // or the title with 40 pixels to spare for the close button. The client width then caps it.
    float width =
        std::max({textLeft + text.x + (box.scrolls ? scrollbar + 4 : 0.0f) + MARGIN + win95::FRAME,
                  buttonsWidth + 2 * (MARGIN + win95::FRAME), titleWidth});
    width = std::min(std::ceil(width), clientWidth);
    const float height = std::min(fixedHeight + content, clientHeight);

    // Text shorter than the icon is centred beside it: a single line of 13 pixels next to 32
    // starts floor(19 / 2) = 9 pixels lower. Longer text starts level with the icon.
    box.textAt = Vec(textLeft, top + (!box.scrolls && icon && text.y < ICON_SIZE
                                          ? std::floor((ICON_SIZE - text.y) / 2)
                                          : 0.0f));
    box.textSize = Vec(text.x + (box.scrolls ? scrollbar + 4 : 0.0f), visible);
    BoxView& view = box.view;
    // Centred in the client area, so a width of 300 in 640 starts at 170. The limit at 0 keeps the
    // title bar reachable.
    view.frame = {static_cast<int>(std::max(0.0f, std::floor((clientWidth - width) / 2))),
                  static_cast<int>(std::max(0.0f, std::floor((clientHeight - height) / 2))),
                  static_cast<int>(width), static_cast<int>(height)};
    view.closeButton = {view.frame.x + view.frame.width - static_cast<int>(win95::FRAME) - 18,
                        view.frame.y + static_cast<int>(win95::FRAME) + 2, 16, 14};
    // Cleared first, so that laying the same box out again does not add a second set of buttons.
    view.buttonRects.clear();
    const float buttonsLeft = std::floor((width - buttonsWidth) / 2);
    const float buttonsTop = top + content + MARGIN;
    for (int i = 0; i < buttonCount; ++i) {
        view.buttonRects.push_back(
            {view.frame.x +
                 static_cast<int>(buttonsLeft + i * (win95::BOX_BUTTON_WIDTH + BUTTON_GAP)),
             view.frame.y + static_cast<int>(buttonsTop), static_cast<int>(win95::BOX_BUTTON_WIDTH),
             static_cast<int>(win95::BOX_BUTTON_HEIGHT)});
    }
}

void UserInterface::DrawBox(Box& box, bool top) {
    const int strip = Strip();
    const ControlRect& frame = box.view.frame;
    const ImVec2 origin = Vec(static_cast<float>(frame.x), static_cast<float>(frame.y + strip));
    const ImVec2 size = Vec(static_cast<float>(frame.width), static_cast<float>(frame.height));
    ImGui::SetNextWindowPos(origin);
    ImGui::SetNextWindowSize(size);
    // Asked for on each frame, so the newest box keeps the focus and stays in front even after a
    // click elsewhere.
    if (top) ImGui::SetNextWindowFocus();
    const std::string name = "##box" + std::to_string(box.serial);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 end = Vec(origin.x + size.x, origin.y + size.y);
    list->AddRectFilled(origin, end, win95::FACE);
    win95::DrawWindowFrame(list, origin, end);

    // Title bar, with the close button at its right end.
    const float f = win95::FRAME;
    const ImVec2 barMin = Vec(origin.x + f, origin.y + f);
    const ImVec2 barMax = Vec(end.x - f, origin.y + f + win95::CAPTION_HEIGHT);
    list->AddRectFilled(barMin, barMax, win95::CAPTION);
    ImFont* heading = ImGui::GetIO().Fonts->Fonts[1];
    // The title is cut 20 pixels before the bar's end. The close button starts 18 before it, so a
    // long title stops 2 pixels short of it.
    list->PushClipRect(barMin, Vec(barMax.x - 20, barMax.y), true);
    list->AddText(
        heading, FONT_PIXELS,
        Vec(barMin.x + 3, barMin.y + std::floor((win95::CAPTION_HEIGHT - FONT_PIXELS) / 2)),
        win95::CAPTION_TEXT, box.title.c_str());
    list->PopClipRect();
    const ControlRect& close = box.view.closeButton;
    const ImVec2 closeAt = Vec(static_cast<float>(close.x), static_cast<float>(close.y + strip));
    bool closePushed = false;
    // Finish just marks the box as done; MessageBox removes it later, so the rest of this function
    // may still use it. A box that is not on top has its buttons disabled.
    if (win95::PushButton("##close", "", closeAt, Vec(16, 14), top, false, &closePushed))
        box.Finish(box.CancelResult());
    const float shift = closePushed ? 1.0f : 0.0f;
    // The close glyph: a cross two pixels thick, 8 by 7, drawn pixel by pixel.
    const ImVec2 c = Vec(closeAt.x + 4 + shift, closeAt.y + 3 + shift);
    for (int row = 0; row < 7; ++row) {
        // Two strokes cross: row 0 draws at x 0 and 6, row 3 draws both at 3, and row 6 draws at 6
        // and 0. Each dot is two pixels wide, which makes the cross 8 wide.
        for (float x : {c.x + row, c.x + 6 - row}) {
            list->AddRectFilled(Vec(x, c.y + row), Vec(x + 2, c.y + row + 1), win95::TEXT);
        }
    }

    // The same sum as top in LayOut, so the two must change together or the icon parts from its
    // text.
    const float top0 = f + win95::CAPTION_HEIGHT + MARGIN;
    if (box.view.icon != BoxIcon::None) {
        const win95::Icon icon = box.view.icon == BoxIcon::Error     ? win95::Icon::Error
                                 : box.view.icon == BoxIcon::Warning ? win95::Icon::Warning
                                                                     : win95::Icon::Information;
        win95::DrawIcon(list, Vec(origin.x + f + MARGIN, origin.y + top0), icon);
    }
    const ImVec2 textAt = Vec(origin.x + box.textAt.x, origin.y + box.textAt.y);
    if (box.scrolls) {
        ImGui::SetCursorScreenPos(textAt);
        // A child window clips the long text and supplies the scroll bar. It was given room for
        // that bar in LayOut, so the lines wrap as they were measured.
        ImGui::BeginChild("##text", box.textSize, false, ImGuiWindowFlags_NoNav);
        ImGui::PushTextWrapPos(box.wrapWidth);
        ImGui::TextUnformatted(box.text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
    } else {
        list->AddText(ImGui::GetIO().Fonts->Fonts[0], FONT_PIXELS, textAt, win95::TEXT,
                      box.text.c_str(), nullptr, box.wrapWidth);
    }

    static const char* const CAPTIONS[] = {"OK", "Annuler"};
    static const BoxResult RESULTS[] = {BoxResult::Ok, BoxResult::Cancel};
    // LayOut made one or two rectangles, which also decides how many captions are used. The first
    // button, OK, is drawn as the default one.
    for (std::size_t i = 0; i < box.view.buttonRects.size(); ++i) {
        const ControlRect& r = box.view.buttonRects[i];
        const ImVec2 at = Vec(static_cast<float>(r.x), static_cast<float>(r.y + strip));
        const std::string id = "##button" + std::to_string(i);
        if (win95::PushButton(id.c_str(), CAPTIONS[i], at,
                              Vec(static_cast<float>(r.width), static_cast<float>(r.height)), top,
                              i == 0))
            box.Finish(RESULTS[i]);
    }
    ImGui::End();
}

// Does not return until the box is answered, while messages go on being handled inside. The
// program's own handlers can therefore run during the call, and may open further boxes on top of
// this one.
BoxResult UserInterface::MessageBox(const std::string& text, const std::string& title,
                                    BoxButtons buttonSet, BoxIcon icon) {
    auto owned = std::make_unique<Box>();
    // The box lives on the heap, so this reference stays valid when a nested box makes the vector
    // grow.
    Box& box = *owned;
    box.serial = ++layerSerials;
    box.view.title = title;
    box.view.text = text;
    box.view.buttons = buttonSet;
    box.view.icon = icon;
    box.title = Windows1252ToUtf8(title);
    box.text = Windows1252ToUtf8(text);
    LayOut(box);
    boxes.push_back(std::move(owned));
    pressOwned = false; // the box takes the mouse from a control that held it
    BuildFrame(true);
    while (!box.done) {
        // A false answer ends the wait as a cancel, or as OK for a box with one button, so the
        // callers above can unwind.
        if (!window.PumpMessages()) {
            box.Finish(box.CancelResult());
            break;
        }
        // Tested again because the pump may have brought the answer; the observer should not be
        // shown a finished box.
        if (box.done) break;
        if (const auto& observer = ui::Observer()) observer(*this);
        // Sleeps until an event comes or 10 ms pass, to keep the loop from spinning. Passing null
        // leaves the event in the queue for the next pump. Messages already posted are not SDL
        // events, so with some waiting there is no sleep.
        if (!box.done && !window.HasPostedMessages()) SDL_WaitEventTimeout(nullptr, 10);
    }
    // Read before the erase, which destroys the box. It is then removed by address and not as the
    // last entry, and the new frame takes it off the screen.
    const BoxResult result = box.result;
    std::erase_if(boxes, [&box](const auto& b) { return b.get() == &box; });
    BuildFrame(true);
    return result;
}

namespace {

std::function<BoxResult(const BoxView&)>& Answerer() {
    static auto* answerer = new std::function<BoxResult(const BoxView&)>;
    return *answerer;
}

} // namespace

void SetStandaloneBoxAnswerer(std::function<BoxResult(const BoxView& box)> answerer) {
    Answerer() = std::move(answerer);
}

// Tries the ways to ask in turn: the attached interface, the answerer if one is set, SDL's own box
// on a real display, and last a line on standard error that counts as OK. It can therefore be
// called before an interface exists.
BoxResult StandaloneMessageBox(const std::string& text, const std::string& title,
                               BoxButtons buttons, BoxIcon icon) {
    if (attached) return attached->MessageBox(text, title, buttons, icon);
    if (const auto& answerer = Answerer()) {
        BoxView view;
        view.title = title;
        view.text = text;
        view.buttons = buttons;
        view.icon = icon;
        return answerer(view);
    }
    if (HasRealDisplay()) {
        const std::string utf8Title = Windows1252ToUtf8(title);
        const std::string utf8Text = Windows1252ToUtf8(text);
        SDL_MessageBoxButtonData choices[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Annuler"}};
        // With a single button, Escape has to press OK as well, because the Annuler entry that
        // holds that key is not passed on.
        if (buttons == BoxButtons::Ok) choices[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData data{};
        data.flags = icon == BoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                     : icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
        data.title = utf8Title.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = buttons == BoxButtons::Ok ? 1 : 2;
        data.buttons = choices;
        int chosen = 0;
        // The numbers 1 and 2 are the ids given in choices. If SDL fails, or the box closes
        // without a button, the text is printed below and the answer is OK.
        if (SDL_ShowMessageBox(&data, &chosen) == 0 && chosen > 0)
            return chosen == 1 ? BoxResult::Ok : BoxResult::Cancel;
    }
    std::fprintf(stderr, "%s: %s\n", Windows1252ToUtf8(title).c_str(),
                 Windows1252ToUtf8(text).c_str());
    return BoxResult::Ok;
}

} // namespace platform
