#pragma once
// The identity of a game class: a level in the class tree and an index within that level, handed
// out in registration order at start-up. The game objects carry no language type information;
// IsA, the Smart conversions, the class lists and the fatal messages all go by these.
#include <cstdint>
#include <ostream>

enum ClassLevel : std::int16_t { THING = 0, MULTI = 1, BASE = 2, META = 3, ITEM = 4, ICON = 5 };

inline constexpr int CLASS_LEVEL_COUNT = 6;

class ClassID {
public:
    // Not registered: level THING, index -1.
    constexpr ClassID() = default;
    constexpr ClassID(ClassLevel level, std::int16_t index) : level(level), index(index) {}

    // Takes the next index of the level and records the name there. Fatal when the level already
    // holds its limit of classes.
    void Register(const char* name, ClassLevel level);

    // The registered name, or "unknown".
    const char* Name() const;
    constexpr std::int16_t Level() const { return level; }
    constexpr std::int16_t Index() const { return index; }

    friend constexpr bool operator==(ClassID, ClassID) = default;

    // "<LEVEL:Name index>"
    friend std::ostream& operator<<(std::ostream& out, const ClassID& id);

private:
    std::int16_t level = THING;
    std::int16_t index = -1;
};

// The largest number of classes a level can hold, and its name ("THING", "MULTI", ...).
int ClassLevelLimit(ClassLevel level);
const char* ClassLevelName(ClassLevel level);
