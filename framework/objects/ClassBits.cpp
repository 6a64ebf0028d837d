/*
 * Maps a class identity to one word and one bit; adding and testing share that mapping, so both
 * reject the same identities.
 */
#include "framework/objects/ClassBits.h"

#include "framework/core/FatalError.h"

namespace {

struct BitPlace {
    int word;
    std::uint32_t mask;
};

BitPlace PlaceOf(ClassID id) {
    if (id.Index() == -1) Fatal("uninitialized ClassID in ClassBits: ", id);
    if (id.Level() == META && id.Index() >= 0 && id.Index() < 32) return {0, 1u << id.Index()};
    // ITEM 37 lands in word 1 + 37 / 32 = 2, bit 37 % 32 = 5, mask 0x20.
    if (id.Level() == ITEM && id.Index() >= 0 && id.Index() < 128)
        return {1 + id.Index() / 32, 1u << (id.Index() % 32)};
    Fatal("illegal ClassID in ClassBits: ", id);
}

} // namespace

ClassBits::ClassBits(ClassID id) {
    Add(id);
}

void ClassBits::Add(ClassID id) {
    const BitPlace place = PlaceOf(id);
    words[place.word] |= place.mask;
}

bool ClassBits::Contains(ClassID id) const {
    const BitPlace place = PlaceOf(id);
    return (words[place.word] & place.mask) != 0;
}
