/*
 * Checks a table of animation cells, one for each pair of frame and step, from its defaults
 * through setting and range checks to its file format. A cell can refer to a transform in a shared
 * pool and has a mesh index and a visibility of its own. The file tests write inside an inner
 * block, so the output stream is destroyed before a reader opens the same file. Fatal errors end
 * the process with code 1, so those calls run under EXPECT_EXIT in a child process and leave the
 * test's own objects as they were.
 */
#include "render/models/KeySet.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

namespace {

Matrix4D Translation(float x, float y, float z) {
    Matrix4D m = Matrix4D::Identity;
    // The translation goes into the fourth row, where a row vector multiplied from the left picks
    // it up.
    m[3] = Vector4D(x, y, z, 1.0f);
    return m;
}

TEST(KeySetTest, FreshCellsHoldTheDefaults) {
    KeySet keys(3, 2);
    for (std::uint8_t frame = 0; frame < 3; ++frame)
        for (std::uint8_t step = 0; step < 2; ++step) {
            EXPECT_EQ(keys.GetMeshIndex(frame, step), 254);
            EXPECT_EQ(keys.GetVisibility(frame, step), 1);
        }
    // Mesh index and visibility have defaults but a transform has none, so reading one that was
    // not set is fatal.
    EXPECT_EXIT(keys.GetTransform(1, 1), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: Frame transform not initialized");
}

TEST(KeySetTest, EqualMatricesAreStoredOnce) {
    KeySet keys(3, 2);
    keys.SetTransform(0, 0, Translation(1, 2, 3));
    keys.SetTransform(2, 1, Translation(1, 2, 3));
    EXPECT_EQ(keys.TransformCount(), 1);
    EXPECT_EQ(keys.GetTransform(0, 0), keys.GetTransform(2, 1));
    // One transform of 48 bytes plus 4 bytes for each of the 3 x 2 cells makes 72. A second copy
    // of the matrix would add another 48.
    EXPECT_EQ(keys.MemorySize(), 72u);
    // The smallest difference in one float makes a second transform.
    keys.SetTransform(1, 0, Translation(1, 2, std::nextafter(3.0f, 4.0f)));
    EXPECT_EQ(keys.TransformCount(), 2);
    EXPECT_NE(keys.GetTransform(1, 0), keys.GetTransform(0, 0));
}

TEST(KeySetTest, RangeChecksNameTheirSide) {
    struct Case {
        const char* name;
        void (*call)(KeySet&);
        const char* message;
    };
    const Case cases[] = {
        {"set mesh", [](KeySet& k) { k.SetMeshIndex(2, 0, 1); }, "Array index out of range"},
        {"set visibility", [](KeySet& k) { k.SetVisibility(0, 3, 1); }, "Array index out of range"},
        {"set transform", [](KeySet& k) { k.SetTransform(2, 0, Matrix4D::Identity); },
         "Array index out of range"},
        {"get mesh", [](KeySet& k) { k.GetMeshIndex(0, 3); }, "Error : Array index out of range"},
        {"get visibility", [](KeySet& k) { k.GetVisibility(2, 0); },
         "Error : Array index out of range"},
        {"get transform", [](KeySet& k) { k.GetTransform(2, 0); },
         "Error : Array index out of range"},
        {"allocate twice", [](KeySet& k) { k.Allocate(1, 1); },
         "Internal structures for KeySet are already allocated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 2 frames and 3 steps, frame 2 and step 3 are the first values out of range.
        KeySet keys(2, 3);
        // The prefix stands directly before the message, so a getter's "Error : " cannot pass for
        // a setter's text, which is contained in the getter's.
        EXPECT_EXIT(c.call(keys), testing::ExitedWithCode(1),
                    Literally(std::string("Fatal error in Tolvek Bugs: ") + c.message + "\n"));
    }
}

TEST(KeySetTest, WriteThenReadRestoresEveryTable) {
    TempTree tree;
    KeySet keys(2, 3);
    keys.SetTransform(0, 1, Translation(4, 5, 6));
    keys.SetMeshIndex(1, 2, 255);
    keys.SetVisibility(1, 0, 0);
    {
        BinaryFileOutStream out("keys.bin", BinaryFileStream::STORED);
        keys.Write(out);
    }
    // 2 + 4 + 48 + 4 + 2 * (4 + 6) + 4 + 2 * (4 + 3) + 4 + 2 * (4 + 3)
    EXPECT_EQ(TempTree::Read(tree / "Exe" / "keys.bin").size(),
              BinaryFileStream::HEADER_SIZE + 114u);
    KeySet back;
    {
        BinaryFileInStream in("keys.bin");
        back.Read(in);
        EXPECT_EQ(in.Remaining(), 0);
    }
    EXPECT_EQ(back.Frames(), 2);
    EXPECT_EQ(back.Steps(), 3);
    // A stored transform is four rows of three floats, so the x of the translation is at 3 x 3 + 0
    // = 9.
    EXPECT_EQ(back.GetTransform(0, 1)->values[9], 4.0f);
    EXPECT_EQ(back.GetMeshIndex(1, 2), 255);
    EXPECT_EQ(back.GetMeshIndex(0, 0), 254);
    EXPECT_EQ(back.GetVisibility(1, 0), 0);
    // The cell without a transform must still be without one after the round trip.
    EXPECT_EXIT(back.GetTransform(1, 1), testing::ExitedWithCode(1),
                "Frame transform not initialized");

    BinaryFileInStream again("keys.bin");
    EXPECT_EXIT(back.Read(again), testing::ExitedWithCode(1),
                "Internal structures for KeySet are already allocated");
}

TEST(KeySetTest, BytesAfterTheKeyframesNameTheFile) {
    TempTree tree;
    {
        BinaryFileOutStream out("walk.anm", BinaryFileStream::SMALLEST);
        out.WriteFloat(2.1f);
        out.WriteTag(9);
        // The float and the tag take 4 bytes each and an empty 1 x 1 set takes 34 (2 + 4 + 4 + 6 +
        // 4 + 5 + 4 + 5), which puts the reader's end at byte 42. The int16 after it is the 2
        // bytes left over.
        KeySet(1, 1).Write(out);
        out.WriteInt16(0);
    }
    KeySet keys;
    EXPECT_EXIT(ReadKeyframeFile("walk.anm", keys), testing::ExitedWithCode(1),
                "^Fatal error in Tolvek Bugs: Game data file walk.anm holds 2 bytes after its end\n"
                "damaged walk.anm: 2 bytes are left after its reader's end at payload byte 42\n$");
}

// A stored count larger than the bytes left is refused before anything is allocated for it.
TEST(KeySetTest, ImpossibleCountsAreRefused) {
    TempTree tree;
    {
        BinaryFileOutStream out("huge.bin", BinaryFileStream::STORED);
        out.WriteInt8(1);
        out.WriteInt8(1);
        out.WriteInt32(-1); // 0xFFFFFFFF transforms
        // Only these 4 bytes follow the count, fewer than a single 48-byte transform needs.
        out.WriteInt32(0);
    }
    KeySet keys;
    BinaryFileInStream in("huge.bin");
    EXPECT_EXIT(keys.Read(in), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: Impossible count in game data file: 4294967295");
}

} // namespace
