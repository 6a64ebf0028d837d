#include "data/files/Compression.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Distinct(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A plain decoder written from the format, independent of the game's reader.
Bytes Decode(const Bytes& in) {
    Bytes out;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] < 0x80) {
            const std::size_t n = in[i] + 1u;
            out.insert(out.end(), in.begin() + static_cast<long>(i) + 1,
                       in.begin() + static_cast<long>(i + 1 + n));
            i += n + 1;
        } else {
            const std::uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
            const std::size_t length = ((v >> 9) & 0x3FFF) + 3, distance = (v & 0x1FF) + 1;
            EXPECT_LE(distance, out.size());
            for (std::size_t k = 0; k < length; ++k)
                out.push_back(out[out.size() - distance]);
            i += 3;
        }
    }
    return out;
}

struct Token {
    bool match;
    std::size_t length, distance;
};

std::vector<Token> Tokens(const Bytes& in) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] < 0x80) {
            tokens.push_back({false, in[i] + 1u, 0});
            i += in[i] + 2u;
        } else {
            const std::uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
            tokens.push_back({true, ((v >> 9) & 0x3FFF) + 3, (v & 0x1FF) + 1});
            i += 3;
        }
    }
    return tokens;
}

TEST(CompressionTest, EncodesExactlyAsTheFormatRequires) {
    const struct {
        const char* what;
        Bytes input, expected;
    } cases[] = {
        {"ten equal bytes", Bytes(10, 'a'), {0x00, 'a', 0x80, 0x0C, 0x00}},
        {"128 distinct", Distinct(128), Concat({{0x7F}, Distinct(128)})},
        {"129 distinct", Distinct(129), Concat({{0x7F}, Distinct(128), {0x00, 128}})},
        {"one byte", {7}, {0x00, 7}},
        {"two equal bytes are no match", {7, 7}, {0x01, 7, 7}},
        {"three equal bytes", {7, 7, 7}, {0x02, 7, 7, 7}},
        {"four equal bytes: match of 3", {7, 7, 7, 7}, {0x00, 7, 0x80, 0x00, 0x00}},
        // "abcab": "ab" is too short a match; "abcabc" matches 3 at distance 3.
        {"short repeat", {'a', 'b', 'c', 'a', 'b'}, {0x04, 'a', 'b', 'c', 'a', 'b'}},
        {"repeat at distance 3",
         {'a', 'b', 'c', 'a', 'b', 'c'},
         {0x02, 'a', 'b', 'c', 0x80, 0x00, 0x02}},
        // Candidates of two bytes are not worth a match.
        {"equal short candidates",
         {'x', 'y', 'q', 'x', 'y', 'x', 'y'},
         {0x06, 'x', 'y', 'q', 'x', 'y', 'x', 'y'}},
        // The run measured at 0 ("aaa", then 'a' against 'b') hides the candidate at 1, which
        // would match "aaab": the second match is 3 long from distance 5.
        {"positions inside a run are skipped",
         {'a', 'a', 'a', 'a', 'b', 'a', 'a', 'a', 'b'},
         {0x00, 'a', 0x80, 0x00, 0x00, 0x00, 'b', 0x80, 0x00, 0x04, 0x00, 'b'}},
    };
    for (const auto& c : cases) {
        Bytes out;
        WriteLZ(c.input.data(), c.input.size(), out);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(Decode(out), c.input) << c.what;
    }
}

TEST(CompressionTest, FarthestOfEqualCandidatesWins) {
    // "abcd" at 0 and at 5, then "abcd" again at 10: both earlier copies give 4; the farthest
    // (distance 10) wins.
    const Bytes in = {'a', 'b', 'c', 'd', '-', 'a', 'b', 'c', 'd', '+', 'a', 'b', 'c', 'd'};
    Bytes out;
    WriteLZ(in.data(), in.size(), out);
    const auto tokens = Tokens(out);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_TRUE(tokens[1].match);
    EXPECT_EQ(tokens[1].distance, 5u);
    EXPECT_EQ(tokens[3].length, 4u);
    EXPECT_EQ(tokens[3].distance, 10u);
}

TEST(CompressionTest, MatchesStayInsideTheWindowAndTheLongestLength) {
    Bytes pattern;
    std::mt19937 rng(7);
    for (int i = 0; i < 600; ++i)
        pattern.push_back(static_cast<std::uint8_t>(rng()));
    // 600 random bytes repeat: at distance 600 they are out of the 512-byte window.
    const Bytes far = Concat({pattern, pattern});
    // A run of 40000 equal bytes needs several matches of at most 16386.
    const Bytes run = Concat({{1}, Bytes(40000, 9)});
    for (const Bytes& in : {far, run}) {
        Bytes out;
        WriteLZ(in.data(), in.size(), out);
        EXPECT_EQ(Decode(out), in);
    }
    Bytes out;
    WriteLZ(far.data(), far.size(), out);
    EXPECT_GT(out.size(), far.size()); // nothing found 600 bytes back
    out.clear();
    WriteLZ(run.data(), run.size(), out);
    const auto tokens = Tokens(out);
    ASSERT_EQ(tokens.size(), 4u); // two literals, then 16386, 16386 and the rest, 7227
    EXPECT_EQ(tokens[0].length, 2u);
    EXPECT_EQ(tokens[1].length, 16386u);
    EXPECT_EQ(tokens[2].length, 16386u);
    EXPECT_EQ(tokens[3].length, 7227u);
}

TEST(CompressionTest, MethodSmallestStoresWhatDoesNotShrink) {
    const Bytes distinct = Distinct(200);
    Bytes out;
    EXPECT_EQ(Compress(distinct.data(), distinct.size(), out, 256), 0);
    EXPECT_EQ(out, distinct);
    const Bytes zeros(1000, 0);
    EXPECT_EQ(Compress(zeros.data(), zeros.size(), out, 256), 16);
    EXPECT_LT(out.size(), zeros.size());
    EXPECT_EQ(Compress(distinct.data(), distinct.size(), out, 16), 16);
    EXPECT_EQ(out.size(), 202u); // LZ is used even when it grows
    EXPECT_EQ(Compress(zeros.data(), zeros.size(), out, 0), 0);
    EXPECT_EQ(out, zeros);
}

TEST(CompressionDeathTest, UnknownMethodIsFatal) {
    const Bytes in = {1};
    Bytes out;
    EXPECT_EXIT(Compress(in.data(), in.size(), out, 3), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: Unsupported compression method - cannot compress");
}

} // namespace
