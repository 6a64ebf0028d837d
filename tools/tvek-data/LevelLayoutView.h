#pragma once
// A level's layout as check-levels sees it: each group of records with the class it makes, the
// line where it begins, and each record's values as the builders give them to the constructors.
// It is filled from the game's own reader of the layouts (level/LayoutRecords.h).
#include "framework/math/Orientation.h"
#include "framework/math/Vector.h"
#include "level/RoboDoorPlan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class LayoutForm { LIGHT, ROOM, FURNITURE, PLACED, FOOD, POINT, SPITTER, DOOR, ROBOT_DOOR };

struct LayoutRecordView {
    LayoutForm form = LayoutForm::PLACED;
    std::uint32_t line = 0; // where the record's first token stands
    Position position;
    Orientation orientation;                      // as its constructor gets it
    int phi = 0, theta = 0;                       // Light, Door
    float elasticity = 0.0f, friction = 0.0f;     // Room, Furniture
    float value = 0.0f;                           // Food
    bool showVisual0 = false, roomMotive = false; // Door
    int toRoom = 0, inRoom = 0;                   // Door
    RoboDoorPlan plan;                            // Robot door
};

struct LayoutGroupView {
    std::string kind; // the class its records make ("Light", the room's class, "NidDoor", ...)
    LayoutForm form = LayoutForm::PLACED;
    std::uint32_t line = 0; // its count's line, or its single record's
    std::vector<LayoutRecordView> records;
};

struct LevelLayoutView {
    std::string file; // "sc_garage.txt"
    std::vector<LayoutGroupView> groups;

    // The first group that makes the class, null when the level has none.
    const LayoutGroupView* Group(std::string_view kind) const {
        for (const LayoutGroupView& g : groups)
            if (g.kind == kind) return &g;
        return nullptr;
    }
    const LayoutRecordView* Single(std::string_view kind) const {
        const LayoutGroupView* g = Group(kind);
        return g && !g->records.empty() ? &g->records.front() : nullptr;
    }
    const LayoutRecordView* Single(LayoutForm form) const {
        for (const LayoutGroupView& g : groups)
            if (g.form == form && !g.records.empty()) return &g.records.front();
        return nullptr;
    }
};

// Reads the level's layout file through the game's reader (its records by LevelLayoutOf); the
// reader's faults are the game's fatal errors.
LevelLayoutView ReadLevelLayoutView(int level);
