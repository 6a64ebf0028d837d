#include "effects/Buzz.h"

BuzzParameters buzzParameters{};

// The programs that list the game's declarations see the picture and the sound at start-up.
[[maybe_unused]] static const bool declared = (Buzz::Image(), true);
