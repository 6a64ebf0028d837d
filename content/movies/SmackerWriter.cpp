/*
 * Turns palette-indexed pictures and an optional sound track into the bytes of an SMK2 file, all
 * in memory. Two passes run over the frames: the first cuts them into blocks and counts the
 * resulting symbols for each tree, the second encodes them, since the trees serve the whole movie
 * and no code is known until the last frame is counted. BigTree wraps a Tree with what a reader
 * needs to rebuild it; BitWriter and ByteWriter collect the bit-packed and byte-wise parts. The
 * file header is written last because it lists the sizes of the tree data and the frames.
 */
#include "content/movies/SmackerWriter.h"

#include "framework/core/FatalError.h"

#include <algorithm>
#include <map>
#include <memory>
#include <queue>
#include <set>

namespace {

// The values are part of the format: FrameSymbols puts them unchanged into bits 0 and 1 of a block
// type code.
enum BlockType { MONO = 0, FULL = 1, SKIP = 2, FILL = 3 };

// The run lengths a block type code can give, by their index in bits 2 to 7.
constexpr int RUN_LENGTHS[64] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,  18,  19,   20,  21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,  39,  40,  41,   42,  43, 44,
    45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048};

// Deepest codes the reader takes: 8-bit trees go through 9-bit tables three levels deep.
constexpr int SMALL_TREE_DEPTH = 24;
constexpr int BIG_TREE_DEPTH = 32;

// Fills each byte from its lowest bit up, so Bits(6, 3) writes 0, 1, 1 and leaves the byte 0x06.
class BitWriter {
public:
    void Bit(bool bit) {
        // A byte is added only when its first bit arrives, so the vector never ends in an
        // untouched byte.
        if (used == 0) bytes.push_back(0);
        if (bit) bytes.back() |= static_cast<std::uint8_t>(1u << used);
        used = (used + 1) & 7;
    }
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            Bit(value >> i & 1);
    }
    void Code(const std::vector<bool>& code) {
        for (bool bit : code)
            Bit(bit);
    }
    // Pads with zero bytes to a multiple of four, at least `least` bytes.
    std::vector<std::uint8_t> Padded(std::size_t least = 0) const {
        // Works on a copy, so the writer itself stays unpadded. Nothing written with least = 4
        // gives four zero bytes; five bytes give eight.
        std::vector<std::uint8_t> out = bytes;
        out.resize(std::max(out.size(), least), 0);
        out.resize((out.size() + 3) & ~std::size_t{3}, 0);
        return out;
    }

private:
    std::vector<std::uint8_t> bytes;
    int used = 0;
};

// A Huffman tree over values, limited in depth: weights are flattened until it fits.
class Tree {
public:
    // Children are indices into the tree's node vector, which stay valid while it grows. An inner
    // node has both children and its value means nothing, so testing zero alone tells a leaf.
    struct Node {
        std::uint32_t value = 0;
        int zero = -1, one = -1; // children, -1 for a leaf
    };

    // The weights must not be empty, as Build takes the top of the queue. A single value makes the
    // root a leaf with an empty code, so writing it costs no bits.
    Tree(const std::map<std::uint32_t, std::uint64_t>& weights, int maxDepth) {
        std::map<std::uint32_t, std::uint64_t> w = weights;
        for (;;) {
            Build(w);
            if (Depth(root) <= maxDepth) break;
            // Halving and adding one draws the weights together (1000 and 1 become 501 and 1, then
            // 251 and 1) until they are all 1 or 2. The tree is then almost level, which ends the
            // loop: 256 values need only about 8 levels.
            for (auto& [value, weight] : w)
                weight = weight / 2 + 1;
        }
        codes.clear();
        std::vector<bool> path;
        Assign(root, path);
    }

