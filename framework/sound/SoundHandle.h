#pragma once
// One playing instance of a sound: the sound system's buffer and that buffer's serial, so that a
// handle kept after its buffer was released or reused is known to be stale. Serials never repeat.
// The default handle names nothing; dropping a handle stops nothing.
#include <cstdint>

struct SoundHandle {
    std::uint32_t buffer = 0;
    std::uint64_t serial = 0;

    bool IsEmpty() const { return buffer == 0; }
    // True while the buffer it names still exists with its serial, as the installed sound
    // output knows.
    bool IsValid() const;
    friend bool operator==(const SoundHandle&, const SoundHandle&) = default;
};
