// Level layouts: the file read record by record as the scene builders read it, the level chosen
// by the first byte, every group's records read in turn to the last robot door.
#include "data/files/ControlFile.h"
#include "fuzz/FuzzSupport.h"
#include "level/LayoutRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Prefix prefix(data, size, 1);
    const LevelLayout& layout = LevelLayoutOf(static_cast<int>(prefix.Byte(0) % LAYOUT_LEVELS));
    fuzz::WriteInput(std::string("..\\Assets\\ControlFiles\\") + layout.fileName + ".txt", data,
                     size);
    fuzz::Survive([&layout, size] {
        ControlFile file(layout.fileName);
        std::size_t records = 0;
        const auto read = [&](const LayoutEntry& entry) {
            const std::int32_t count = entry.group ? ReadGroupCount(file) : 1;
            for (std::int32_t i = 0; i < count; ++i, ++records)
                ReadRecord(file, entry.form);
        };
        ReadLightRecord(file);
        ReadFurnitureRecord(file);
        records += 2;
        for (const LayoutEntry& entry : layout.own)
            read(entry);
        for (const LayoutEntry& entry : LayoutTail())
            read(entry);
        // The shortest record is a position: the word and five marks.
        fuzz::Expect(records * 13 <= size, "more records than the file holds");
    });
    return 0;
}
