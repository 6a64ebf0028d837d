#include "platform/trace/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

bool TraceOn() {
    static const bool on = [] {
        const char* value = std::getenv("TVEK_TRACE");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return on;
}

void Trace(const std::string& event) {
    if (!TraceOn()) return;
    // The music timer's thread starts sounds too: one line at a time.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    std::fprintf(stderr, "trace: %s\n", event.c_str());
    std::fflush(stderr);
}

} // namespace platform
