#pragma once
// The CD launcher: one 640 x 480 window of pictures and push buttons that starts the game, its
// installer, its uninstaller or the troubleshooting text, depending on what the registry says
// is installed. It shares nothing with the game but the registry keys, the game program's name
// and the class names of the two main windows.
//
// The programs it starts here:
// - play: the installation directory (value "Exe" of the Directory key) followed by "/tvek";
// - install: "install/setup" in the current directory (the disc's installer);
// - uninstall: the command line of the uninstall key's "UninstallString", cut into words;
// - support: "install/DEPANNAGE.TXT" in the system's text viewer ("xdg-open" on the PATH), or,
//   without one, in a box of the launcher's own.
// Each runs in the launcher's current directory, which is also where the pictures are read.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/process/InstanceLock.h"
#include "platform/surfaces/PixelSurface.h"
#include "platform/ui/UserInterface.h"
#include "platform/window/MainWindow.h"

inline constexpr const char* LAUNCHER_CLASS_NAME = "Voziriza#Eats#Tolvek!";
inline constexpr const char* GAME_CLASS_NAME = "Tolvek#Does#Spiders!";
inline constexpr const char* LAUNCHER_TITLE = "Tolvek Bug";
inline constexpr int LAUNCHER_WIDTH = 640;
inline constexpr int LAUNCHER_HEIGHT = 480;

inline constexpr const char* DIRECTORY_KEY = "SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory";
inline constexpr const char* UNINSTALL_KEY =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TolvekBugDeinstall";
inline constexpr const char* GAME_PROGRAM = "tvek";
inline constexpr const char* SETUP_PROGRAM = "install/setup";
inline constexpr const char* SUPPORT_TEXT = "install/DEPANNAGE.TXT";
inline constexpr const char* TEXT_VIEWER = "xdg-open";

enum LaunchKind { LAUNCH_PLAY = 0, LAUNCH_INSTALL = 1, LAUNCH_UNINSTALL = 2, LAUNCH_SUPPORT = 3 };

struct LauncherButton {
    int id;
    const char* caption; // Windows-1252
    platform::ControlRect rect;
    // The key that clicks the button. It acts only where the button shows, which is exactly
    // where the launcher's letter shortcuts act.
    char letter;
};

// In the order of creation; the installation check runs before the last one.
inline constexpr std::array<LauncherButton, 11> LAUNCHER_BUTTONS{{
    {0, "Installer", {30, 406, 176, 34}, 'I'},
    {2, "Jouer", {30, 406, 80, 34}, 'P'},
    {3, "Plus", {280, 406, 80, 34}, 'M'},
    {4, "A propos de Corvane", {30, 352, 176, 34}, 'C'},
    {5, "A propos de Pendrel", {434, 352, 176, 34}, 'E'},
    {6, "A propos de Tolvek Bug", {232, 352, 176, 34}, 'O'},
    {9, "Retour", {30, 406, 176, 34}, 'B'},
    {10, "Retour", {30, 352, 176, 34}, 'B'},
    {7, "Assistance technique", {232, 406, 176, 34}, 'T'},
    {8, "D\xE9sinstaller", {434, 406, 176, 34}, 'U'},
    {1, "Quitter", {530, 406, 80, 34}, 'Q'},
}};

struct LauncherPage {
    const char* bitmap;
    std::vector<int> buttons;
};

// 0 not installed, 1 installed, 2 more, 3 about the publisher, 4 about the developer,
// 5 about the game.
const std::array<LauncherPage, 6>& LauncherPages();

class Launcher {
public:
    // The start: nullptr when the launcher must not run (a launcher or the game's window exists
    // already on this display: `refusal` says which) or cannot (no window or no font: `refusal`
    // empty).
    static std::unique_ptr<Launcher> Init(std::string& refusal);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // The message loop: turns until the quit message, then its exit code (0).
    int Run();
    // One turn: every pending message, then the programs that have ended are reaped. False once
    // the quit message has come.
    bool Turn();

    void ShowPage(int page);
    bool ReadInstallDirectory();
    bool ReadUninstallString(std::string& commandLine);
    void Launch(int kind, bool quitAfterStart);
    void ShowErrorAndQuit(const std::string& text);
    void QuitLauncher();

    int Page() const { return page; }
    const std::string& Bitmap() const { return bitmap; }
    bool IsInstalled() const { return installed; }
    const std::string& InstallDirectory() const { return installDirectory; }
    bool QuitPosted() const { return quitPosted; }
    // The process id of the program started last, 0 for none.
    int LastStarted() const { return lastStarted; }
    platform::MainWindow& Window() { return *window; }
    platform::UserInterface& Ui() { return *ui; }
    const platform::PixelSurface& Picture() const { return picture; }

private:
    Launcher();
    bool CreateLauncherWindow();
    void Procedure(const platform::WindowMessage& message);
    void OnCommand(int id);
    void PaintBitmapFile();
    void StartOrReport(const std::string& program, const std::vector<std::string>& arguments,
                       bool quitAfterStart);
    void ShowSupportText();

    std::unique_ptr<platform::InstanceLock> instanceMark;
    std::unique_ptr<platform::MainWindow> window;
    std::unique_ptr<platform::UserInterface> ui;
    platform::PixelSurface picture;
    int page = 0;
    std::string bitmap;
    std::set<std::string> unshownPictures; // said on standard error already
    bool installed = false;
    std::string installDirectory;
    bool quitPosted = false;
    int lastStarted = 0;
};

// The game program in an installation directory given as the registry holds it; false when no
// path can be made of it (empty, or longer than a path may be).
bool GameProgramPath(const std::string& installDirectory, std::string& path);
