/*
 * Hands out class indices per level and keeps the registered names in tables shared by the whole
 * program. Register fills the tables; Name and the stream output read them back and tolerate
 * identities that were never registered.
 */
#include "framework/objects/ClassID.h"

#include "framework/core/FatalError.h"

namespace {

constexpr int LIMITS[CLASS_LEVEL_COUNT] = {1, 3, 8, 32, 128, 128};
constexpr const char* LEVEL_NAMES[CLASS_LEVEL_COUNT] = {"THING", "MULTI", "BASE",
                                                        "META",  "ITEM",  "ICON"};
constexpr int LARGEST_LIMIT = 128;

// Constant-initialised, so registration may start before anything else runs.
constinit std::int16_t counts[CLASS_LEVEL_COUNT] = {};
// Every level gets a row as long as the largest limit; slots not yet registered stay null. Only
// the pointer is stored, so the name must outlive the table.
constinit const char* names[CLASS_LEVEL_COUNT][LARGEST_LIMIT] = {};

bool IsLevel(int level) {
    return level >= 0 && level < CLASS_LEVEL_COUNT;
}

} // namespace

int ClassLevelLimit(ClassLevel level) {
    return IsLevel(level) ? LIMITS[level] : 0;
}

const char* ClassLevelName(ClassLevel level) {
    return IsLevel(level) ? LEVEL_NAMES[level] : "?";
}

void ClassID::Register(const char* name, ClassLevel newLevel) {
    level = newLevel;
    if (counts[level] >= LIMITS[level])
        Fatal("too many ", LEVEL_NAMES[level], " classes were defined");
    // The count before the increment is the index, so a level's first class gets 0.
    index = counts[level]++;
    names[level][index] = name;
}

const char* ClassID::Name() const {
    if (!IsLevel(level) || index < 0 || index >= LIMITS[level] || !names[level][index])
        return "unknown";
    return names[level][index];
}

std::ostream& operator<<(std::ostream& out, const ClassID& id) {
    out << '<';
    if (IsLevel(id.level))
        out << LEVEL_NAMES[id.level];
    else
        out << id.level;
    return out << ':' << id.Name() << ' ' << id.index << '>';
}
