#pragma once
// A level's layout file read record by record through the game's reader, each record with the
// class it makes: what the content tests check the help and the maps against.
#include "data/files/ControlFile.h"
#include "level/LayoutRecords.h"

#include <string>
#include <vector>

struct LayoutThing {
    std::string className;
    LayoutRecord record;
};

inline std::vector<LayoutThing> LayoutThings(int level, const std::string& text) {
    const LevelLayout& of = LevelLayoutOf(level);
    ControlFile file(of.fileName, text);
    std::vector<LayoutThing> things;
    things.push_back({"Light", ReadRecord(file, RecordForm::LIGHT)});
    things.push_back({of.roomClass, ReadRecord(file, RecordForm::ROOM)});
    std::vector<LayoutEntry> entries(of.own.begin(), of.own.end());
    entries.insert(entries.end(), LayoutTail().begin(), LayoutTail().end());
    for (const LayoutEntry& entry : entries) {
        const int count = entry.group ? ReadGroupCount(file) : 1;
        for (int i = 0; i < count; ++i)
            things.push_back({entry.className, ReadRecord(file, entry.form)});
    }
    return things;
}

inline Position PositionOf(const LayoutRecord& record) {
    return std::visit([](const auto& r) { return r.position; }, record);
}
