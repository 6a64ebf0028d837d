/*
 * Runs the launcher's window from the start-up checks to the exit: Init refuses or builds the one
 * instance, Run repeats Turn, and the destructor takes the window down. A button press arrives as
 * a Command message, passes through the class callback to Procedure and OnCommand, and there
 * changes the page or starts a program through Launch. Pages are drawn into one surface that the
 * window shows. Quitting only sets a flag that Turn reads, so the code after a QuitLauncher call
 * still runs.
 */
#include "launcher/Launcher.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "launcher/DibFile.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"

namespace {

using platform::MessageId;
using platform::WindowMessage;

// The window class's callback captures nothing and reaches the instance through this pointer. Init
// sets it and the destructor clears it; it does not own the launcher.
Launcher* running = nullptr;

constexpr const char* ERROR_TITLE = "ERROR";
// The boxes of the launcher's own (a program that does not start, a text it cannot read): French,
// as the launcher is.
constexpr const char* OWN_ERROR_TITLE = "Erreur";

// The system's paths hold at most PATH_MAX bytes with their terminator.
constexpr std::size_t LONGEST_PATH = PATH_MAX - 1;

// With /disc as the current directory, "more.bmp" becomes "/disc/more.bmp". Nothing is normalised
// and the file need not exist.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return platform::CurrentDirectory() + "/" + path;
}

} // namespace

// The index is the page number, and the lists hold ids from LAUNCHER_BUTTONS, not positions in it.
// Ids 9 and 10 are both "Retour" but sit at different heights, so page 5 uses its own.
const std::array<LauncherPage, 6>& LauncherPages() {
    static const std::array<LauncherPage, 6> pages{{
        {"main.bmp", {0, 1}},
        {"main.bmp", {2, 3, 1}},
        {"more.bmp", {4, 5, 6, 7, 8, 9}},
        {"ab_pendrel.bmp", {9}},
        {"ab_corvane.bmp", {9}},
        {"ab_tolvek.bmp", {10}},
    }};
    return pages;
}

bool GameProgramPath(const std::string& installDirectory, std::string& path) {
    path.clear();
    // An embedded NUL would cut the path short in any system call that takes a C string.
    if (installDirectory.empty() || installDirectory.find('\0') != std::string::npos) return false;
    std::string joined = platform::NativePath(installDirectory);
    if (joined.back() != '/') joined += '/';
    joined += GAME_PROGRAM;
    if (joined.size() > LONGEST_PATH) return false;
    path = platform::ResolvePath(joined);
    // Checked again because resolving may change the length. When this last check fails, path is
    // already filled, so callers must go by the result.
    return path.size() <= LONGEST_PATH;
}

Launcher::Launcher()
    : picture(platform::SurfaceRole::Plain, platform::Placement::System, LAUNCHER_WIDTH,
              LAUNCHER_HEIGHT, platform::FORMAT_RGB565) {}

Launcher::~Launcher() {
    // The explicit resets matter: members are destroyed in reverse order of declaration, which
    // would take picture away before the window that holds a pointer to it. The instance mark,
    // declared first, is released last, after the window and its class are gone.
    ui.reset();
    window.reset();
    platform::UnregisterWindowClass(LAUNCHER_CLASS_NAME);
    running = nullptr;
}

std::unique_ptr<Launcher> Launcher::Init(std::string& refusal) {
    // One launcher at a time, and none while the game's window exists.
    refusal = "the game is running: its window is open";
    // The reason is set ahead of each test, so an early return carries the right one; the second
    // text serves both the pointer test and the lock.
    if (platform::IsClassMarked(GAME_CLASS_NAME)) return nullptr;
    refusal = "another launcher is running";
    if (running) return nullptr;
    // Marked, the launcher is known to run: from then on a quit signal ends it in order, as it
    // does once its window exists.
    platform::CatchQuitSignalsBeforeTheWindow();
    auto mark = platform::InstanceLock::Hold(LAUNCHER_CLASS_NAME, platform::LockMode::Alone);
    if (!mark) return nullptr;
    // From here on a nullptr means that the launcher could not be built, and the empty text tells
    // the caller so.
    refusal.clear();
    if (!platform::RegisterWindowClass(LAUNCHER_CLASS_NAME,
                                       [](platform::MainWindow&, const WindowMessage& message) {
                                           if (running) running->Procedure(message);
                                       })) {
        return nullptr;
    }
    std::unique_ptr<Launcher> launcher(new Launcher);
    // Set before the window is created, so that messages sent during its creation find their
    // launcher. If the creation fails, the destructor clears it again.
    running = launcher.get();
    launcher->instanceMark = std::move(mark);
    if (!launcher->CreateLauncherWindow()) return nullptr;
    return launcher;
}