    const std::vector<Node>& Nodes() const { return nodes; }
    int Root() const { return root; }
    std::size_t Size() const { return nodes.size(); }
    // Throws std::out_of_range for a value that had no weight, so whatever is written must have
    // been counted first.
    const std::vector<bool>& CodeOf(std::uint32_t value) const { return codes.at(value); }

private:
    // Joins the two lightest nodes until one is left. Items compare by weight and then by node
    // index, so equal weights are always joined in the same order and the same input gives the
    // same file.
    void Build(const std::map<std::uint32_t, std::uint64_t>& weights) {
        nodes.clear();
        using Item = std::pair<std::uint64_t, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (const auto& [value, weight] : weights) {
            nodes.push_back({value, -1, -1});
            queue.push({weight, static_cast<int>(nodes.size()) - 1});
        }
        while (queue.size() > 1) {
            const Item a = queue.top();
            queue.pop();
            const Item b = queue.top();
            queue.pop();
            nodes.push_back({0, a.second, b.second});
            queue.push({a.first + b.first, static_cast<int>(nodes.size()) - 1});
        }
        root = queue.top().second;
    }
    int Depth(int node) const {
        if (nodes[node].zero < 0) return 0;
        return 1 + std::max(Depth(nodes[node].zero), Depth(nodes[node].one));
    }
    // Walks down with one shared path, adding false for the zero branch and true for the one
    // branch. The pop at the end restores the path for the caller.
    void Assign(int node, std::vector<bool>& path) {
        if (nodes[node].zero < 0) {
            codes[nodes[node].value] = path;
            return;
        }
        path.push_back(false);
        Assign(nodes[node].zero, path);
        path.back() = true;
        Assign(nodes[node].one, path);
        path.pop_back();
    }

    std::vector<Node> nodes;
    int root = 0;
    std::map<std::uint32_t, std::vector<bool>> codes;
};

// One of the four 16-bit trees: its values' low and high bytes have trees of their own.
class BigTree {
public:
    explicit BigTree(const std::map<std::uint32_t, std::uint64_t>& weights)
        : present(!weights.empty()) {
        // An unused tree, such as the pixel pairs of a movie without FULL blocks, builds nothing.
        // WriteHeader then gives it one clear bit and TableBytes gives 0.
        if (!present) return;
        big = std::make_unique<Tree>(weights, BIG_TREE_DEPTH);
        std::map<std::uint32_t, std::uint64_t> low, high;
        // The byte trees serve only to spell out the leaves in the header, so each byte that
        // occurs simply gets weight 1. Values have at most 16 bits, so the shift leaves a single
        // byte.
        for (const auto& [value, weight] : weights) {
            low[value & 0xFF] = 1;
            high[value >> 8] = 1;
        }
        lowTree = std::make_unique<Tree>(low, SMALL_TREE_DEPTH);
        highTree = std::make_unique<Tree>(high, SMALL_TREE_DEPTH);
        // Escapes: values that never occur, so that no leaf is taken for one.
        for (std::uint32_t candidate = 0xF000; escapes.size() < 3; ++candidate)
            if (!weights.contains(candidate)) escapes.push_back(candidate);
    }

    void WriteHeader(BitWriter& out) const {
        out.Bit(present);
        if (!present) return;
        // The byte trees go first because the leaves of the big tree are written in their codes. A
        // set bit announces each tree and a clear bit closes it.
        for (const Tree* tree : {lowTree.get(), highTree.get()}) {
            out.Bit(true);
            WriteSmall(out, *tree, tree->Root());
            out.Bit(false);
        }
        for (std::uint32_t escape : escapes)
            out.Bits(escape, 16);
        WriteBig(out, big->Root());
        out.Bit(false);
    }
    // The reader's table size: four bytes a node, and room to spare.
    std::uint32_t TableBytes() const {
        // Three leaves make five nodes, so 4 * (5 + 4) = 36 bytes.
        return present ? static_cast<std::uint32_t>(4 * (big->Size() + 4)) : 0;
    }
    void Write(BitWriter& out, std::uint32_t value) const { out.Code(big->CodeOf(value)); }

private:
    // Writes the node before its children, zero branch first: a set bit for an inner node, a clear
    // bit and the plain byte for a leaf. Two leaves take 1 + 9 + 9 = 19 bits.
    static void WriteSmall(BitWriter& out, const Tree& tree, int node) {
        const Tree::Node& n = tree.Nodes()[node];
        if (n.zero < 0) {
            out.Bit(false);
            out.Bits(n.value, 8);
            return;
        }
        out.Bit(true);
        WriteSmall(out, tree, n.zero);
        WriteSmall(out, tree, n.one);
    }
    // Same walk as WriteSmall, but a leaf holds the low byte's code and then the high byte's
    // instead of plain bits.
    void WriteBig(BitWriter& out, int node) const {
        const Tree::Node& n = big->Nodes()[node];
        if (n.zero < 0) {
            out.Bit(false);
            out.Code(lowTree->CodeOf(n.value & 0xFF));
            out.Code(highTree->CodeOf(n.value >> 8));
            return;
        }
        out.Bit(true);
        WriteBig(out, n.zero);
        WriteBig(out, n.one);
    }

