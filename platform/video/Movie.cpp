/*
 * Plays a Smacker movie out of memory: it checks the header by hand, then lets FFmpeg read the
 * bytes through the two memory callbacks. Movie::Open runs two decoders over the same bytes, a
 * short-lived one that drains the sound track and one that is kept for the pictures. DecodeFrame
 * pulls the next picture, copies it, derives both palettes and lists the changed rectangles, which
 * NextDirtyRect then hands out. The decoder moves on with each DecodeFrame while the frame number
 * moves only in GoToNextFrame, so callers must pair the two. Start has to come before FrameDue is
 * asked.
 */
#include "platform/video/Movie.h"

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace platform {
namespace {

constexpr std::size_t HEADER_BYTES = 104;
// Must divide MOVIE_HEIGHT, as 240 / 16 = 15 bands does: FindDirtyRects reads whole bands and does
// not check for a short last one.
constexpr int BAND_ROWS = 16;
constexpr int IO_BUFFER = 4096;

// Little-endian, whatever the machine. There is no bounds check, so the caller must know that at +
// 3 lies inside the bytes.
std::uint32_t Long(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// What the header promises, checked against the file: the size and rate, and every frame
// inside the file, so that a cut file is refused before it plays. Empty when it holds, else what
// is wrong.
std::string ReadHeader(const std::vector<std::uint8_t>& bytes, int& frames, double& frameMs) {
    const auto number = [](std::uint64_t n) { return std::to_string(n); };
    if (bytes.size() < HEADER_BYTES)
        return "the file ends at byte " + number(bytes.size()) + ", inside its " +
               number(HEADER_BYTES) + "-byte header";
    if (std::memcmp(bytes.data(), "SMK2", 4) != 0 && std::memcmp(bytes.data(), "SMK4", 4) != 0)
        return "its signature is not SMK2 or SMK4";
    if (Long(bytes, 4) != MOVIE_WIDTH || Long(bytes, 8) != MOVIE_HEIGHT)
        return "its frames are " + number(Long(bytes, 4)) + " x " + number(Long(bytes, 8)) +
               ", not " + number(MOVIE_WIDTH) + " x " + number(MOVIE_HEIGHT);
    // Held in 64 bits, so that adding the ring frame cannot wrap and the byte totals below cannot
    // overflow; the million limit also makes the cast to int exact.
    std::uint64_t count = Long(bytes, 12);
    if (Long(bytes, 20) & 1) ++count; // a ring frame follows the last
    if (count == 0 || count > 1000000) return "its header counts " + number(count) + " frames";
    const auto rate = static_cast<std::int32_t>(Long(bytes, 16));
    // A positive rate is in milliseconds, a negative one in hundredths of a millisecond, and zero
    // means 100 ms: -6667 gives 66.67 ms. Converting to double before negating keeps the lowest
    // 32-bit value from overflowing.
    frameMs = rate > 0 ? rate : rate < 0 ? -static_cast<double>(rate) / 100.0 : 100.0;
    const std::uint64_t tree = Long(bytes, 52);
    // Five bytes a frame: a table of four-byte sizes, then a table of one byte each. The trees
    // follow.
    std::uint64_t end = HEADER_BYTES + count * 5 + tree;
    const std::string holds = ", the file holds " + number(bytes.size());
    // Has to come before the loop, which reads the size table through the unchecked Long.
    if (end > bytes.size()) return "its frame table and trees end at byte " + number(end) + holds;
    // The low two bits of a size are flags, not length: 0x1235 stands for 0x1234 bytes.
    for (std::uint64_t i = 0; i < count; ++i)
        end += Long(bytes, HEADER_BYTES + i * 4) & ~3u;
    if (end > bytes.size()) return "its frames end at byte " + number(end) + holds;
    frames = static_cast<int>(count);
    return "";
}

// The movie's bytes and the read position that ReadMemory and SeekMemory share.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

int ReadMemory(void* opaque, std::uint8_t* buffer, int size) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    // The min keeps the unsigned subtraction from wrapping should the position lie past the end.
    const std::size_t left = file.bytes.size() - std::min(file.at, file.bytes.size());
    // FFmpeg expects the end of the data as this code, not as a read of zero bytes.
    if (left == 0) return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(size));
    std::memcpy(buffer, file.bytes.data() + file.at, n);
    file.at += n;
    return static_cast<int>(n);
}

std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.bytes.size());
    // With this flag FFmpeg is asking for the length, so the position must not move.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(file.at);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    const std::int64_t to = base + offset;
    // A refused seek leaves the position alone. Seeking exactly to the end is allowed; the next
    // read then reports the end.
    if (to < 0 || to > size) return -1;
    file.at = static_cast<std::size_t>(to);
    return to;
}

} // namespace

