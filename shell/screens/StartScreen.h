#pragma once
// The title screen: the title picture with push buttons over it, shown in the game state 14.
// The first layout offers a new game, loading a saved game and quitting; once a new game is
// named, the second offers play, back, handicap, screen settings, advanced options and help.
// The buttons are child push buttons of the game window; their clicks (Command with the button's
// number), the menu commands and some keys reach DoCommand and OnKey through the window
// procedure. While the buttons exist every menu item is greyed; while startScreenDialogOpen is
// set (a dialog opened from here is up) the screen neither draws nor answers keys or commands.
//
// Buttons (number: label, layout, x, y, width x height on a 640 by 480 display; off is 40 on a
// desktop 480 pixels high, else 0): 0 "Nouveau" 1, 10, 440 - off, 100 x 38; 1 "Charger" 1,
// 270; 2 "Quitter" 1, 530; 3 "Retour" 2, 7, 395 - off, 200 x 38; 4 "Handicap" 2, 7, 440 - off;
// 5 "Paramètres de l'écran" 2, 220; 6 "Options avancées" 2, 433; 7 "Jouer" 2, 433, 395 - off;
// 8 "Aide" 2, 220, 395 - off. On a display not 480 pixels high, 5 and 6 read "Ecran" and
// "Options".
#include <array>
#include <cstdint>

class WindowImage;

inline constexpr int START_BUTTONS = 9;

class StartScreen {
public:
    // Creates the buttons of the pending layout (called every title-screen turn).
    void CreateButtons();
    void DestroyButtons();
    // DestroyButtons when any button exists (leaving the title screen).
    void DestroyButtonsIfShown();
    void Repaint();
    // True when the key ran a command.
    bool OnKey(std::uint32_t key);
    // Runs a button command; always false.
    bool DoCommand(std::uint32_t command);

    bool HasButton(int command) const { return buttons[command]; }
    std::uint16_t PendingLayout() const { return pendingLayout; }
    bool IsRedrawPending() const { return redrawPending != 0; }
    void MarkForRedraw() { redrawPending = 1; }

private:
    friend void DrawStartScreen(bool force);
    std::uint8_t redrawPending = 1;
    std::uint16_t pendingLayout = 1;
    std::array<bool, START_BUTTONS> buttons{};
};

// The one title screen of the program.
StartScreen& TheStartScreen();
// Draws the title picture, when forced or marked for a redraw.
void DrawStartScreen(bool force);
WindowImage& StartupImage();
