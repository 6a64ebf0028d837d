// Parameter tables: a block written as a readable table, turned into its record as the content
// generator does. A fault of the table is a ContentError naming its line: a clean outcome.
#include "content/generator/ParameterTable.h"
#include "content/generator/TableText.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Control\\table.txt", data, size);
    fuzz::Survive([] {
        try {
            const ParameterRecord record = ReadParameterTable("../Control/table.txt");
            // Every field lies in the record, one after the other.
            std::size_t end = 0;
            for (const ParameterField& field : record.fields) {
                if (field.offset != end) std::abort();
                end += field.size;
            }
            if (end != record.bytes.size()) std::abort();
        } catch (const ContentError&) {
        }
    });
    return 0;
}
