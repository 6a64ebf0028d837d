/*
 * Converts text between Windows-1252 and UTF-8 and decides which of the two a file name is in.
 * Both directions share one table for bytes 0x80 to 0x9F; elsewhere a byte's value is its code
 * point. File names are tested first and converted only if they pass as UTF-8.
 */
#include "platform/surfaces/Windows1252.h"

#include <cstdint>

namespace platform {
namespace {

// 0x80 to 0x9F, where the code page differs from Latin-1.
constexpr std::uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // Read as unsigned, since a plain char may be negative from 0x80 up and would miss the range
    // tests.
    for (unsigned char c : text) {
        std::uint32_t code = c;
        if (c >= 0x80 && c < 0xA0) code = HIGH_CONTROLS[c - 0x80];
        // The table's values stay below 0x10000, so three bytes suffice: 0xE9 becomes C3 A9, and
        // 0x80 maps to 0x20AC and becomes E2 82 AC.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits give the sequence length; 0 marks a byte that cannot start one.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool good = length > 0 && i + length <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // A broken sequence advances by one byte, so the text after it is still read: E9 41 gives
        // '?' and then 'A'. A whole character without a counterpart gives a single '?'.
        i += good ? length : 1;
        char byte = '?';
        if (good && code < 0x80) {
            byte = static_cast<char>(code);
        } else if (good && code >= 0xA0 && code <= 0xFF) {
            byte = static_cast<char>(code);
        } else if (good) {
            // Searches the table backwards: C5 93 decodes to 0x0153, found at index 28, and gives
            // byte 0x9C.
            for (int k = 0; k < 32; ++k)
                if (HIGH_CONTROLS[k] == code) byte = static_cast<char>(0x80 + k);
        }
        out += byte;
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Leads 0xC0 and 0xC1 could only encode ASCII in two bytes, and those from 0xF5 up lie
        // beyond Unicode's range, so both are refused.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string FileNameToWindows1252(std::string_view name) {
    // Plain ASCII passes the test and comes out of the conversion unchanged.
    return IsUtf8(name) ? Utf8ToWindows1252(name) : std::string(name);
}

} // namespace platform
