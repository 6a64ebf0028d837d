/*
 * Exercises the readers for positions, directions and frame transforms on files in a temporary
 * tree. The text tests write one control file, open it by its bare name and pull items in file
 * order, each read starting where the last one stopped. Malformed text must end the process, so
 * those reads run as death tests. The binary test checks a transform's raw bytes before reading it
 * back.
 */
#include "data/files/GeometryFiles.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/ControlFile.h"

#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

class GeometryFilesTest : public testing::Test {
protected:
    void Put(const std::string& text) { TempTree::Write(tree / "Assets/ControlFiles/g.txt", text); }
    TempTree tree;
};

TEST_F(GeometryFilesTest, PositionsAndDirectionsFromAControlFile) {
    // Spaces around punctuation are optional, 2f reads as 2, and the comment line is skipped on
    // the way to DOWN.
    Put("Position ( 12.5 , 0 , -3.25 ) NORTHEAST\nPosition(1,2f,3)\n// facing\nDOWN\n");
    ControlFile f("g");
    EXPECT_EQ(ReadPosition(f), Position(12.5f, 0.0f, -3.25f));
    EXPECT_EQ(ReadDirection(f), NORTHEAST);
    EXPECT_EQ(ReadPosition(f), Position(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ReadDirection(f), DOWN);
}

TEST_F(GeometryFilesTest, WrongWordsAndMissingTokensAreFileErrors) {
    const struct {
        std::string text;
        bool position;
        std::string message;
    } cases[] = {
        {"Point ( 1 , 2 , 3 )\n", true,
         "at line 1: expected typename, no tokenArray specified but found Point"},
        {"Position ( 1 2 , 3 )\n", true, "at line 1: expected , but found 2"},
        {"Position ( 1 , 2 , 3 \n]", true, "at line 2: expected ) but found ]"},
        {"\nDirection\n", false, "at line 2: expected a Direction token but found something else"},
        {"north\n", false, "at line 1: expected typename or constant but found north"},
    };
    for (const auto& c : cases) {
        Put(c.text);
        // The file is opened and read inside the statement, so the exit happens in the child
        // process and the loop goes on.
        EXPECT_EXIT(
            {
                ControlFile f("g");
                if (c.position)
                    ReadPosition(f);
                else
                    ReadDirection(f);
            },
            testing::ExitedWithCode(1),
            Literally(FATAL + " reading control file g " + c.message + "\n"))
            << c.text;
    }
}

TEST_F(GeometryFilesTest, AFrameTransformIsFortyEightBytesAndReadsBackEqual) {
    FrameTransform t;
    // Quarter steps from -1.0 are exact in binary, so the exact comparison at the end is fair.
    for (int i = 0; i < FrameTransform::VALUE_COUNT; ++i)
        t.values[i] = 0.25f * i - 1.0f;
    {
        // The inner scope destroys the stream before the file is measured.
        BinaryFileOutStream out((tree / "k.bin").string(), 0);
        WriteFrameTransform(out, t);
    }
    const auto bytes = TempTree::Read(tree / "k.bin");
    // Eleven bytes precede the payload, 59 in all; the assertion also guards the iterator range
    // below.
    ASSERT_EQ(bytes.size(), 11u + 48u);
    const std::vector<std::uint8_t> first(bytes.begin() + 11, bytes.begin() + 15);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0xBF})); // -1.0f
    BinaryFileInStream in((tree / "k.bin").string());
    EXPECT_TRUE(ReadFrameTransform(in) == t);
}

} // namespace