// Owns the bytes and the FFmpeg objects reading them. `file.bytes` must be filled before Open, and
// the object must stay at its address afterwards, because `io` holds a pointer to `file`.
struct Movie::Decoder {
    MemoryFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int soundStream = -1;
    AVCodecContext* soundCodec = nullptr;

    // Also cleans up after an Open that failed halfway, since the FFmpeg free calls accept null.
    // The format goes before `io`, which it reads through. The buffer is freed through io->buffer
    // because FFmpeg may have replaced the one allocated in Open, and avio_context_free leaves it
    // alone.
    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&soundCodec);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    bool Open() {
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER));
        if (!buffer) return false;
        io = avio_alloc_context(buffer, IO_BUFFER, 0, &file, ReadMemory, nullptr, SeekMemory);
        if (!io) {
            // Until the context exists nothing else owns the buffer; after that the destructor
            // frees it.
            av_free(buffer);
            return false;
        }
        format = avformat_alloc_context();
        if (!format) return false;
        // Must be set before avformat_open_input, which then reads from memory and needs no file
        // name.
        format->pb = io;
        // Only the Smacker demuxer: a damaged file is never taken for another format.
        const AVInputFormat* smk = av_find_input_format("smk");
        if (!smk || avformat_open_input(&format, nullptr, smk, nullptr) < 0) return false;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* p = format->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id == AV_CODEC_ID_SMACKVIDEO &&
                stream < 0)
                stream = static_cast<int>(i);
            // A missing sound track is no failure: soundStream stays -1 and Sound returns an empty
            // track.
            if (p->codec_type == AVMEDIA_TYPE_AUDIO && soundStream < 0)
                soundStream = static_cast<int>(i);
        }
        if (stream < 0) return false;
        const AVCodec* smackvid = avcodec_find_decoder(AV_CODEC_ID_SMACKVIDEO);
        if (!smackvid) return false;
        codec = avcodec_alloc_context3(smackvid);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            avcodec_open2(codec, smackvid, nullptr) < 0)
            return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet && frame;
    }

    // The next video frame, in `frame`; false at the end or on a damaged frame.
    bool Next() {
        // One picture may take several packets: those of other streams are dropped, and the
        // decoder may ask for more input before it gives a frame.
        for (;;) {
            if (av_read_frame(format, packet) < 0) return false;
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            const int sent = avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            if (sent < 0) return false;
            const int got = avcodec_receive_frame(codec, frame);
            if (got == AVERROR(EAGAIN)) continue;
            return got >= 0;
        }
    }

    // The whole first sound track, read on a decoder of its own before the pictures start.
    std::vector<std::uint8_t> Sound() {
        std::vector<std::uint8_t> out;
        if (soundStream < 0) return out;
        const AVCodecParameters* p = format->streams[soundStream]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(p->codec_id);
        // A rate outside these bounds leaves the movie silent instead of failing it.
        if (!decoder || p->sample_rate < 1000 || p->sample_rate > 192000) return out;
        soundCodec = avcodec_alloc_context3(decoder);
        if (!soundCodec || avcodec_parameters_to_context(soundCodec, p) < 0 ||
            avcodec_open2(soundCodec, decoder, nullptr) < 0)
            return out;
        // Both counters run on across packets, so the stepping does not restart at a block's edge.
        // At 44100 Hz the stride is 2 and samples 0, 2, 4 are kept.
        double step = 0.0; // where the next 22050 Hz sample falls, in the track's samples
        const double stride = static_cast<double>(p->sample_rate) / MOVIE_SOUND_RATE;
        std::int64_t read = 0; // the track's samples so far
        while (out.size() < MOVIE_SOUND_LIMIT && av_read_frame(format, packet) >= 0) {
            const bool ours = packet->stream_index == soundStream;
            const int sent = ours ? avcodec_send_packet(soundCodec, packet) : 0;
            av_packet_unref(packet);
            // What was decoded before the damage is kept and returned.
            if (sent < 0) break;
            while (ours && avcodec_receive_frame(soundCodec, frame) >= 0) {
                const int channels = frame->ch_layout.nb_channels;
                const auto kind = static_cast<AVSampleFormat>(frame->format);
                const bool u8 = kind == AV_SAMPLE_FMT_U8 || kind == AV_SAMPLE_FMT_U8P;
                const bool s16 = kind == AV_SAMPLE_FMT_S16 || kind == AV_SAMPLE_FMT_S16P;
                const bool planar = av_sample_fmt_is_planar(kind) != 0;
                if ((!u8 && !s16) || channels < 1 || channels > 8) {
                    av_frame_unref(frame);
                    return out;
                }
                for (int i = 0; i < frame->nb_samples; ++i, ++read) {
                    if (static_cast<double>(read) < step) continue;
                    step += stride;
                    int sum = 0;
                    for (int c = 0; c < channels; ++c) {
                        // Planar sound has one plane per channel, indexed by sample; interleaved
                        // sound has all channels in plane 0.
                        const int at = planar ? i : i * channels + c;
                        const std::uint8_t* data = frame->extended_data[planar ? c : 0];
                        // Both formats are brought to -128..127 before mixing. Stereo bytes 200
                        // and 100 become 72 and -28, average 22, and are stored as 150.
                        sum += u8 ? data[at] - 128
                                  : reinterpret_cast<const std::int16_t*>(data)[at] / 256;
                    }
                    out.push_back(
                        static_cast<std::uint8_t>(std::clamp(sum / channels, -128, 127) + 128));
                    if (out.size() >= MOVIE_SOUND_LIMIT) break;
                }
                av_frame_unref(frame);
            }
        }
        return out;
    }
};

