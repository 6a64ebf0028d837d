/*
 * Checks the container format the game's data files use: an 11-byte header with magic, method,
 * payload size and uncompressed size, then the payload, stored (method 0) or LZ packed (method
 * 16). Writers asked for method 256 choose the smaller of the two. Readers decode LZ through one
 * shared ring buffer, so only one reader may be open at a time and the ring has to be empty before
 * the next one opens. Files are written, damaged by hand and read back. Failures take the fatal
 * path, seen either as a child process that exits or through an exit hook that throws.
 */
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/CircularBuffer.h"
#include "framework/core/FatalError.h"
#include "platform/fatal/ErrorBox.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;
// Serves both as the start of a regular expression in the death tests and as exact text where
// stderr is compared, so it must stay free of characters that a pattern would treat specially.
const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// A container assembled by hand, so that damaged headers and payloads can be made.
Bytes Container(int method, const Bytes& payload, std::int32_t uncompressed,
                std::int32_t payloadSize = -1, std::uint16_t magic = 0xBF50) {
    // A negative argument asks for the payload's true length. A test that wants a false length
    // passes it explicitly.
    if (payloadSize < 0) payloadSize = static_cast<std::int32_t>(payload.size());
    // The magic goes out low byte first, so 0xBF50 becomes 50 BF. The method has one byte, which
    // holds 0 or 16 but not the writer's 256.
    Bytes out = {static_cast<std::uint8_t>(magic), static_cast<std::uint8_t>(magic >> 8),
                 static_cast<std::uint8_t>(method)};
    for (std::int32_t v : {payloadSize, uncompressed})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The file is complete once the stream goes out of scope at the end of this function, so callers
// may read it as soon as it returns.
void WriteContainer(const std::string& path, const Bytes& payload, int method) {
    BinaryFileOutStream out(path, method);
    out.Write(payload.data(), payload.size());
}

// Trusts the header for the size of the result and asks for it in pieces, the last one cut to what
// is left: 10 bytes in pieces of 7 are read as 7 and 3. The piece must not be 0, or the loop would
// not advance.
Bytes ReadAll(const std::string& path, std::size_t piece) {
    BinaryFileInStream in(path);
    Bytes got(static_cast<std::size_t>(in.UncompressedSize()));
    for (std::size_t at = 0; at < got.size(); at += piece)
        in.Read(got.data() + at, std::min(piece, got.size() - at));
    return got;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(rng());
    return b;
}

// Text that packs well without being uniform: the counter byte after each line interrupts matches
// that would otherwise run on through the whole input.
Bytes Repetitive(std::size_t n) {
    const std::string line = "Position ( 12.5 , 0 , -3.25 ) NORTHEAST // a level line\n";
    Bytes b;
    for (std::size_t i = 0; b.size() < n; ++i) {
        b.insert(b.end(), line.begin(), line.end());
        b.push_back(static_cast<std::uint8_t>(i)); // keeps the lines slightly apart
    }
    b.resize(n);
    return b;
}

class BinaryFileStreamTest : public testing::Test {
protected:
    // After each test the ring must be empty, or the next reader opened in this process would be
    // refused. What happens in the children of the death tests does not reach this ring.
    void TearDown() override { EXPECT_TRUE(CircularBuffer::Shared().IsEmpty()); }
    TempTree tree;
    std::string Path(const std::string& name) const { return (tree / name).string(); }
};

TEST_F(BinaryFileStreamTest, TenEqualBytesGiveTheExactFile) {
    WriteContainer(Path("ten.bin"), Bytes(10, 'a'), 256);
    // The ten bytes become one literal and one match that repeats it nine times, 5 payload bytes
    // in all. The header records method 16, the method chosen, and not the 256 asked for.
    const Bytes expected = Container(16, {0x00, 'a', 0x80, 0x0C, 0x00}, 10);
    EXPECT_EQ(TempTree::Read(tree / "ten.bin"), expected);
    // Reading byte by byte has the match produce more than one read wants; the surplus waits in
    // the ring for the reads that follow.
    EXPECT_EQ(ReadAll(Path("ten.bin"), 1), Bytes(10, 'a'));
}

TEST_F(BinaryFileStreamTest, MethodSmallestStoresWhatDoesNotShrinkAndSaysSo) {
    // Random bytes offer hardly any repeats, so packing would not make them smaller.
    const Bytes distinct = Random(300, 1);
    WriteContainer(Path("r.bin"), distinct, 256);
    EXPECT_EQ(TempTree::Read(tree / "r.bin"), Container(0, distinct, 300));
    EXPECT_EQ(ReadAll(Path("r.bin"), 300), distinct);
}

TEST_F(BinaryFileStreamTest, RoundTripsEveryKindOfInput) {
    const struct {
        const char* what;
        Bytes data;
    } inputs[] = {
        {"random", Random(100000, 2)},        {"zeros", Bytes(70000, 0)},
        {"repetitive", Repetitive(90000)},    {"one byte", {42}},
        {"a chunk and one", Random(4097, 3)},
    };
    // Every input goes through every method, including those that do not suit it, such as random
    // bytes forced through LZ, which still have to come back unchanged.
    for (const auto& input : inputs) {
        for (int method : {0, 16, 256}) {
            WriteContainer(Path("x.bin"), input.data, method);
            // Pieces smaller than, equal to and larger than the decoder's chunk.
            for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                      std::size_t{5000}, input.data.size()}) {
                EXPECT_EQ(ReadAll(Path("x.bin"), piece), input.data)
                    << input.what << " method " << method << " piece " << piece;
            }
        }
    }
}