    bool present;
    std::unique_ptr<Tree> big, lowTree, highTree;
    std::vector<std::uint32_t> escapes;
};

// The codes of one frame, tree by tree, in the order the reader takes them.
struct Symbol {
    int tree; // 0 masks, 1 colour pairs, 2 pixel pairs, 3 block types
    std::uint32_t value;
};

// Only the fields of the block's own type are filled in; the rest stay zero.
struct Block {
    BlockType type;
    std::uint8_t fill = 0;
    std::uint32_t colours = 0; // MONO: high byte for set bits, low byte for clear ones
    std::uint32_t mask = 0;
    std::array<std::uint32_t, 8> pairs{}; // FULL: per row, pixels 2-3 then 0-1
    // MONO and FULL blocks with different contents can share a run, since their colours follow
    // block by block. A FILL colour sits in the type code itself, so it has to match.
    bool SameRunAs(const Block& other) const {
        return type == other.type && (type != FILL || fill == other.fill);
    }
};

// Tries the cheapest form first. bx and by count blocks, not pixels, and a null before rules out
// SKIP.
Block Classify(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>* before,
               int width, int bx, int by) {
    std::uint8_t p[16];
    bool same = before != nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::size_t at = static_cast<std::size_t>(by * 4 + y) * width + bx * 4 + x;
            p[y * 4 + x] = now[at];
            if (before && (*before)[at] != now[at]) same = false;
        }
    Block block{SKIP};
    if (same) return block;
    std::set<std::uint8_t> colours(p, p + 16);
    if (colours.size() == 1) {
        block.type = FILL;
        block.fill = p[0];
    } else if (colours.size() == 2) {
        block.type = MONO;
        // The set is sorted, so the higher index is always the one whose mask bits are set.
        // Colours 10 and 240 give 0xF00A; bit 0 of the mask is the top left pixel and bit 15 the
        // bottom right.
        const std::uint8_t lo = *colours.begin(), hi = *colours.rbegin();
        block.colours = static_cast<std::uint32_t>(hi) << 8 | lo;
        for (int i = 0; i < 16; ++i)
            if (p[i] == hi) block.mask |= 1u << i;
    } else {
        block.type = FULL;
        for (int y = 0; y < 4; ++y) {
            // The right half of a row precedes the left, and within a pair the right pixel takes
            // the high byte.
            block.pairs[y * 2] = p[y * 4 + 2] | static_cast<std::uint32_t>(p[y * 4 + 3]) << 8;
            block.pairs[y * 2 + 1] = p[y * 4] | static_cast<std::uint32_t>(p[y * 4 + 1]) << 8;
        }
    }
    return block;
}

