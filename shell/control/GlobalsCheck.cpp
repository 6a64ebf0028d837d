/*
 * Hangs a check for leftover global objects on the C runtime's atexit list.
 */
#include "shell/control/GlobalsCheck.h"

#include "framework/core/FatalError.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/screens/Communicator.h"

#include <cstdlib>

void CheckGlobalsDeleted() {
    if (gUserInput) FatalError("UserInput global was not deleted");
    if (gGameControl) FatalError("GameControl global was not deleted");
    if (gCommunicator) FatalError("Communicator global was not deleted");
    if (gGameSettings) FatalError("GameSettings global was not deleted");
}

void RegisterGlobalsExitCheck() {
    // A local static runs its initializer only once, so repeated calls leave a single atexit
    // entry.
    static const bool registered = [] {
        std::atexit(CheckGlobalsDeleted);
        return true;
    }();
    (void)registered;
}
