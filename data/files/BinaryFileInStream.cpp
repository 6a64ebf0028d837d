/*
 * Opening a container checks its header and loads the whole payload, still in its stored or LZ
 * form, into memory; later reads turn it into output on demand. Read, inline in the class, serves
 * what the shared ring already holds and otherwise calls ReadBeyondRing, which drains the ring and
 * then copies stored bytes or has Decode refill it. Three counters tie these together: consumed is
 * the place in the payload, decoded the output produced, delivered the output handed to the
 * caller. Container faults note their detail through SetDamage before the fatal call, so the
 * report can say where the file went wrong.
 */
#include "data/files/BinaryFileInStream.h"

#include "data/files/CircularBuffer.h"
#include "data/files/UnopenedFile.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// Open readers; more than one would share the ring.
signed char openCount = 0;

constexpr std::uint32_t CHUNK = 4096;

[[noreturn]] void BadStream() {
    FatalError("Bad BinaryFileStream");
}

[[noreturn]] void FileError(bool endOfFile, bool failed, bool bad) {
    Fatal("File error: ", endOfFile ? "End of file reached.\n" : "",
          failed ? "A possibly recoverable formatting or conversion error.  Please make sure the "
                   "CD is in the drive.\n"
                 : "",
          bad ? "A severe I/O error or unknown state.\n" : "");
}

// The header's size fields sit at odd offsets, 3 and 7, so the bytes are copied out instead of
// being read through a cast pointer. No swapping is needed because BinaryFileStream.h refuses to
// compile on a big-endian machine.
std::uint32_t Little32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// Runs as the member `open` is built, before the constructor body of the reader, so the body
// already finds its own reader counted.
BinaryFileInStream::OpenCount::OpenCount() {
    ++openCount;
}

BinaryFileInStream::OpenCount::~OpenCount() {
    --openCount;
}

BinaryFileInStream::BinaryFileInStream(std::string_view path) {
    // Closes the file on each way out of the constructor, exceptions included. Nothing needs the
    // file afterwards, since the payload is held in memory by then.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
        std::fopen(platform::ResolvePath(path).c_str(), "rb"), std::fclose);
    std::FILE* file = opened.get();
    if (!file) FailToOpenFileStream(platform::NativePath(path), errno);
    // This reader is already in the count, so 1 means it is alone.
    if (openCount > 1) {
        const FileBeingRead noFile({}, {}); // the program's fault, not the open file's
        FatalError("Attempted to open two BinaryFileInStreams.");
    }
    // The callback reads both numbers when it is called, not here, where uncompressedSize is still
    // 0. It holds `this`, which stays valid because the class can be neither copied nor assigned.
    named.emplace(path, [this] {
        return "stopped at payload byte " + std::to_string(delivered) + " of " +
               std::to_string(uncompressedSize);
    });

    std::uint8_t header[HEADER_SIZE];
    const std::size_t got = std::fread(header, 1, HEADER_SIZE, file);
    if (got != HEADER_SIZE) {
        const bool bad = std::ferror(file) != 0;
        SetDamage("the file ends at byte " + std::to_string(got) + ", inside its " +
                  std::to_string(HEADER_SIZE) + "-byte header");
        FileError(std::feof(file) != 0, true, bad);
    }
    // Low byte first: the file bytes 50 BF give 0xBF50.
    magic = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    method = header[2];
    // The sizes are kept signed, so a stored value of 0x80000000 or more turns negative and is
    // refused by the check for positive sizes below.
    payloadSize = static_cast<std::int32_t>(Little32(header + 3));
    uncompressedSize = static_cast<std::int32_t>(Little32(header + 7));
    const auto sizes = [this] {
        return "payload size " + std::to_string(payloadSize) + ", uncompressed size " +
               std::to_string(uncompressedSize);
    };
    // The method is checked before the magic, so a file of another kind is normally reported as
    // having an unknown compression method; the magic message needs a third byte of 0 or 16.
    if (method != STORED && method != LZ) {
        SetDamage("the header's compression method is " + std::to_string(method) +
                  ", neither stored (0) nor LZ (16)");
        FatalError("Unknown compression method passed into CalculateCompressionMethod()");
    }
    if (magic != MAGIC) {
        // The text takes 7 characters with its terminator: "0x", four digits and the zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", magic);
        Refuse(std::string("the header's magic is ") + hex + ", not 0xBF50");
    }
    if (payloadSize <= 0 || uncompressedSize <= 0)
        Refuse("the header's sizes are not positive: " + sizes());
    // A claim the payload cannot back would size the reader's allocations.
    const std::int64_t backed = method == STORED ? std::int64_t{payloadSize}
                                                 : std::int64_t{payloadSize} * MAXIMUM_EXPANSION;
    // With a payload of 100 bytes, a stored file may claim up to 100 and an LZ file up to 100 *
    // 5462 = 546200. The product is formed in 64 bits because a large payload size would overflow
    // 32.
    if (uncompressedSize > backed)
        Refuse("the header's payload cannot hold what it claims: " + sizes());

    CircularBuffer& ring = CircularBuffer::Shared();
    if (!ring.IsEmpty()) {
        const FileBeingRead noFile({}, {}); // the file before this one left the bytes
        FatalError(
            "Circular buffer is being initialized without having read all the bytes off it.");
    }
    // An empty ring may have its two positions anywhere, as long as they are equal. Both go back
    // to 0 so that this file's output starts at the front.
    ring.Reset();

    // The whole payload is read now; a file shorter than its header says is damaged.
    struct stat st;
    if (::fstat(fileno(file), &st) != 0) Refuse("its size cannot be learnt");
    // Must come before the resize, so that a false size cannot cause a huge allocation. A file of
    // 111 bytes backs a payload size of up to 100; extra bytes after the payload are accepted and
    // not read.
    if (st.st_size - HEADER_SIZE < payloadSize)
        Refuse("the header's payload size is " + std::to_string(payloadSize) + ", the file holds " +
               std::to_string(st.st_size - HEADER_SIZE) + " bytes after its header");
    payload.resize(static_cast<std::size_t>(payloadSize));
    const std::size_t read = std::fread(payload.data(), 1, payload.size(), file);
    // The size was checked just above, so a short read here means a read error or a file that
    // shrank in the meantime.
    if (read != payload.size()) {
        const bool bad = std::ferror(file) != 0;
        SetDamage("the payload could be read to its byte " + std::to_string(read) + " of " +
                  std::to_string(payloadSize));
        FileError(std::feof(file) != 0, true, bad);
    }
}