TEST_F(BinaryFileStreamTest, TypedValuesAreLittleEndian) {
    {
        // Written as stored, so the typed values can be seen byte for byte in the file.
        BinaryFileOutStream out(Path("t.bin"), 0);
        out.WriteInt8(-2);
        out.WriteInt16(-300);
        out.WriteInt32(0x01020304);
        out.WriteTag(0x4D455348);
        out.WriteFloat(1.5f);
        out.WriteInt16(static_cast<std::int16_t>(0xFFFE));
        out.WriteInt32(-1);
    }
    // The fields take 1 + 2 + 4 + 4 + 4 + 2 + 4 = 21 bytes with no padding between them. For
    // example -300 is 0xFED4 and is written as D4 FE.
    const Bytes payload = {0xFE, 0xD4, 0xFE, 0x04, 0x03, 0x02, 0x01, 0x48, 0x53, 0x45, 0x4D,
                           0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(TempTree::Read(tree / "t.bin"), Container(0, payload, 21));
    BinaryFileInStream in(Path("t.bin"));
    EXPECT_EQ(in.ReadInt8(), -2);
    EXPECT_EQ(in.ReadInt16(), -300);
    EXPECT_EQ(in.ReadInt32(), 0x01020304);
    EXPECT_EQ(in.ReadUInt32(), 0x4D455348u);
    EXPECT_EQ(in.ReadFloat(), 1.5f);
    // Written as a signed value and read as unsigned: the bits are the same, and they must not be
    // sign-extended on the way.
    EXPECT_EQ(in.ReadUInt16(), 0xFFFEu);
    EXPECT_EQ(in.ReadInt32(), -1);
}

TEST_F(BinaryFileStreamTest, ZeroByteReadsAndPartlyReadStoredFilesLeaveNothing) {
    WriteContainer(Path("z.bin"), Bytes(5000, 0), 16);
    WriteContainer(Path("s.bin"), Random(5000, 4), 0);
    {
        BinaryFileInStream in(Path("z.bin"));
        std::uint8_t none = 0;
        in.Read(&none, 0);
        in.Read(nullptr, 0); // a picture of width 0 asks for no bytes, from nowhere
        EXPECT_TRUE(CircularBuffer::Shared().IsEmpty()); // nothing decoded ahead
    }
    {
        BinaryFileInStream in(Path("s.bin"));
        std::uint8_t some[100];
        // Stored bytes do not pass through the ring, so this reader may be closed with 4900 bytes
        // unread and the check in TearDown still holds.
        in.Read(some, sizeof some);
        in.Read(nullptr, 0);
        EXPECT_EQ(in.Remaining(), 4900);
    }
    // The first reader closed this file without taking anything from it, and that must not get in
    // the way of a later one.
    EXPECT_EQ(ReadAll(Path("z.bin"), 5000), Bytes(5000, 0));
}

TEST_F(BinaryFileStreamTest, AFailedWriteLeavesTheOldFile) {
    WriteContainer(Path("keep.bin"), Bytes(10, 'a'), 256);
    const Bytes good = TempTree::Read(tree / "keep.bin");
    // Closing a stream that received no bytes is fatal. The child process works on the same path,
    // so the comparison afterwards shows whether the old file survived the attempt.
    EXPECT_EXIT({ BinaryFileOutStream empty(Path("keep.bin"), 256); }, testing::ExitedWithCode(1),
                FATAL + "Premature call to WriteHeader for BinaryFileStream");
    EXPECT_EQ(TempTree::Read(tree / "keep.bin"), good);
}

TEST_F(BinaryFileStreamTest, OpenAndHeaderFailuresAreFatal) {
    const struct {
        const char* what;
        Bytes file;
        std::string message;
    } cases[] = {
        {"method 3", Container(3, {1}, 1),
         "Unknown compression method passed into "
         "CalculateCompressionMethod\\(\\)"},
        {"method 3 beats the magic", Container(3, {1}, 1, -1, 0x1234),
         "Unknown compression method"},
        {"wrong magic", Container(0, {1}, 1, -1, 0xBF51), "Bad BinaryFileStream"},
        {"uncompressed size 0", Container(16, {0x00, 1}, 0), "Bad BinaryFileStream"},
        {"payload size 0", Container(0, {}, 1), "Bad BinaryFileStream"},
        {"negative size", Container(0, {1}, -5), "Bad BinaryFileStream"},
        // 29 bytes that claimed 2 GB once had a tool allocate it all before failing.
        {"stored, claiming more than its payload", Container(0, Bytes(18, 1), 0x7FFFFFFF),
         "Bad BinaryFileStream"},
        {"stored, one byte more than its payload", Container(0, Bytes(18, 1), 19),
         "Bad BinaryFileStream"},
        {"LZ, claiming more than its payload can expand to",
         Container(16, Bytes(18, 0x7F), 18 * 5462 + 1), "Bad BinaryFileStream"},
        {"short header",
         {0x50, 0xBF, 0x00, 0x01},
         "File error: End of file reached.\nA possibly recoverable formatting or conversion "
         "error.  Please make sure the CD is in the drive.\n"},
    };
    for (const auto& c : cases) {
        TempTree::Write(tree / "bad.bin", c.file);
        EXPECT_EXIT(BinaryFileInStream(Path("bad.bin")), testing::ExitedWithCode(1),
                    FATAL + c.message)
            << c.what;
    }
    EXPECT_EXIT(BinaryFileInStream(Path("none.bin")), testing::ExitedWithCode(1),
                FATAL + "Unable to open file stream");
    // The directory does not exist, so the writer fails when it is opened, before any byte is
    // written.
    EXPECT_EXIT(BinaryFileOutStream(Path("nodir/x.bin"), 256), testing::ExitedWithCode(1),
                FATAL + "Unable to open file stream");
}

// Thrown by the exit hook in place of ending the process; it carries the exit code out to the
// test.
struct LeftWithCode {
    int code;
};

// A damaged file is named after the box, with what the container found or where its reader
// stopped; the box keeps the game's text.
TEST_F(BinaryFileStreamTest, ADamagedFileIsNamedWithWhereItsReaderStopped) {
    const auto readAll = [](BinaryFileInStream& in) {
        Bytes all;
        in.ReadToEnd(all);
    };
    // Asks for four bytes whatever the file holds, so a payload of three makes the read itself
    // fail rather than the header check.
    const auto readFour = [](BinaryFileInStream& in) { in.ReadUInt32(); };
    const struct {
        const char* what;
        Bytes file;
        std::function<void(BinaryFileInStream&)> read;
        std::string box;
        std::string damage;
    } cases[] = {
        {"short header",
         {0x50, 0xBF, 0x00, 0x01},
         readAll,
         "File error: End of file reached.\nA possibly recoverable formatting or conversion "
         "error.  Please make sure the CD is in the drive.\n",
         "the file ends at byte 4, inside its 11-byte header"},
        {"method 3", Container(3, {1}, 1), readAll,
         "Unknown compression method passed into CalculateCompressionMethod()",
         "the header's compression method is 3, neither stored (0) nor LZ (16)"},
        {"wrong magic", Container(0, {1}, 1, -1, 0xBF51), readAll, "Bad BinaryFileStream",
         "the header's magic is 0xBF51, not 0xBF50"},
        {"uncompressed size 0", Container(16, {0x00, 1}, 0), readAll, "Bad BinaryFileStream",
         "the header's sizes are not positive: payload size 2, uncompressed size 0"},
        {"LZ claiming more than it can expand to", Container(16, Bytes(18, 0x7F), 98317), readAll,
         "Bad BinaryFileStream",
         "the header's payload cannot hold what it claims: payload size 18, uncompressed size "
         "98317"},
        {"cut after its header", Container(0, Bytes(5, 1), 5, 9), readAll, "Bad BinaryFileStream",
         "the header's payload size is 9, the file holds 5 bytes after its header"},
        {"LZ payload ending early", Container(16, {0x00, 'a', 0x80, 0x0C, 0x00}, 5000), readAll,
         "Bad BinaryFileStream", "the LZ payload ends at its byte 5 with 10 of 5000 bytes decoded"},
        {"literal run past the payload", Container(16, {0x05, 'a'}, 6), readAll,
         "Bad BinaryFileStream", "the literal run at LZ byte 0 passes the payload's end"},
        {"literal run past the size", Container(16, {0x02, 'a', 'b', 'c'}, 2), readAll,
         "Bad BinaryFileStream", "the literal run at LZ byte 0 passes the uncompressed size 2"},
        {"match before the first byte", Container(16, {0x80, 0x02, 0x05}, 10), readAll,
         "Bad BinaryFileStream", "the match at LZ byte 0 reaches 6 bytes back from decoded byte 0"},
        {"match cut short", Container(16, {0x00, 'a', 0x80}, 10), readAll, "Bad BinaryFileStream",
         "the match at LZ byte 2 is cut short"},
        {"match past the size", Container(16, {0x00, 'a', 0x80, 0x0C, 0x00}, 5), readAll,
         "Bad BinaryFileStream", "the match at LZ byte 2 passes the uncompressed size 5"},
        {"read past the end", Container(0, {1, 2, 3}, 3), readFour, "Bad BinaryFileStream",
         "a read of 4 bytes at payload byte 0 passes its end at 3"},
        {"impossible count", Container(0, {0xFF, 0xFF, 0, 0, 1, 2}, 6),
         [](BinaryFileInStream& in) { in.ReadCount(2); },
         "Impossible count in game data file: 65535",
         "the count 65535 at payload byte 0 is of 2-byte items, and 2 bytes are left"},
        {"bytes after the end", Container(0, {1, 2, 3, 4, 5, 6}, 6),
         [](BinaryFileInStream& in) {
             in.ReadUInt16();
             in.ExpectEnd("bad.bin");
         },
         "Game data file bad.bin holds 4 bytes after its end",
         "4 bytes are left after its reader's end at payload byte 2"},
        {"its reader's own check", Container(0, Bytes(8, 7), 8),
         [](BinaryFileInStream& in) {
             in.ReadUInt32();
             FatalError("its reader's own check");
         },
         "its reader's own check", "stopped at payload byte 4 of 8"},
    };
    // With the hook in place the fatal path unwinds back into this process, where stderr can be
    // captured and compared exactly, which a pattern in a death test would not do.
    platform::SetExitHook([](int code) { throw LeftWithCode{code}; });
    for (const auto& c : cases) {
        TempTree::Write(tree / "bad.bin", c.file);
        testing::internal::CaptureStderr();
        int code = 0;
        try {
            // Declared inside the try block, so the reader is destroyed during the unwinding and
            // the next case can open its own.
            BinaryFileInStream in(Path("bad.bin"));
            c.read(in);
        } catch (const LeftWithCode& left) {
            code = left.code;
        }
        EXPECT_EQ(code, 1) << c.what;
        // Compared as plain text, so the parentheses in the messages need no escaping here, unlike
        // in the death tests.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  FATAL + c.box + "\ndamaged " + Path("bad.bin") + ": " + c.damage + "\n")
            << c.what;
        // A failure in the middle of decoding can leave bytes in the ring. The next open would
        // then stop with the ring's own message instead of the one this case expects.
        CircularBuffer::Shared().Reset(); // a decoder left half-way
    }
    // Without this the hook would throw in later tests too, and their death tests rely on the
    // process really exiting.
    platform::SetExitHook(nullptr);
}

TEST_F(BinaryFileStreamTest, TheLongestExpansionAnLZPayloadHoldsIsRead) {
    // One literal, then matches of the longest length: 2 + 3 n payload bytes for 1 + 16386 n.
    const Bytes zeros(1 + 16386 * 4, 0);
    WriteContainer(Path("z.bin"), zeros, 16);
    // Four matches make a payload of 2 + 12 = 14 bytes and a file of 25, which unpacks to 65545
    // bytes. That is close to the limit the header check allows, so a tighter check would refuse a
    // valid file.
    EXPECT_EQ(TempTree::Read(tree / "z.bin").size(), 11u + 2 + 3 * 4);
    EXPECT_EQ(ReadAll(Path("z.bin"), 4096), zeros);
}

TEST_F(BinaryFileStreamTest, ReadToEndGrowsWithWhatIsDecoded) {
    const Bytes data = Repetitive(70000);
    WriteContainer(Path("r.bin"), data, 16);
    {
        BinaryFileInStream in(Path("r.bin"));
        // The byte already there must stay at the front, because ReadToEnd appends.
        Bytes got = {9};
        in.ReadToEnd(got);
        EXPECT_EQ(got.size(), 1 + data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin() + 1));
        EXPECT_EQ(in.Remaining(), 0);
    }
    // A claim the payload cannot fulfil fails on its first missing bytes, not on an allocation.
    TempTree::Write(tree / "short.bin", Container(16, {0x00, 'a', 0x80, 0x0C, 0x00}, 5000));
    EXPECT_EXIT(
        {
            BinaryFileInStream bad(Path("short.bin"));
            Bytes all;
            bad.ReadToEnd(all);
        },
        testing::ExitedWithCode(1), FATAL + "Bad BinaryFileStream");
}

