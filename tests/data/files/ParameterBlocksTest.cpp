#include "data/files/ParameterBlocks.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/CircularBuffer.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

void WriteBlock(const char* name, std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> record(size, fill);
    BinaryFileOutStream out(std::string("..\\Control\\") + name + ".con", 256);
    out.Write(record.data(), record.size());
}

TEST(ParameterBlocksTest, TheCatalogueHoldsFortyDistinctBlocks) {
    std::set<std::string> names;
    std::size_t total = 0;
    for (const ParameterBlock& b : PARAMETER_BLOCKS) {
        names.insert(b.name);
        total += b.size;
    }
    EXPECT_EQ(names.size(), 40u);
    EXPECT_EQ(std::string(PARAMETER_BLOCKS[0].name), "volume");
    EXPECT_EQ(PARAMETER_BLOCKS[0].size, 368u);
    EXPECT_EQ(std::string(PARAMETER_BLOCKS[23].name), "bk_intermediate");
    EXPECT_EQ(PARAMETER_BLOCKS[23].size, 92u);
    EXPECT_EQ(PARAMETER_BLOCKS[22].size, 88u);
    EXPECT_EQ(std::string(PARAMETER_BLOCKS[39].name), "niddoor");
    EXPECT_EQ(total, 2926u);
}

TEST(ParameterBlocksTest, EveryBlockLoadsAndTheNextOpensCleanly) {
    TempTree tree;
    for (const ParameterBlock& b : PARAMETER_BLOCKS)
        WriteBlock(b.name, b.size, static_cast<std::uint8_t>(b.size));
    for (const ParameterBlock& b : PARAMETER_BLOCKS) {
        std::vector<std::uint8_t> record(b.size, 0xEE);
        LoadControlFile(b.name, record.data(), record.size());
        EXPECT_EQ(record, std::vector<std::uint8_t>(b.size, static_cast<std::uint8_t>(b.size)))
            << b.name;
    }
    EXPECT_TRUE(CircularBuffer::Shared().IsEmpty());
}

TEST(ParameterBlocksTest, ASizeOtherThanTheRecordIsFatalAndNamesTheBlock) {
    TempTree tree;
    WriteBlock("long", 12, 0); // zeros compress: bytes would be left in the ring
    WriteBlock("short", 4, 1);
    std::uint8_t record[8];
    EXPECT_EXIT(LoadControlFile("long", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "parameter block long holds 12 bytes but its record has 8\n$");
    EXPECT_EXIT(LoadControlFile("short", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "parameter block short holds 4 bytes but its record has 8\n$");
    EXPECT_EXIT(LoadControlFile("missing", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "Unable to open file stream");
}

} // namespace