// Called with n greater than the ring's unread count, which keeps n - unread from wrapping. Take
// an LZ read of 10000 with 1000 unread: the ring gives 1000, leaving 9000. If Decode(4096) yields
// 4100 and then 4200, 700 remain; a last Decode(700) that yields 710 leaves 10 bytes in the ring
// for the next read.
void BinaryFileInStream::ReadBeyondRing(void* destination, std::size_t n) {
    CircularBuffer& ring = CircularBuffer::Shared();
    auto* to = static_cast<std::uint8_t*>(destination);
    const std::uint32_t unread = ring.Unread();
    // Checked before anything is copied. For LZ, decoded equals delivered plus the unread bytes,
    // so a request that passes here asks for no more than is still to be decoded.
    if (delivered + static_cast<std::int64_t>(n) > uncompressedSize)
        Refuse("a read of " + std::to_string(n) + " bytes at payload byte " +
               std::to_string(delivered) + " passes its end at " +
               std::to_string(uncompressedSize));
    ring.Read(to, unread);
    to += unread;
    delivered += static_cast<std::int64_t>(n);
    std::size_t remainder = n - unread;
    while (remainder > 0) {
        const std::uint32_t chunk =
            static_cast<std::uint32_t>(remainder < CHUNK ? remainder : CHUNK);
        std::uint32_t produced;
        if (method == STORED) {
            // Stored bytes need no window: they go straight to the caller.
            if (payload.size() - consumed < chunk)
                Refuse("the stored payload ends at byte " + std::to_string(payload.size()));
            std::memcpy(to, payload.data() + consumed, chunk);
            consumed += chunk;
            decoded += chunk;
            to += chunk;
            remainder -= chunk;
            continue;
        } else if (method == LZ) {
            // The ring is empty at each call: it was drained above, and a pass that leaves bytes
            // in it also brings remainder to 0 and ends the loop. Decode therefore adds at most
            // 4095 + 16386 = 20481 bytes, which fits the 32768-byte ring without overwriting
            // unread data. A larger CHUNK or longest match must keep that sum below the ring's
            // size.
            produced = Decode(chunk);
        } else {
            FatalError("Bad compression method sent to be decompressed");
        }
        const std::uint32_t take =
            static_cast<std::uint32_t>(remainder < produced ? remainder : produced);
        ring.Read(to, take);
        to += take;
        remainder -= take;
    }
}

