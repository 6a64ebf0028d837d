// Decoding and encoding a few megabytes of mixed data through the container, with zlib's
// inflate on the same data as the yardstick. Run by hand in a Release build.
#include "bench/BenchMain.h"
#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/Compression.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Roughly what the game's files hold: vertex floats, 16-bit pixels with flat areas, text-like
// control data, and some noise.
const Bytes& Mixed() {
    // Built once, on the first call, and shared from then on. The fixed seed gives the same bytes
    // on each run, so timings and ratios can be compared between runs.
    static const Bytes data = [] {
        Bytes b;
        std::mt19937 rng(1995);
        std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
        // One round adds about 66 KB, so some 64 rounds are needed; the last overshoots and the
        // resize below trims it to exactly 4194304 bytes.
        while (b.size() < 4u << 20) {
            for (int i = 0; i < 3000; ++i) { // vertices: slowly varying floats
                // Rounding to eighths clears the low mantissa bits, which gives a packer repeated
                // bytes to find: 12.34 becomes 99 / 8 = 12.375.
                const float v = std::round(coord(rng) * 8.0f) / 8.0f;
                const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
                b.insert(b.end(), p, p + 4);
            }
            std::uint16_t pixel = 0;
            for (int i = 0; i < 20000; ++i) { // an image: runs of colour
                // A new colour comes once in 12 pixels on average, so a run is about 24 bytes
                // long.
                if (rng() % 12 == 0) pixel = static_cast<std::uint16_t>(rng());
                b.push_back(static_cast<std::uint8_t>(pixel));
                b.push_back(static_cast<std::uint8_t>(pixel >> 8));
            }
            for (int i = 0; i < 300; ++i) { // control text
                const std::string line = "Position ( " + std::to_string(rng() % 200) + " , 0 , " +
                                         std::to_string(rng() % 90) + " ) NORTHEAST\n";
                b.insert(b.end(), line.begin(), line.end());
            }
            for (int i = 0; i < 4000; ++i)
                b.push_back(static_cast<std::uint8_t>(rng()));
        }
        b.resize(4u << 20);
        return b;
    }();
    return data;
}

// Written on the first call only. The stream is destroyed as the lambda ends, before a caller gets
// the path to read from. The process id keeps simultaneous runs off each other's file.
std::string PackedFile() {
    static const std::string path = [] {
        std::string p = "/tmp/tvek-bench-" + std::to_string(::getpid()) + ".bin";
        BinaryFileOutStream out(p, 256);
        out.Write(Mixed().data(), Mixed().size());
        return p;
    }();
    return path;
}

void BM_ContainerDecode(benchmark::State& state) {
    const std::string path = PackedFile();
    Bytes out(Mixed().size());
    const std::size_t piece = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        // Opened inside the timed loop, so each pass decodes from the start of the file and its
        // time includes the opening.
        BinaryFileInStream in(path);
        // A piece of 4 makes 1048576 reads a pass, one of 1 << 20 makes four. The piece must not
        // be 0, or the loop would never end.
        for (std::size_t at = 0; at < out.size(); at += piece)
            in.Read(out.data() + at, std::min(piece, out.size() - at));
        benchmark::DoNotOptimize(out.data());
    }
    // Compared outside the timed loop, so it costs the result nothing; it sees the last pass's
    // bytes.
    if (out != Mixed()) state.SkipWithError("decoded bytes differ");
    // Counts unpacked bytes, as the zlib case does, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_ContainerDecode)->Arg(4)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& data = Mixed();
    // An upper bound for the buffer; compress2 replaces it with the real length, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(data.size());
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    Bytes out(data.size());
    for (auto _ : state) {
        // Set afresh each pass: uncompress takes it as the room available and overwrites it with
        // the length produced.
        uLongf outSize = out.size();
        uncompress(out.data(), &outSize, packed.data(), packed.size());
        benchmark::DoNotOptimize(out.data());
    }
    // Packed over plain size, so smaller is better: 0.5 means halved.
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
    const Bytes& data = Mixed();
    Bytes packed;
    for (auto _ : state) {
        // Emptied each pass so that the ratio below describes a single encoding.
        packed.clear();
        WriteLZ(data.data(), data.size(), packed);
        benchmark::DoNotOptimize(packed.data());
    }
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

} // namespace

Bench ThisBench() {
    return {};
}