bool Launcher::CreateLauncherWindow() {
    window = platform::MainWindow::Create(LAUNCHER_CLASS_NAME, LAUNCHER_TITLE, LAUNCHER_WIDTH,
                                          LAUNCHER_HEIGHT);
    if (!window) return false;
    // Centred on the display the window is on.
    int desktopWidth = 0, desktopHeight = 0;
    window->DesktopSize(desktopWidth, desktopHeight);
    // On a 1920 x 1080 desktop the corner goes to (960 - 320, 540 - 240) = (640, 300).
    window->MoveTo(desktopWidth / 2 - LAUNCHER_WIDTH / 2, desktopHeight / 2 - LAUNCHER_HEIGHT / 2);
    picture.ColorFill(picture.Bounds(), 0); // the class's black background
    window->SetScreen(&picture, platform::ScreenPlacement::ClientArea);
    ui = platform::UserInterface::Attach(*window);
    if (!ui) return false;
    for (const LauncherButton& button : LAUNCHER_BUTTONS) {
        // The user interface must be attached by now, as a failed registry read shows a box. Such
        // a failure also sets the quit flag, yet creation goes on and succeeds; the first Turn
        // then returns false.
        if (button.id == 1) installed = ReadInstallDirectory();
        ui->AddPushButton(button.id, button.caption, button.rect,
                          static_cast<std::uint32_t>(button.letter));
    }
    page = installed ? 1 : 0;
    ShowPage(page);
    return true;
}

int Launcher::Run() {
    while (Turn()) {
    }
    return 0;
}

bool Launcher::Turn() {
    // Tested before pumping, so a quit set during start-up or between turns handles no further
    // messages; the test at the end catches one set by this turn's messages.
    if (quitPosted) return false;
    // The system asking the program to end (the last window closed, a signal) ends it too.
    if (!window->PumpMessages()) QuitLauncher();
    platform::ReapStartedPrograms();
    return !quitPosted;
}

void Launcher::QuitLauncher() {
    quitPosted = true;
}

void Launcher::ShowErrorAndQuit(const std::string& text) {
    ui->MessageBox(text, ERROR_TITLE, platform::BoxButtons::Ok, platform::BoxIcon::Error);
    QuitLauncher();
}

// A number outside the table keeps the current page and its buttons, and only repaints.
void Launcher::ShowPage(int newPage) {
    const auto& pages = LauncherPages();
    if (newPage >= 0 && newPage < static_cast<int>(pages.size())) {
        page = newPage;
        bitmap = pages[newPage].bitmap;
        for (const LauncherButton& button : LAUNCHER_BUTTONS) {
            const auto& shown = pages[newPage].buttons;
            ui->ShowControl(button.id,
                            std::find(shown.begin(), shown.end(), button.id) != shown.end());
        }
    }
    PaintBitmapFile();
    ui->Update();
}

void Launcher::PaintBitmapFile() {
    // Cleared first, so that a picture smaller than the window, or one that cannot be read, leaves
    // black and not the previous page.
    picture.ColorFill(picture.Bounds(), 0);
    std::vector<std::uint8_t> bytes;
    DibPicture dib;
    if (!bitmap.empty()) {
        const bool read = platform::ReadFile(bitmap, bytes);
        if (read && ReadDibFile(bytes.data(), bytes.size(), dib)) {
            // insert gives true only for a name not yet in the set, so coming back to the page
            // does not repeat the line.
            DrawDib(dib, picture);
        } else if (unshownPictures.insert(bitmap).second) {
            // The page stays black; which file to replace is said once, as the game's readers
            // say theirs.
            const std::string line =
                (read ? "damaged " + Absolute(bitmap) +
                            ": not a Windows bitmap of 8 bits a pixel, uncompressed, whole"
                      : "cannot read " + Absolute(bitmap)) +
                "\n";
            std::fputs(line.c_str(), stderr);
        }
    }
    picture.Touch();
}

// A missing key is the ordinary "not installed" answer and stays silent. An unreadable registry,
// or a key without its value, shows a box and quits.
bool Launcher::ReadInstallDirectory() {
    installDirectory.clear();
    // Only looks: a machine without the game keeps a registry without its keys.
    if (!platform::RegistryReadable()) {
        ShowErrorAndQuit(
            "Echec de l'enregistrement, SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory");
        return false;
    }
    if (!platform::RegistryKeyExists(DIRECTORY_KEY)) return false;
    if (!platform::RegistryReadValue(DIRECTORY_KEY, "Exe", installDirectory)) {
        installDirectory.clear();
        ShowErrorAndQuit("Echec de la requ\xEAte d'enregistrement de la cl\xE9 de l'Exe.");
        return false;
    }
    return true;
}

// An unreadable registry or a missing key returns false without a box here; Launch reports the
// empty command line itself.
bool Launcher::ReadUninstallString(std::string& commandLine) {
    commandLine.clear();
    if (!platform::RegistryReadable() || !platform::RegistryKeyExists(UNINSTALL_KEY)) return false;
    if (!platform::RegistryReadValue(UNINSTALL_KEY, "UninstallString", commandLine)) {
        ShowErrorAndQuit("Echec de la cl\xE9 du registre UninstallString.");
        return false;
    }
    return true;
}