// Thrown by the hook below, which needs no exit code.
struct LeftFatalPath {};

TEST_F(BinaryFileStreamTest, AReaderLeftThroughAnExitHookCountsItselfClosed) {
    WriteContainer(Path("good.bin"), Bytes(3000, 'g'), 16);
    // One stored byte with a claim of two, so the header check refuses it.
    TempTree::Write(tree / "bad.bin", Container(0, {1}, 2));
    platform::SetExitHook([](int) { throw LeftFatalPath{}; });
    testing::internal::CaptureStderr();
    // The second round shows whether the first cleaned up. A reader still counted as open would
    // turn its message into the one about opening two streams.
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(BinaryFileInStream(Path("bad.bin")), LeftFatalPath); // refused when opened
        EXPECT_THROW(BinaryFileInStream(Path("none.bin")), LeftFatalPath);
    }
    EXPECT_THROW(
        {
            BinaryFileInStream in(Path("good.bin"));
            Bytes more(3001);
            in.Read(more.data(), more.size());
        },
        LeftFatalPath);
    // Taken out before the checks, so that a failure further down does not leave the throwing hook
    // behind for the next test.
    platform::SetExitHook(nullptr);
    // Each file is named once for each attempt: the line leaves with the fatal path and never
    // reaches the later messages.
    const std::string missing = "cannot open " + Path("none.bin") + ": No such file or directory\n";
    const std::string bad = "damaged " + Path("bad.bin") +
                            ": the header's payload cannot hold what it claims: payload size 1, "
                            "uncompressed size 2\n";
    // Two rounds of two failures, then the read past the end. Each message is followed by the line
    // for its own file, so a line kept over from an earlier failure would show up here twice or in
    // the wrong place.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              FATAL + "Bad BinaryFileStream\n" + bad + FATAL + "Unable to open file stream\n" +
                  missing + FATAL + "Bad BinaryFileStream\n" + bad + FATAL +
                  "Unable to open file stream\n" + missing + FATAL + "Bad BinaryFileStream\n" +
                  "damaged " + Path("good.bin") +
                  ": a read of 3001 bytes at payload byte 0 passes its end at 3000\n");
    // The next reader opens as if the failed ones had closed normally.
    EXPECT_EQ(ReadAll(Path("good.bin"), 3000), Bytes(3000, 'g'));
}

