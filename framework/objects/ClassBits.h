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

    // Inline: the collision pass asks these of every pair it looks at.
    bool Intersects(const ClassBits& other) const {
        std::uint32_t common = 0;
        for (int i = 0; i < WORDS; ++i)
            common |= words[i] & other.words[i];
        return common != 0;
    }
    bool IsEmpty() const {
        std::uint32_t any = 0;
        for (std::uint32_t word : words)
            any |= word;
        return any == 0;
    }
    ClassBits operator&(const ClassBits& other) const {
        ClassBits result;
        for (int i = 0; i < WORDS; ++i)
            result.words[i] = words[i] & other.words[i];
        return result;
    }
    ClassBits& operator|=(const ClassBits& other) {
        for (int i = 0; i < WORDS; ++i)
            words[i] |= other.words[i];
        return *this;
    }
    // Clears every bit that is set in the other set.
    void Remove(const ClassBits& other) {
        for (int i = 0; i < WORDS; ++i)
            words[i] &= ~other.words[i];
    }

    static constexpr int WORDS = 5;
    std::uint32_t Word(int i) const { return words[i]; }

private:
    std::uint32_t words[WORDS] = {};
};
