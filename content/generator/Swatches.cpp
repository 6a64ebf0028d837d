/*
 * Draws a contact sheet of the declared .mbm textures into one 5-6-5 image. PaintSwatches goes
 * through the declared sources, builds each wanted one from its recipe in memory, and has Decode
 * turn the resulting bitmap bytes into palette and pixels. The decoded pictures sit in one list,
 * while a table of rows groups their indexes by folder. Only when all are gathered is the sheet's
 * size known, so a second pass scales and labels them.
 */
#include "content/generator/Swatches.h"

#include "content/generator/ContentTree.h"
#include "content/generator/Sources.h"
#include "content/pictures/Picture.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Two copies fill the cell along each axis, so one copy is drawn 48 pixels wide and high whatever
// the texture's size.
constexpr int CELL = 96;  // the picture, shown two by two
constexpr int LABEL = 14; // the name beneath
constexpr int COLUMNS = 10;

// The detour through unsigned char matters because std::tolower is undefined for negative values
// other than EOF, which a plain char above 127 may be.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keeps the top 5, 6 and 5 bits of the channels; 255, 255, 255 gives 31, 63, 31, which is 0xFFFF.
std::uint16_t Pixel565(const platform::PaletteColor& c) {
    return static_cast<std::uint16_t>(((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3));
}

// The first picture of a bitmap file as the stand-ins write it (BitmapFile): width, height, the
// palette and the rows bottom up.
struct Decoded {
    int width = 0, height = 0;
    std::array<platform::PaletteColor, 256> palette{};
    std::vector<std::uint8_t> pixels; // top row first
};

// Reads at fixed offsets without checking lengths, so the bytes must be a complete 8-bit
// uncompressed bitmap with a 40-byte info header, 256 palette entries and a positive height.
Decoded Decode(const std::vector<std::uint8_t>& bmp) {
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bmp[at]) | static_cast<std::uint32_t>(bmp[at + 1]) << 8 |
               static_cast<std::uint32_t>(bmp[at + 2]) << 16 |
               static_cast<std::uint32_t>(bmp[at + 3]) << 24;
    };
    Decoded d;
    d.width = static_cast<int>(u32(18));
    d.height = static_cast<int>(u32(22));
    // The palette follows the 14 and 40 byte headers, hence 54. Entries are stored blue, green,
    // red, spare, so they are swapped here.
    for (std::size_t i = 0; i < 256; ++i)
        d.palette[i] = {bmp[54 + 4 * i + 2], bmp[54 + 4 * i + 1], bmp[54 + 4 * i], 0};
    // Bitmap rows are padded to a multiple of four bytes: a width of 30 takes (30 + 3) / 4 * 4 =
    // 32.
    const std::size_t row = (static_cast<std::size_t>(d.width) + 3) / 4 * 4;
    for (int y = 0; y < d.height; ++y) {
        // The file's last row is the top one: with a height of 64, y = 0 reads stored row 63. The
        // padding is left behind because only the width is copied.
        const std::size_t at = u32(10) + row * static_cast<std::size_t>(d.height - 1 - y);
        d.pixels.insert(d.pixels.end(), bmp.begin() + static_cast<std::ptrdiff_t>(at),
                        bmp.begin() + static_cast<std::ptrdiff_t>(at) + d.width);
    }
    return d;
}

} // namespace

