/*
 * Reads the recipe tables into a book keyed by source path and gives typed access to each recipe's
 * options. Options stay text until a builder asks for one, and are parsed and checked then. Asking
 * leaves a trace even through const methods: a recipe remembers the keys it was asked for, the
 * book the sources it found. CheckAllRead and Unused compare those traces with what the tables
 * declare, so they are meaningful only after the reading is done.
 */
#include "content/generator/RecipeTable.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no part after a final separator, so "a,b," would lose its empty third part.
    // Empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// Channels run from 0 to 1. ParseColour compares names exactly, so capitals do not match.
struct NamedColour {
    const char* name;
    Rgb rgb;
};

// The game's named colours, and the few more a house is made of.
constexpr NamedColour COLOURS[] = {
    {"black", {0, 0, 0}},
    {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},
    {"green", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"yellow", {1, 1, 0}},
    {"magenta", {1, 0, 1}},
    {"cyan", {0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"lightgrey", {0.75f, 0.75f, 0.75f}},
    {"darkgrey", {0.3f, 0.3f, 0.3f}},
    {"cream", {1.0f, 0.98f, 0.94f}},
    {"skyblue", {0.65f, 0.79f, 0.94f}},
    {"pink", {1.0f, 0.0f, 0.75f}},
    {"orange", {1.0f, 0.5f, 0.0f}},
    {"brown", {0.5f, 0.25f, 0.0f}},
    {"wood", {0.62f, 0.42f, 0.22f}},
    {"tan", {0.82f, 0.7f, 0.5f}},
    {"olive", {0.45f, 0.5f, 0.2f}},
    {"navy", {0.1f, 0.15f, 0.4f}},
    {"steel", {0.55f, 0.6f, 0.68f}},
    {"brick", {0.6f, 0.25f, 0.15f}},
};

} // namespace

// Tries a name, then #rrggbb, then three numbers from 0 to 255. The result means something only
// when ok is true.
Rgb ParseColour(const std::string& text, bool& ok) {
    ok = true;
    for (const NamedColour& c : COLOURS)
        if (text == c.name) return c.rgb;
    if (text.size() == 7 && text[0] == '#') {
        Rgb rgb;
        for (int i = 0; i < 3; ++i) {
            long long v = 0;
            const std::string hex = text.substr(1 + 2 * static_cast<std::size_t>(i), 2);
            // stoll alone would take a sign, reading "+f" as 15, and would throw on text that is
            // no number.
            if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
                ok = false;
                return {};
            }
            v = std::stoll(hex, nullptr, 16);
            // "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
            rgb[static_cast<std::size_t>(i)] = static_cast<float>(v) / 255.0f;
        }
        return rgb;
    }
    const auto parts = Split(text, ',');
    if (parts.size() == 3) {
        Rgb rgb;
        for (std::size_t i = 0; i < 3; ++i) {
            long long v = 0;
            if (!ParseInteger(parts[i], v) || v < 0 || v > 255) {
                ok = false;
                return {};
            }
            rgb[i] = static_cast<float>(v) / 255.0f;
        }
        return rgb;
    }
    ok = false;
    return {};
}

Recipe::Recipe(std::string source_, std::string builder_,
               std::map<std::string, std::string> options_, std::string where_)
    : source(std::move(source_)), builder(std::move(builder_)), options(std::move(options_)),
      where(std::move(where_)) {}

void Recipe::Fail(const std::string& what) const {
    // The message reads "file:line: source: what", with the place that RecipeBook stored.
    throw ContentError(where + ": " + source + ": " + what);
}

const std::string* Recipe::Find(const std::string& key) const {
    // Recorded even when the option is absent, which does no harm: CheckAllRead goes through the
    // given options only. The pointer returned leads into this recipe's options.
    read.insert(key);
    const auto found = options.find(key);
    return found == options.end() ? nullptr : &found->second;
}

float Recipe::Number(const std::string& key, float otherwise) const {
    const std::string* text = Find(key);
    // Only an absent option takes the default; a malformed one fails.
    if (!text) return otherwise;
    float value = 0;
    if (!ParseFloat(*text, value)) Fail(key + " is not a number: " + *text);
    return value;
}

