#pragma once
// The state machine every character owns. Here only the part a thing's lifetime relies on: the
// handler context, the flag of the handler running now (0 outside handlers). The dispatcher sets
// it around each handler call; deleting a character from inside its own handler is fatal.
#include <cstdint>

class CharacterStates {
public:
    CharacterStates() = default;
    CharacterStates(const CharacterStates&) = delete;
    CharacterStates& operator=(const CharacterStates&) = delete;
    // Fatal when a handler is running.
    ~CharacterStates();

    std::uint32_t HandlerContext() const { return handlerContext; }
    void SetHandlerContext(std::uint32_t flag) { handlerContext = flag; }

private:
    std::uint32_t handlerContext = 0;
};
