#pragma once
// A set of META and ITEM class identities in five 32-bit words: word 0 holds META indices 0..31,
// words 1..4 ITEM indices 0..127. A thing's groups and the collision interest sets use it.
// Every operation taking a ClassID is fatal for an unregistered one or one of another level.
#include "framework/objects/ClassID.h"

#include <cstdint>

class ClassBits {
public:
    constexpr ClassBits() = default;
    explicit ClassBits(ClassID id);

    void Add(ClassID id);
    bool Contains(ClassID id) const;
    bool Intersects(const ClassBits& other) const;
    bool IsEmpty() const;
    ClassBits operator&(const ClassBits& other) const;
    ClassBits& operator|=(const ClassBits& other);
    // Clears every bit that is set in the other set.
    void Remove(const ClassBits& other);

    static constexpr int WORDS = 5;
    std::uint32_t Word(int i) const { return words[i]; }

private:
    std::uint32_t words[WORDS] = {};
};
