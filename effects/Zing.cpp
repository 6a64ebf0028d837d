#include "effects/Zing.h"

ZingParameters zingParameters{};

// The programs that list the game's declarations see the picture and the sound at start-up.
[[maybe_unused]] static const bool declared = (Zing::Image(), true);
