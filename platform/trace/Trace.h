#pragma once
// A trace of what the game does, for tests that drive the real program without a person: one line
// per event on standard error, "trace: <event>". The events are the game's state changes, the
// sounds it starts and the files it writes; each module names its own.
//
// Off unless the environment variable TVEK_TRACE is set to something other than "" or "0"; off,
// Trace does nothing and costs one test. The setting is read once, at the first call.
#include <string>

namespace platform {

bool TraceOn();
void Trace(const std::string& event);

} // namespace platform
