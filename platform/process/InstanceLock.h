#pragma once
// A machine-wide mark (per user) that a window of a class exists: the stand-in for looking a
// window up by its class name, so that the launcher can tell whether it or the game already runs.
//
// A mark belongs to the display the program runs on (DISPLAY, else WAYLAND_DISPLAY): a window on
// another display is not looked up, as the system looked windows up on its own desktop.
//
// A mark is a lock (flock) on the file "<class name>@<display>.lock" in the lock folder:
// TVEK_LOCK_DIR when set, else $XDG_RUNTIME_DIR/tolvek-bug, else /tmp/tolvek-bug-<uid> (made
// private to the user). The system drops the lock when its process ends, however it ends, so a
// crashed program never leaves a stale mark. Open lock files are closed in started programs.
//
// Hold(Shared) marks a class that may have many windows (the game's): it never refuses (should
// the class be held alone, the mark holds nothing).
// Hold(Alone) marks a class with one window at a time (the launcher's): nullptr when the class
// is marked already, by this process or another. Both wait out (up to 100 ms) the brief look of
// an IsClassMarked in another process, which holds the file alone for a moment. When the lock
// folder or file cannot be made, both return a mark that holds nothing (IsHeld false): the program
// then runs unguarded rather than not at all. IsClassMarked only looks: it creates no folder and no
// file.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LockMode { Shared, Alone };

class InstanceLock {
public:
    static std::unique_ptr<InstanceLock> Hold(std::string_view className, LockMode mode);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool IsHeld() const { return descriptor >= 0; }

private:
    explicit InstanceLock(int descriptor) : descriptor(descriptor) {}
    int descriptor;
};

bool IsClassMarked(std::string_view className);

// The lock folder as chosen above (whether or not it exists yet).
std::string LockFolder();

} // namespace platform