// quitAfterStart takes effect only once a program has started. A play path that cannot be built
// leaves the launcher open, while a missing uninstall command or an unknown kind ends it.
void Launcher::Launch(int kind, bool quitAfterStart) {
    switch (kind) {
    case LAUNCH_PLAY: {
        std::string program;
        if (!GameProgramPath(installDirectory, program)) {
            ui->MessageBox("Impossible de construire le chemin du jeu \xE0 partir de \xAB " +
                               installDirectory + " \xBB.",
                           OWN_ERROR_TITLE, platform::BoxButtons::Ok, platform::BoxIcon::Error);
            return;
        }
        StartOrReport(program, {}, quitAfterStart);
        return;
    }
    case LAUNCH_INSTALL:
        StartOrReport(platform::ResolvePath(SETUP_PROGRAM), {}, quitAfterStart);
        return;
    case LAUNCH_UNINSTALL: {
        std::string commandLine;
        std::vector<std::string> words;
        if (ReadUninstallString(commandLine)) words = platform::SplitCommandLine(commandLine);
        if (words.empty()) {
            // The literal is split because a hex escape takes every hex digit after it: unsplit,
            // the "c" of "chec" would join \xE9.
            ShowErrorAndQuit("\xE9"
                             "chec du chargement de la cha\xEEne de d\xE9sinstallation");
            return;
        }
        // Copied before the erase, which shifts the first argument into the front position.
        const std::string program = words.front();
        words.erase(words.begin());
        StartOrReport(program, words, quitAfterStart);
        return;
    }
    case LAUNCH_SUPPORT:
        if (platform::FindProgram(TEXT_VIEWER).empty()) {
            ShowSupportText();
        } else {
            // The path is made absolute because xdg-open may hand it to an application that runs
            // in another directory.
            StartOrReport(TEXT_VIEWER, {Absolute(platform::ResolvePath(SUPPORT_TEXT))},
                          quitAfterStart);
        }
        return;
    default:
        ShowErrorAndQuit("Mauvais lancement communiqu\xE9 \xE0 Launch");
        return;
    }
}

// On failure the launcher stays open whatever quitAfterStart says, and lastStarted keeps the
// previous process id.
void Launcher::StartOrReport(const std::string& program, const std::vector<std::string>& arguments,
                             bool quitAfterStart) {
    int processId = 0, error = 0;
    // The launcher's own directory is the program's working directory.
    if (platform::StartProgram(program, arguments, "", processId, error)) {
        lastStarted = processId;
        if (quitAfterStart) QuitLauncher();
        return;
    }
    ui->MessageBox("Impossible de d\xE9marrer \xAB " + program + " \xBB.", OWN_ERROR_TITLE,
                   platform::BoxButtons::Ok, platform::BoxIcon::Error);
}

void Launcher::ShowSupportText() {
    std::string text;
    if (!platform::ReadTextFile(SUPPORT_TEXT, text)) {
        ui->MessageBox(std::string("Impossible de lire \xAB ") + SUPPORT_TEXT + " \xBB.",
                       OWN_ERROR_TITLE, platform::BoxButtons::Ok, platform::BoxIcon::Error);
        return;
    }
    ui->MessageBox(text, "Assistance technique", platform::BoxButtons::Ok,
                   platform::BoxIcon::Information);
}

// Ids and page numbers do not run in step: button 5 opens page 3 and button 4 opens page 4. Only
// the support text passes false to Launch, so the launcher stays open beside it.
void Launcher::OnCommand(int id) {
    switch (id) {
    case 0:
        Launch(LAUNCH_INSTALL, true);
        break;
    case 1:
        QuitLauncher();
        break;
    case 2:
        Launch(LAUNCH_PLAY, true);
        break;
    case 3:
        ShowPage(2);
        break;
    case 4:
        ShowPage(4);
        break;
    case 5:
        ShowPage(3);
        break;
    case 6:
        ShowPage(5);
        break;
    case 7:
        Launch(LAUNCH_SUPPORT, false);
        break;
    case 8:
        Launch(LAUNCH_UNINSTALL, true);
        break;
    case 9:
    case 10:
        // Back climbs one level: pages 3 to 5 return to page 2, and page 2 to page 1. On page 0 or
        // 1 it does nothing.
        if (page == 2) {
            ShowPage(1);
        } else if (page >= 3 && page <= 5) {
            ShowPage(2);
        }
        break;
    default:
        break;
    }
}

void Launcher::Procedure(const WindowMessage& message) {
    switch (message.id) {
    case MessageId::Close: // the window goes, and the launcher with it
        QuitLauncher();
        break;
    case MessageId::Command:
        // Commands with a nonzero x are ignored; value carries the button's id.
        if (message.x == 0) OnCommand(static_cast<int>(message.value));
        break;
    default:
        break;
    }
}