// Expects both sizes to be multiples of 4, which WriteSmacker has checked. The runs add up to
// exactly the frame's block count, so no end mark is needed.
std::vector<Symbol> FrameSymbols(const std::vector<std::uint8_t>& now,
                                 const std::vector<std::uint8_t>* before, int width, int height) {
    const int across = width / 4, blocks = across * (height / 4);
    std::vector<Block> all;
    all.reserve(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b)
        all.push_back(Classify(now, before, width, b % across, b / across));
    std::vector<Symbol> symbols;
    for (int b = 0; b < blocks;) {
        // A run may go on from the end of one block row into the next.
        int run = 1;
        while (b + run < blocks && all[b + run].SameRunAs(all[b]))
            ++run;
        // The longest run a code can give, then the rest as further runs.
        int index = 63;
        while (RUN_LENGTHS[index] > run)
            --index;
        // The search stops at index 0 at the latest, as a run is at least 1. A run of 80 FILL
        // blocks of colour 10 takes index 58 (59 blocks) and the code 3 + 58 * 4 + 10 * 256 =
        // 2795; the other 21 blocks follow as a second run with index 20.
        const Block& first = all[b];
        symbols.push_back(
            {3, static_cast<std::uint32_t>(first.type) | static_cast<std::uint32_t>(index) << 2 |
                    static_cast<std::uint32_t>(first.type == FILL ? first.fill : 0) << 8});
        // The contents of the whole run follow its type code. Colours come before the mask,
        // because the reader picks the tree by position and would otherwise decode with the wrong
        // one. SKIP and FILL add nothing.
        for (int i = 0; i < RUN_LENGTHS[index]; ++i) {
            const Block& block = all[b + i];
            if (block.type == MONO) {
                symbols.push_back({1, block.colours});
                symbols.push_back({0, block.mask});
            } else if (block.type == FULL) {
                for (std::uint32_t pair : block.pairs)
                    symbols.push_back({2, pair});
            }
        }
        b += RUN_LENGTHS[index];
    }
    return symbols;
}

