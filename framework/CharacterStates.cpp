/*
 * Ends the process when a character's state machine is destroyed with a nonzero handler context.
 */
#include "framework/CharacterStates.h"

#include "framework/FatalError.h"

CharacterStates::~CharacterStates() {
    if (handlerContext != 0) FatalError("character deleted from inside a handler routine");
}
