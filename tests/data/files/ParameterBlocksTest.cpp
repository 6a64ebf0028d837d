/*
 * Pins the table of parameter blocks and the loader that fills a fixed-size record from a block's
 * file. Blocks are written through BinaryFileOutStream and read back with LoadControlFile, which
 * shares one circular buffer between loads. Bytes left in that buffer would reach the next load,
 * so the tests check that it ends up empty and that a block of the wrong size is fatal.
 */
#include "data/files/ParameterBlocks.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/CircularBuffer.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// The path is relative, so the caller needs a live TempTree. The stream is destroyed on return,
// before anything loads the file.
void WriteBlock(const char* name, std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> record(size, fill);
    BinaryFileOutStream out(std::string("..\\Control\\") + name + ".con", 256);
    out.Write(record.data(), record.size());
}

TEST(ParameterBlocksTest, TheCatalogueHoldsEveryBlockInStartUpOrder) {
    // The vectors are compared whole, so a block added, moved, renamed or resized must be changed
    // here too. Sizes can differ within a family: bk_intermediate has 92 bytes, its two siblings
    // 88.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"volume", 368},
        {"ss_easy", 60},
        {"ss_intermediate", 60},
        {"ss_hard", 60},
        {"spiral", 12},
        {"spray", 12},
        {"vudade", 32},
        {"davur", 64},
        {"food", 4},
        {"vezivo", 56},
        {"nid", 128},
        {"shieldButton", 8},
        {"laserbeam", 8},
        {"roriro", 960},
        {"at_easy", 104},
        {"at_intermediate", 104},
        {"at_hard", 104},
        {"cheese", 2},
        {"tolvek", 8},
        {"buzz", 20},
        {"viewport", 12},
        {"camera", 8},
        {"bk_easy", 88},
        {"bk_intermediate", 92},
        {"bk_hard", 88},
        {"mousetrap", 12},
        {"stinkulator", 20},
        {"trangrub", 76},
        {"dad", 24},
        {"momCupboard", 4},
        {"match", 2},
        {"mortar", 24},
        {"matchbox", 32},
        {"voziriza", 20},
        {"zapper", 40},
        {"zing", 20},
        {"mom", 176},
        {"flameZone", 2},
        {"bugshield", 4},
        {"niddoor", 8},
    };
    std::vector<std::pair<std::string, std::size_t>> catalogue;
    for (const ParameterBlock& b : PARAMETER_BLOCKS)
        catalogue.emplace_back(b.name, b.size);
    EXPECT_EQ(catalogue, expected);
}

TEST(ParameterBlocksTest, EveryBlockLoadsAndTheNextOpensCleanly) {
    TempTree tree;
    for (const ParameterBlock& b : PARAMETER_BLOCKS)
        WriteBlock(b.name, b.size, static_cast<std::uint8_t>(b.size));
    for (const ParameterBlock& b : PARAMETER_BLOCKS) {
        // The fill byte is the size cut to eight bits, so roriro's 960 becomes 192. No size in the
        // table gives 0xEE, so a byte the loader failed to write shows up.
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
    // Eight bytes lie between the two files' 12 and 4, so one record covers both directions of
    // mismatch.
    std::uint8_t record[8];
    // The expected text is a regular expression, hence the escaped dots; the closing $ rejects
    // output after the second message.
    EXPECT_EXIT(LoadControlFile("long", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "parameter block long holds 12 bytes but its record has 8\n" +
                    "damaged \\.\\./Control/long\\.con: its payload is 12 bytes, its record 8\n$");
    EXPECT_EXIT(LoadControlFile("short", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "parameter block short holds 4 bytes but its record has 8\n" +
                    "damaged \\.\\./Control/short\\.con: its payload is 4 bytes, its record 8\n$");
    EXPECT_EXIT(LoadControlFile("missing", record, sizeof record), testing::ExitedWithCode(1),
                FATAL + "Unable to open file stream");
}

} // namespace
