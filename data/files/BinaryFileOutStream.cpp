/*
 * Write gathers the payload in memory, and WriteHeader compresses it in one go and sends header
 * and payload to disk in a single call. The destructor calls WriteHeader unless that was already
 * done, so an explicit call belongs after the last Write: the destructor will not save bytes added
 * later. Sizes and method are settled only in WriteHeader, since they depend on the compressed
 * result.
 */
#include "data/files/BinaryFileOutStream.h"

#include "data/files/Compression.h"
#include "data/files/UnopenedFile.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t INITIAL_RESERVE = 102400;

// The file will be replaced at the close; it must be creatable now.
bool CanCreate(const std::string& path) {
    // An existing file's own permissions are not looked at; what counts is that its directory can
    // be written and searched. The slash stays in the directory name, so "/a.dat" gives "/" and
    // not an empty string, while a bare "a.dat" gives ".".
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace

BinaryFileOutStream::BinaryFileOutStream(std::string_view path_, int method_)
    : path(platform::ResolvePath(path_)) {
    if (!CanCreate(path)) FailToOpenFileStream(path, errno);
    magic = MAGIC;
    method = method_;
    bytes.reserve(INITIAL_RESERVE);
}

BinaryFileOutStream::~BinaryFileOutStream() {
    if (!written) WriteHeader();
}

void BinaryFileOutStream::Write(const void* source, std::size_t n) {
    if (bytes.size() + n > bytes.capacity()) {
        // Grows by a quarter plus one, as the game's arrays do.
        std::size_t capacity = bytes.capacity();
        // From the initial 102400 the next capacity is 102400 + 25600 + 1 = 128001. The added one
        // lets even a capacity below 4 grow, and the test before each step keeps the result within
        // 32 bits.
        while (capacity < bytes.size() + n) {
            if (capacity > std::numeric_limits<std::uint32_t>::max() - capacity / 4 - 1)
                FatalError("Array is too long");
            capacity += capacity / 4 + 1;
        }
        bytes.reserve(capacity);
    }
    const auto* p = static_cast<const std::uint8_t*>(source);
    bytes.insert(bytes.end(), p, p + n);
    uncompressedSize = static_cast<std::int32_t>(bytes.size());
}

void BinaryFileOutStream::WriteHeader() {
    // Set before the work, so that if a fatal call leaves by an exception, the destructor does not
    // start a second attempt.
    written = true;
    std::vector<std::uint8_t> out;
    out.reserve(HEADER_SIZE + 2 * bytes.size());
    std::vector<std::uint8_t> packed;
    // `used` is 0 or 16 even when the method asked for is 256. The header must carry `used`,
    // because 256 does not fit its one byte.
    const int used = Compress(bytes.data(), bytes.size(), packed, method);
    payloadSize = static_cast<std::int32_t>(packed.size());
    // A stream closed without a single byte written ends here, as its sizes are still 0.
    if (magic != MAGIC || uncompressedSize == 0 || payloadSize == 0)
        FatalError("Premature call to WriteHeader for BinaryFileStream");
    // Low byte first, as the reader expects: a size of 100000, or 0x000186A0, is stored as A0 86
    // 01 00.
    const std::uint8_t header[HEADER_SIZE] = {
        static_cast<std::uint8_t>(magic),
        static_cast<std::uint8_t>(magic >> 8),
        static_cast<std::uint8_t>(used),
        static_cast<std::uint8_t>(payloadSize),
        static_cast<std::uint8_t>(payloadSize >> 8),
        static_cast<std::uint8_t>(payloadSize >> 16),
        static_cast<std::uint8_t>(payloadSize >> 24),
        static_cast<std::uint8_t>(uncompressedSize),
        static_cast<std::uint8_t>(uncompressedSize >> 8),
        static_cast<std::uint8_t>(uncompressedSize >> 16),
        static_cast<std::uint8_t>(uncompressedSize >> 24),
    };
    out.assign(header, header + HEADER_SIZE);
    out.insert(out.end(), packed.begin(), packed.end());
    if (!platform::WriteFileAtomic(path, out.data(), out.size()))
        Fatal("File error: ",
              "A possibly recoverable formatting or conversion error.  Please make sure the CD is "
              "in the drive.\n",
              "A severe I/O error or unknown state.\n");
    // From here Method() tells what the file really holds.
    method = used;
}