class ByteWriter {
public:
    // Lowest byte first, whatever the machine's own order: 320 becomes 40 01 00 00 in hex.
    void Long(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void Append(const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace

std::size_t SmackerFrameSample(std::int32_t frameRate, std::size_t frame) {
    // Hundredths of a millisecond a frame, whichever way the file gives the rate.
    const std::uint64_t hundredths = frameRate > 0   ? static_cast<std::uint64_t>(frameRate) * 100
                                     : frameRate < 0 ? static_cast<std::uint64_t>(-frameRate)
                                                     : 10000;
    // Counting from the movie's start and dividing last keeps rounding from piling up. At -6667 a
    // frame lasts 1470.07 samples: frame 1 starts at 1470 and frame 100 at 147007, not 147000. A
    // rate of 0 counts as 100 ms.
    return static_cast<std::size_t>(frame * hundredths * SMACKER_SOUND_RATE / 100000);
}

std::vector<std::uint8_t> WriteSmacker(int width, int height, std::int32_t frameRate,
                                       const std::vector<SmackerFrame>& frames,
                                       const std::vector<std::uint8_t>& sound) {
    if (width <= 0 || height <= 0 || width % 4 || height % 4 || frames.empty())
        FatalError("WriteSmacker: bad movie size");
    const std::size_t area = static_cast<std::size_t>(width) * height;
    // First pass: the symbols are kept for the second, so what is encoded is exactly what was
    // counted and CodeOf finds every value.
    std::vector<std::vector<Symbol>> coded;
    std::map<std::uint32_t, std::uint64_t> weights[4];
    for (std::size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].pixels.size() != area) FatalError("WriteSmacker: bad frame size");
        coded.push_back(
            FrameSymbols(frames[f].pixels, f ? &frames[f - 1].pixels : nullptr, width, height));
        for (const Symbol& s : coded.back())
            ++weights[s.tree][s.value];
    }
    // The index is Symbol::tree, and the header and the table sizes follow the same order.
    const BigTree trees[4] = {BigTree(weights[0]), BigTree(weights[1]), BigTree(weights[2]),
                              BigTree(weights[3])};
    BitWriter header;
    for (const BigTree& tree : trees)
        tree.WriteHeader(header);
    const std::vector<std::uint8_t> treeBlob = header.Padded();

    std::vector<std::vector<std::uint8_t>> bodies;
    std::vector<std::uint8_t> types;
    std::uint32_t largestChunk = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ByteWriter body;
        std::uint8_t type = 0;
        // Testing f first keeps frames[f - 1] in range.
        const bool palette = f == 0 || frames[f].palette != frames[f - 1].palette;
        if (palette) {
            // Length in fours (the length byte included), then every colour as a new entry.
            body.Byte(193);
            // The mask keeps the top two bits clear; a set one would make the reader take the byte
            // for a copy or skip command instead of a colour.
            for (const SmackerColor& c : frames[f].palette) {
                body.Byte(c.red & 0x3F);
                body.Byte(c.green & 0x3F);
                body.Byte(c.blue & 0x3F);
            }
            // 1 + 768 = 769 bytes, so three zeros fill up the announced 193 * 4 = 772.
            for (int pad = 1 + 3 * 256; pad < 193 * 4; ++pad)
                body.Byte(0);
            type |= 1;
        }
        if (!sound.empty()) {
            // Its size counts itself; four samples at least, as readers expect.
            const std::size_t from = SmackerFrameSample(frameRate, f);
            // The next frame's start ends this chunk, so consecutive chunks meet without a gap.
            const std::size_t to = std::max(SmackerFrameSample(frameRate, f + 1), from + 4);
            std::vector<std::uint8_t> chunk(to - from, 128);
            for (std::size_t i = 0; i < to - from && from + i < sound.size(); ++i)
                chunk[i] = sound[from + i];
            body.Long(static_cast<std::uint32_t>(4 + chunk.size()));
            body.Append(chunk);
            // The header wants the sample bytes alone, without the four bytes of the size.
            largestChunk = std::max(largestChunk, static_cast<std::uint32_t>(chunk.size()));
            type |= 2;
        }
        BitWriter video;
        for (const Symbol& s : coded[f])
            trees[s.tree].Write(video, s.value);
        body.Append(video.Padded(4)); // the reader wants some video bytes in every frame
        // A sound chunk can have any length, so the body needs padding of its own: 772 palette +
        // 1474 sound + 400 video bytes = 2646, padded to 2648.
        body.bytes.resize((body.bytes.size() + 3) & ~std::size_t{3},
                          0); // sizes' low bits are flags
        bodies.push_back(std::move(body.bytes));
        types.push_back(type);
    }

    ByteWriter out;
    for (char c : {'S', 'M', 'K', '2'})
        out.Byte(static_cast<std::uint8_t>(c));
    out.Long(static_cast<std::uint32_t>(width));
    out.Long(static_cast<std::uint32_t>(height));
    out.Long(static_cast<std::uint32_t>(frames.size()));
    // The cast keeps the bits of a negative rate: -6667 is stored as 0xFFFFE5F5.
    out.Long(static_cast<std::uint32_t>(frameRate));
    out.Long(0); // flags
    for (int i = 0; i < 7; ++i)
        out.Long(i == 0 ? largestChunk : 0); // largest audio chunks
    out.Long(static_cast<std::uint32_t>(treeBlob.size()));
    for (const BigTree& tree : trees)
        out.Long(tree.TableBytes());
    // Track 0: present, unpacked 8-bit mono, its rate; the others absent.
    out.Long(sound.empty() ? 0 : 0x40000000u | SMACKER_SOUND_RATE);
    for (int i = 1; i < 7; ++i)
        out.Long(0);
    out.Long(0);
    // Bit 0 marks a key frame. Only the first qualifies, as later ones may hold SKIP blocks that
    // need the picture before.
    for (std::size_t f = 0; f < bodies.size(); ++f)
        out.Long(static_cast<std::uint32_t>(bodies[f].size()) | (f == 0 ? 1u : 0u));
    for (std::uint8_t type : types)
        out.Byte(type);
    // The tree data must come before the frames, whose video bits cannot be read without it.
    out.Append(treeBlob);
    for (const auto& body : bodies)
        out.Append(body);
    return out.bytes;
}