std::unique_ptr<Movie> Movie::Open(std::vector<std::uint8_t> bytes, std::string* why) {
    // The log level belongs to the whole process, so it is set once, on the first call.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    int frames = 0;
    double frameMs = 0.0;
    std::string fault = ReadHeader(bytes, frames, frameMs);
    if (fault.empty()) {
        std::vector<std::uint8_t> sound;
        {
            // Reading the sound runs the demuxer through the file, so it works on a copy of the
            // bytes, released at the end of this block. If it fails, the movie opens without
            // sound.
            Decoder soundOnly;
            soundOnly.file.bytes = bytes;
            if (soundOnly.Open()) sound = soundOnly.Sound();
        }
        auto decoder = std::make_unique<Decoder>();
        decoder->file.bytes = std::move(bytes);
        if (decoder->Open()) {
            // The constructor is private, which rules out make_unique here.
            auto movie = std::unique_ptr<Movie>(new Movie(std::move(decoder), frames, frameMs));
            movie->sound = std::move(sound);
            return movie;
        }
        fault = "the Smacker decoder cannot open it";
    }
    if (why) *why = std::move(fault);
    return nullptr;
}

// Null covers both an unreadable file and one that is not a playable movie; the reason is not
// passed on.
std::unique_ptr<Movie> Movie::OpenFile(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    return Open(std::move(bytes));
}

// `previous` takes its size from `pixels`, which works because `pixels` is declared first in the
// class.
Movie::Movie(std::unique_ptr<Decoder> decoder_, int frames, double frameMs_)
    : decoder(std::move(decoder_)), frameCount(frames), frameMs(frameMs_),
      pixels(static_cast<std::size_t>(MOVIE_WIDTH) * MOVIE_HEIGHT), previous(pixels.size()) {}

// Defined here, where Decoder is complete, as the unique_ptr needs to delete it.
Movie::~Movie() = default;

// Sets only the time origin; the current frame number stays as it is.
void Movie::Start() {
    started = Milliseconds();
}

bool Movie::FrameDue() const {
    // Measured from the start each time, so fractions of a millisecond do not add up: at 66.67 ms,
    // frame 3 is due after 200.01 ms. Frame 0 is due at once.
    return static_cast<double>(Milliseconds() - started) >= current * frameMs;
}