TEST_F(BinaryFileStreamTest, TwoReadersAtOnceAreFatal) {
    // Both files are valid and stored, so the second open is the one thing that can fail. The
    // pattern ends with the line break and the end of the output, which leaves no room for a line
    // naming a file.
    WriteContainer(Path("a.bin"), {1, 2, 3}, 0);
    WriteContainer(Path("b.bin"), {4, 5, 6}, 0);
    // A fault of the program, not of either file: neither is named.
    EXPECT_EXIT(
        {
            BinaryFileInStream first(Path("a.bin"));
            BinaryFileInStream second(Path("b.bin"));
        },
        testing::ExitedWithCode(1), FATAL + "Attempted to open two BinaryFileInStreams\\.\n$");
    // One after the other is fine.
    EXPECT_EQ(ReadAll(Path("a.bin"), 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadAll(Path("b.bin"), 3), (Bytes{4, 5, 6}));
}

TEST_F(BinaryFileStreamTest, BytesLeftInTheRingAreFatalAtTheNextOpenAndAtExit) {
    WriteContainer(Path("z.bin"), Bytes(20000, 0), 16);
    // Returns with the reader closed but the ring not empty. It is called only inside the death
    // tests, so the leftover bytes stay in their child processes.
    const auto readOne = [&] {
        BinaryFileInStream in(Path("z.bin"));
        // The first token is one literal; the second, a long match, overshoots the read.
        std::uint8_t b[2];
        in.Read(b, 2);
    };
    // The reader before left the bytes: the file opened now is not named.
    EXPECT_EXIT(
        {
            readOne();
            BinaryFileInStream next(Path("z.bin"));
        },
        testing::ExitedWithCode(1),
        FATAL +
            "Circular buffer is being initialized without having read all the bytes off it\\.\n$");
    // std::exit runs the destructors of static objects. The ring's destructor finds the unread
    // bytes and turns the requested code 0 into 1.
    EXPECT_EXIT(
        {
            readOne();
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        FATAL + "Circular buffer is being destroyed without having read all the bytes off it.");
}

TEST_F(BinaryFileStreamTest, TheDecoderIsBoundedByTheHeader) {
    // Each damaged file is read after a good one, whose last bytes stay in the ring's window.
    WriteContainer(Path("good.bin"), Bytes(10, 'g'), 256);
    // The last number is how many bytes to ask for, chosen so that the read has to touch the
    // damage. In the first case the header promises 40 payload bytes and the file holds 2; in the
    // read past the size cases the file is sound and the request is one byte too long.
    const struct {
        const char* what;
        Bytes file;
        std::size_t read;
    } cases[] = {
        {"payload shorter than the file", Container(16, {0x00, 'a'}, 1, 40), 1},
        {"literal run cut short", Container(16, {0x05, 'a', 'b'}, 6), 6},
        {"match cut short", Container(16, {0x00, 'a', 0x80}, 5), 5},
        {"match before the first byte", Container(16, {0x80, 0x00, 0x00}, 3), 3},
        {"match one past the first byte", Container(16, {0x00, 'a', 0x80, 0x00, 0x01}, 4), 4},
        {"output past the size", Container(16, {0x00, 'a', 0x80, 0x0C, 0x00}, 5), 5},
        {"read past the size (LZ)", Container(16, {0x00, 'a'}, 1), 2},
        {"read past the size (stored)", Container(0, {'a', 'b'}, 2), 3},
        {"stored payload short of its size", Container(0, {'a', 'b'}, 4), 4},
    };
    for (const auto& c : cases) {
        TempTree::Write(tree / "bad.bin", c.file);
        // The good file fills the window with the letter g inside the same child process. A match
        // that reaches back too far would find those bytes there and return them as data if the
        // distance were not checked against what this file has decoded.
        EXPECT_EXIT(
            {
                ReadAll(Path("good.bin"), 10);
                BinaryFileInStream in(Path("bad.bin"));
                Bytes out(c.read);
                in.Read(out.data(), out.size());
            },
            testing::ExitedWithCode(1), FATAL + "Bad BinaryFileStream")
            << c.what;
    }
}

TEST(CircularBufferDeathTest, MisuseIsFatal) {
    const std::uint8_t bytes[40000] = {};
    std::uint8_t out[8];
    // The ring is empty at this point, so even one byte is too many.
    EXPECT_EXIT(CircularBuffer::Shared().Read(out, 1), testing::ExitedWithCode(1),
                FATAL + "Trying to read more bytes than have been written!");
    EXPECT_EXIT(CircularBuffer::Shared().CopyBack(out, 2, 3), testing::ExitedWithCode(1),
                FATAL + "You cannot copy more bytes than have been written.");
    // Not even an empty ring takes its full size in one write; the limit is below SIZE.
    EXPECT_EXIT(CircularBuffer::Shared().Write(bytes, CircularBuffer::SIZE),
                testing::ExitedWithCode(1),
                FATAL + "Requested write to circular buffer will overwrite unread data\n");
    // The first 30000 bytes are read back, which frees their room, so 2000 more are accepted.
    // Another 31000 would make 33000 unread bytes, and the write is refused before it runs over
    // the 2000 still waiting.
    EXPECT_EXIT(
        {
            CircularBuffer& ring = CircularBuffer::Shared();
            ring.Write(bytes, 30000);
            std::uint8_t sink[30000];
            ring.Read(sink, 30000);
            ring.Write(bytes, 2000);
            ring.Write(bytes, 31000); // would wrap past the end
        },
        testing::ExitedWithCode(1),
        FATAL + "Requested write to circular buffer will overwrite unread data.\n");
}

} // namespace