SwatchSheet PaintSwatches(const RecipeBook& book, const std::vector<std::string>& folders,
                          std::uint64_t seed) {
    const ContentWords words(ContentWords::BesideRecipes(book.Folder())); // textures say nothing
    // Each folder's textures on rows of their own.
    std::vector<std::pair<std::string, Decoded>> shown;
    // Maps a folder to its index in rows; each entry of rows holds indexes into shown.
    std::map<std::string, int> rowOf;
    std::vector<std::vector<int>> rows;
    for (const DeclaredSource& source : DeclaredSources()) {
        if (source.extension != ".mbm") continue;
        const std::string relative = Lower(source.relative);
        // Lowering keeps the length, so this position also fits the original spelling, from which
        // the name is cut further down.
        const auto slash = relative.rfind('\\');
        const std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash);
        bool wanted = folders.empty();
        // A folder matches by its full path or by the path without its first part, so "art\garage"
        // answers to both "art\garage" and "garage". Without a backslash find gives npos, and npos
        // + 1 wraps to 0, which leaves the whole folder.
        for (const std::string& f : folders)
            wanted =
                wanted || Lower(f) == folder.substr(folder.find('\\') + 1) || Lower(f) == folder;
        const Recipe* recipe = book.Find(source.relative);
        if (!wanted || !recipe) continue;
        const std::string group = folder.substr(folder.find('\\') + 1);
        // The row number is taken before the row is added, so a new folder gets the next free
        // index and a known one keeps its own. Rows therefore follow the first appearance of each
        // folder.
        const auto [at, added] = rowOf.emplace(group, static_cast<int>(rows.size()));
        if (added) rows.emplace_back();
        const std::string name = source.relative.substr(slash + 1);
        shown.emplace_back(name.substr(0, name.size() - 4),
                           Decode(BuildSource(source, *recipe, book.Folder(), words,
                                              SourceSeed(seed, source.relative))));
        rows[static_cast<std::size_t>(at->second)].push_back(static_cast<int>(shown.size() - 1));
    }
    int lines = 0;
    // Rounds up to whole lines: 23 textures need (23 + 9) / 10 = 3.
    for (const auto& row : rows)
        lines += std::max<int>(1, (static_cast<int>(row.size()) + COLUMNS - 1) / COLUMNS);
    SwatchSheet sheet;
    // Four pixels of margin surround the cells, so the width is 10 * 100 + 4 = 1004; each line
    // takes 96 + 14 + 6 = 116 rows.
    sheet.width = COLUMNS * (CELL + 4) + 4;
    sheet.height = lines * (CELL + LABEL + 6) + 4;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0x2104);
    int line = 0;
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            const auto& [name, picture] = shown[static_cast<std::size_t>(row[k])];
            const int x0 = 4 + static_cast<int>(k % COLUMNS) * (CELL + 4);
            const int y0 = 4 + (line + static_cast<int>(k / COLUMNS)) * (CELL + LABEL + 6);
            for (int y = 0; y < CELL; ++y)
                for (int x = 0; x < CELL; ++x) {
                    // Doubling before the division runs through the texture twice. With a width of
                    // 64, x = 47 reads column 62 and x = 48 reaches 64, which wraps to 0 and
                    // starts the second copy.
                    const int px = (x * 2 * picture.width / CELL) % picture.width;
                    const int py = (y * 2 * picture.height / CELL) % picture.height;
                    sheet
                        .pixels[static_cast<std::size_t>(y0 + y) * sheet.width + x0 + x] = Pixel565(
                        picture.palette
                            [picture.pixels[static_cast<std::size_t>(py) * picture.width + px]]);
                }
            Picture label(CELL, LABEL, {Rgb{0.1f, 0.1f, 0.1f}, Rgb{}, Rgb{}, Rgb{}});
            label.Fill(Shade(0, 0.0f));
            DrawText(label, name, CELL / 2, 1, 11, false, Rgb{0.95f, 0.95f, 0.95f}, true);
            // The label starts two rows under the picture and ends at 96 + 2 + 14 = 112 of the 116
            // rows, which leaves four before the next line.
            for (int y = 0; y < LABEL; ++y)
                for (int x = 0; x < CELL; ++x)
                    sheet.pixels[static_cast<std::size_t>(y0 + CELL + 2 + y) * sheet.width + x0 +
                                 x] = Pixel565(label.palette[label.At(x, y)]);
        }
        // Must round exactly as the count that set the sheet's height, or later rows would be
        // written outside the pixels.
        line += std::max<int>(1, (static_cast<int>(row.size()) + COLUMNS - 1) / COLUMNS);
    }
    return sheet;
}
