#pragma once
// The scripted player lives in the shell now, where the game's `play` step uses it too.
#include "shell/InputTrack.h"