int Recipe::Integer(const std::string& key, int otherwise, int low, int high) const {
    const std::string* text = Find(key);
    // The default is returned without a range check, so a caller can pass one outside low to high
    // to mean "not given".
    if (!text) return otherwise;
    long long value = 0;
    if (!ParseInteger(*text, value) || value < low || value > high)
        Fail(key + " must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ": " + *text);
    return static_cast<int>(value);
}

bool Recipe::Flag(const std::string& key, bool otherwise) const {
    const std::string* text = Find(key);
    if (!text) return otherwise;
    if (*text == "yes" || *text == "1") return true;
    if (*text == "no" || *text == "0") return false;
    // Fail throws, so no value is returned from here.
    Fail(key + " must be yes or no: " + *text);
}

std::string Recipe::Text(const std::string& key, const std::string& otherwise) const {
    const std::string* text = Find(key);
    return text ? *text : otherwise;
}

std::vector<std::string> Recipe::Lines(const std::string& key) const {
    const std::string* text = Find(key);
    // "a||b" gives three lines with an empty one in the middle; an absent option gives none.
    return text ? Split(*text, '|') : std::vector<std::string>{};
}

Vector Recipe::Size(const std::string& key, const Vector& otherwise) const {
    const std::string* text = Find(key);
    if (!text) return otherwise;
    const auto parts = Split(*text, ',');
    float v[3] = {};
    // The count must be checked before the loop, since v has room for three.
    if (parts.size() != 1 && parts.size() != 3) Fail(key + " takes one number or three");
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ParseFloat(parts[i], v[i]) || v[i] <= 0)
            Fail(key + " takes positive numbers: " + *text);
    // A single number stands for all three axes: "2" gives (2, 2, 2).
    return parts.size() == 1 ? Vector(v[0], v[0], v[0]) : Vector(v[0], v[1], v[2]);
}

Rgb Recipe::Colour(const std::string& key, const Rgb& otherwise) const {
    const std::string* text = Find(key);
    if (!text) return otherwise;
    bool ok = false;
    const Rgb rgb = ParseColour(*text, ok);
    if (!ok) Fail(key + " is not a colour: " + *text);
    return rgb;
}

std::vector<Rgb> Recipe::Colours(const std::string& key) const {
    const std::string* text = Find(key);
    std::vector<Rgb> out;
    // An absent option gives an empty list without failing, so a caller that needs colours must
    // check the count.
    if (!text) return out;
    // Names and #rrggbb separated by commas; r,g,b triples cannot be listed.
    for (const std::string& part : Split(*text, ',')) {
        bool ok = false;
        out.push_back(ParseColour(part, ok));
        if (!ok) Fail(key + " is not a list of colour names or #rrggbb: " + *text);
    }
    return out;
}

// Catches mistyped option names. Call it after the last option is read, or one not yet asked for
// is reported as unknown.
void Recipe::CheckAllRead() const {
    for (const auto& [key, value] : options)
        if (!read.count(key)) Fail("the " + builder + " builder takes no option " + key);
}

// Folds slashes and case, so "Icons/Mo_A.bmp" and "icons\mo_a.bmp" are one source. Both filling
// and searching the book go through it.
std::string RecipeBook::Key(const std::string& source) {
    std::string key = source;
    for (char& c : key)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

RecipeBook::RecipeBook(const std::string& folder_) : folder(folder_) {
    for (const std::string& path : TableFiles(folder)) {
        for (const TableLine& line : ReadTable(path)) {
            if (line.words.size() < 2) line.Fail("expected: SOURCE BUILDER [KEY=VALUE]...");
            std::map<std::string, std::string> options;
            for (std::size_t i = 2; i < line.words.size(); ++i) {
                const std::string& word = line.words[i];
                const auto eq = word.find('=');
                // Only the first '=' separates, so a value may hold more of them or be empty:
                // "text=a=b" gives "a=b". An empty key is refused.
                if (eq == std::string::npos || eq == 0) line.Fail("expected KEY=VALUE: " + word);
                // emplace keeps the first value and reports the clash, where an assignment would
                // silently replace it.
                if (!options.emplace(word.substr(0, eq), word.substr(eq + 1)).second)
                    line.Fail("the option " + word.substr(0, eq) + " is given twice");
            }
            const std::string where = line.file + ":" + std::to_string(line.number);
            // Keys are shared by all tables of the folder, so a duplicate is caught across files
            // too, and at then points to the earlier recipe.
            const auto [at, added] =
                rows.emplace(Key(line.words[0]),
                             Recipe(line.words[0], line.words[1], std::move(options), where));
            if (!added)
                line.Fail("a second recipe for " + line.words[0] + " (the first is at " +
                          at->second.Where() + ")");
        }
    }
}

const Recipe* RecipeBook::Find(const std::string& source) const {
    const std::string key = Key(source);
    const auto at = rows.find(key);
    if (at == rows.end()) return nullptr;
    // Only a hit is recorded. The pointer returned leads into the book's rows, so it must not
    // outlive the book.
    found.insert(key);
    return &at->second;
}

// Any successful Find counts as use, including the maps' search for a footprint, so ask only after
// all sources were looked up.
std::vector<const Recipe*> RecipeBook::Unused() const {
    std::vector<const Recipe*> unused;
    for (const auto& [key, recipe] : rows)
        if (!found.count(key)) unused.push_back(&recipe);
    return unused;
}
