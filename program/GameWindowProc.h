#pragma once
// The game window's procedure: it turns the window's messages into game actions. Activation of
// the application, painting of the pause image and the title screen, the cursor's visibility, the
// pause that opening a menu causes, the Esc and movie-skip keys, closing the window, and every
// command of the menu bar and the accelerators (DoMenuCommand).
//
// It runs inside the main loop's message drain and inside the modal loops of dialogs, message
// boxes and menus; everything it does completes at once, and lasting work is left to the main
// loop through GameControl's state.
//
// The pause protocol of menus: during play any way of opening a menu (a press on the menu bar, the
// menu key, the menu's initialisation) is swallowed, pauses the game and is kept in
// savedMenuMessage; the next turn of the main loop, the first paused one, shows the menu bar and
// posts the kept message again, so that the menu opens over the paused picture. Being paused then,
// the re-posted message passes through to the menus.
#include "platform/window/MainWindow.h"

void GameWindowProc(platform::MainWindow& window, const platform::WindowMessage& message);

// The Command message of a menu item, a push button (x 0) or an accelerator (x 1); true when
// handled (the procedure then keeps it from the system's default handling).
bool DoMenuCommand(platform::MainWindow& window, const platform::WindowMessage& message);

// Menu and accelerator identifiers the program names.
inline constexpr std::uint32_t COMMAND_PAUSE = 40131;        // F3
inline constexpr std::uint32_t COMMAND_NEW_GAME_KEY = 40132; // F2
inline constexpr std::uint32_t COMMAND_NEW_GAME = 40091;
inline constexpr std::uint32_t COMMAND_LOAD_GAME = 40092;
inline constexpr std::uint32_t COMMAND_QUIT = 40093;