bool Movie::DecodeFrame() {
    // False also means the movie has ended; compare CurrentFrame with FrameCount to tell that from
    // damage.
    if (current >= frameCount || !decoder->Next()) return false;
    AVFrame* frame = decoder->frame;
    const bool good = frame->format == AV_PIX_FMT_PAL8 && frame->width == MOVIE_WIDTH &&
                      frame->height == MOVIE_HEIGHT && frame->data[0] && frame->data[1];
    if (good) {
        // The last picture becomes `previous` and the older buffer is overwritten, so this must
        // precede CopyRows. A pointer from Pixels() refers to the other buffer after the next good
        // frame.
        previous.swap(pixels);
        CopyRows(frame->data[0], frame->linesize[0]);
        std::array<std::uint32_t, 256> colours;
        std::memcpy(colours.data(), frame->data[1], sizeof colours);
        // Drops the alpha byte, leaving 0x00RRGGBB for the comparison and for Palette8.
        for (auto& colour : colours)
            colour &= 0xFFFFFF;
        // Compared before palette8 is overwritten on the next line.
        paletteChanged = !decodedOnce || colours != palette8;
        palette8 = colours;
        for (int i = 0; i < 256; ++i) {
            // Back to the file's 6 bits: the decoder widened them as round(v * 255 / 63).
            const auto six = [](std::uint32_t v) {
                // For example 32 was widened to 130, and (130 * 63 + 127) / 255 gives 32 again.
                return static_cast<std::uint8_t>((v * 63 + 127) / 255);
            };
            palette[i] = {six(colours[i] >> 16 & 0xFF), six(colours[i] >> 8 & 0xFF),
                          six(colours[i] & 0xFF)};
        }
        FindDirtyRects(!decodedOnce || paletteChanged);
        decodedOnce = true;
    }
    av_frame_unref(frame);
    return good;
}

void Movie::CopyRows(const std::uint8_t* source, int pitch) {
    // FFmpeg's rows may be padded, while ours are packed: with a pitch of 384, row 2 is read at
    // 768 and stored at 640.
    for (int y = 0; y < MOVIE_HEIGHT; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * MOVIE_WIDTH,
                    source + static_cast<std::ptrdiff_t>(y) * pitch, MOVIE_WIDTH);
}

// The destination needs room for 240 rows, and a pitch under 320 would make them overlap.
void Movie::CopyFrame(std::uint8_t* destination, int pitch) const {
    for (int y = 0; y < MOVIE_HEIGHT; ++y)
        std::memcpy(destination + static_cast<std::ptrdiff_t>(y) * pitch,
                    pixels.data() + static_cast<std::size_t>(y) * MOVIE_WIDTH, MOVIE_WIDTH);
}

void Movie::FindDirtyRects(bool whole) {
    dirty.clear();
    // Rectangles of the earlier frame that were not fetched are dropped.
    nextDirty = 0;
    if (whole) {
        dirty.push_back({0, 0, MOVIE_WIDTH, MOVIE_HEIGHT});
        return;
    }
    for (int top = 0; top < MOVIE_HEIGHT; top += BAND_ROWS) {
        // An empty span to begin with; left stays above right unless some row in the band changed.
        int left = MOVIE_WIDTH, right = 0;
        for (int y = top; y < top + BAND_ROWS; ++y) {
            const std::uint8_t* now = pixels.data() + static_cast<std::size_t>(y) * MOVIE_WIDTH;
            const std::uint8_t* before =
                previous.data() + static_cast<std::size_t>(y) * MOVIE_WIDTH;
            if (std::memcmp(now, before, MOVIE_WIDTH) == 0) continue;
            int first = 0, end = MOVIE_WIDTH;
            // Neither scan needs a bounds check, because memcmp has just shown that the rows
            // differ somewhere.
            while (now[first] == before[first])
                ++first;
            while (now[end - 1] == before[end - 1])
                --end;
            left = std::min(left, first);
            right = std::max(right, end);
        }
        // Widened outward to multiples of 4: changes from column 5 to 10 give left 5 and right 11,
        // stored as 4 and 12, the right edge being exclusive.
        if (left < right)
            dirty.push_back(
                {left & ~3, top, std::min(MOVIE_WIDTH, (right + 3) & ~3), top + BAND_ROWS});
    }
}

// Each rectangle is handed out once, and `rect` is left untouched when none remain.
bool Movie::NextDirtyRect(PixelRect& rect) {
    if (nextDirty >= dirty.size()) return false;
    rect = dirty[nextDirty++];
    return true;
}

} // namespace platform