// Works on local copies of the payload place and the output total and stores them back once the
// chunk is done. Each token is checked in full against the payload's end and the uncompressed size
// before it touches the ring, because the ring's append functions check nothing.
std::uint32_t BinaryFileInStream::Decode(std::uint32_t chunk) {
    CircularBuffer& ring = CircularBuffer::Shared();
    const std::uint8_t* in = payload.data() + consumed;
    const std::uint8_t* const end = payload.data() + payload.size();
    std::int64_t total = decoded;
    const std::int64_t limit = uncompressedSize;
    std::uint32_t produced = 0;
    // Where a bad token starts, in the compressed payload.
    const auto at = [&] { return std::to_string(in - payload.data()); };
    while (produced < chunk) {
        if (in == end)
            Refuse("the LZ payload ends at its byte " + at() + " with " + std::to_string(total) +
                   " of " + std::to_string(limit) + " bytes decoded");
        const std::uint8_t c = *in;
        if (c < 0x80) {
            const std::uint32_t n = c + 1u;
            // The control byte is among the bytes left, hence <= and not <. A control byte of 0x04
            // announces 5 literals, so 6 bytes must be left.
            if (static_cast<std::size_t>(end - in) <= n)
                Refuse("the literal run at LZ byte " + at() + " passes the payload's end");
            if (total + n > limit)
                Refuse("the literal run at LZ byte " + at() + " passes the uncompressed size " +
                       std::to_string(limit));
            ring.AppendLiteral(in + 1, n);
            in += n + 1;
            total += n;
            produced += n;
        } else {
            if (end - in < 3) Refuse("the match at LZ byte " + at() + " is cut short");
            // The middle byte is shared: its upper seven bits end the length and its lowest bit
            // starts the distance. The bytes 80 05 02 give length (0 << 7 | 2) + 3 = 5 and
            // distance (1 << 8 | 2) + 1 = 259.
            const std::uint32_t length = ((c & 0x7Fu) << 7 | in[1] >> 1) + 3;
            const std::uint32_t distance = ((in[1] & 1u) << 8 | in[2]) + 1;
            // Compared with this file's own output, not with the ring's contents, so a match
            // cannot copy bytes left there by an earlier file.
            if (distance > total)
                Refuse("the match at LZ byte " + at() + " reaches " + std::to_string(distance) +
                       " bytes back from decoded byte " + std::to_string(total));
            if (total + length > limit)
                Refuse("the match at LZ byte " + at() + " passes the uncompressed size " +
                       std::to_string(limit));
            ring.AppendMatch(distance, length);
            in += 3;
            total += length;
            produced += length;
        }
    }
    consumed = static_cast<std::size_t>(in - payload.data());
    decoded = total;
    return produced;
}

std::uint32_t BinaryFileInStream::ReadCount(std::size_t bytesEach) {
    const std::uint32_t count = ReadUInt32();
    // The product is formed in 64 bits, so a huge count cannot wrap to a small one. Remaining() no
    // longer includes the count's own 4 bytes: a count of 100 items of 12 bytes needs 1200 more,
    // and is fatal with 1000 left. The message steps back by 4 to name where the count itself
    // began.
    if (static_cast<std::int64_t>(count) * static_cast<std::int64_t>(bytesEach) > Remaining()) {
        SetDamage("the count " + std::to_string(count) + " at payload byte " +
                  std::to_string(delivered - 4) + " is of " + std::to_string(bytesEach) +
                  "-byte items, and " + std::to_string(Remaining()) + " bytes are left");
        Fatal("Impossible count in game data file: ", count);
    }
    return count;
}

void BinaryFileInStream::ExpectEnd(std::string_view path) const {
    // Remaining() covers bytes waiting in the ring as well as those not decoded yet. It cannot be
    // negative, because a read past the uncompressed size is fatal.
    if (Remaining() != 0) {
        SetDamage(std::to_string(Remaining()) +
                  " bytes are left after its reader's end at payload byte " +
                  std::to_string(delivered));
        Fatal("Game data file ", path, " holds ", Remaining(), " bytes after its end");
    }
}

void BinaryFileInStream::SetDamage(std::string found) const {
    // Before the constructor has set `named` there is no report to add to, and the text is
    // dropped.
    if (named) named->SetDamage(std::move(found));
}

// Records the detail first, because BadStream does not return and its own message says nothing
// about the cause.
void BinaryFileInStream::Refuse(std::string found) const {
    SetDamage(std::move(found));
    BadStream();
}
