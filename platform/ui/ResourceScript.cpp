/*
 * Turns the resource text into menus, accelerator tables and dialog templates. Reader splits the
 * script into lines of tokens and keeps the line number; Parser takes a header line, picks the
 * block reader for it and lets that consume lines up to its END. The first error stops the parse
 * and is reported with the line reached. The result is built in a separate set and handed over
 * after a complete success, so the caller's resources survive a bad script.
 */
#include "platform/ui/ResourceScript.h"

#include <charconv>

#include "platform/surfaces/Windows1252.h"

namespace platform {
namespace {

// The quoted flag tells a string from a bare word of the same text: a caption "12" is not accepted
// as a number, nor "GROUP" in quotes as a flag.
struct Token {
    std::string text;
    bool quoted = false;
};

// Walks the script without copying it, so the text behind the view must outlive the reader. A true
// answer from NextLine does not mean a good line: the caller has to look at Problem first, as the
// words may then be incomplete or missing.
class Reader {
public:
    explicit Reader(std::string_view script) : script(script) {}

    // The next line's words; false at the end of the script.
    bool NextLine(std::vector<Token>& words) {
        while (at < script.size()) {
            // A last line without a newline ends at the script's size; at then moves one past it,
            // which ends the loop on the next call.
            const std::size_t end = std::min(script.find('\n', at), script.size());
            const std::string_view line = script.substr(at, end - at);
            at = end + 1;
            // Blank lines and comments are counted too, so the number in an error is the one an
            // editor shows.
            ++number;
            words.clear();
            if (!Split(line, words)) return true; // the error is kept; the caller stops
            // A quoted first word that starts with '#' is content, not a comment. For an empty
            // quoted string, text[0] is the terminating null, which is valid to read.
            if (!words.empty() && !(words[0].text[0] == '#' && !words[0].quoted)) return true;
        }
        return false;
    }
    int Number() const { return number; }
    const std::string& Problem() const { return problem; }

private:
    bool Split(std::string_view line, std::vector<Token>& words) {
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            // The carriage return counts as a blank, so lines ending in CR LF parse like those
            // ending in LF.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '"') {
                Token token{"", true};
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\' && i < line.size()) {
                        const char e = line[i++];
                        // The character after a backslash is taken here, so an escaped quote does
                        // not close the string. Apart from t and n it stands for itself, which
                        // covers the quote and the backslash.
                        d = e == 't' ? '\t' : e == 'n' ? '\n' : e;
                    }
                    token.text += d;
                }
                if (!closed) {
                    problem = "unclosed string";
                    return false;
                }
                // Converted once the string is whole, because a UTF-8 character may span several
                // of the bytes added one at a time above.
                token.text = Utf8ToWindows1252(token.text);
                words.push_back(std::move(token));
            } else {
                Token token;
                // A bare word runs to the next blank, so a quote in its middle is an ordinary
                // character and opens no string.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    token.text += line[i++];
                words.push_back(std::move(token));
            }
        }
        return true;
    }

    std::string_view script;
    std::size_t at = 0;
    int number = 0;
    std::string problem;
};

// The whole token must be a decimal integer that fits an int: "-1" passes, while "12px", "+5" and
// an empty word fail. After a failure value may still have changed, as "12px" stores 12 first, so
// callers must not use it then.
bool Number(const Token& token, int& value) {
    if (token.quoted) return false;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, code] = std::from_chars(first, last, value);
    return code == std::errc() && end == last;
}

// Gives a virtual-key code, or 0 for a name it does not know. F2 gives 0x70 + 1 = 0x71, and F13
// gives 0. A lone F is too short for the first test and counts as the letter, whose code is its
// character value. Lower-case letters are not accepted.
std::uint32_t KeyNamed(const std::string& name) {
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        if (Number(Token{name.substr(1), false}, n) && n >= 1 && n <= 12)
            return 0x70u + static_cast<std::uint32_t>(n - 1);
    }
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<std::uint32_t>(name[0]);
    return 0;
}

bool KindNamed(const std::string& name, ControlKind& kind) {
    static const std::pair<const char*, ControlKind> KINDS[] = {
        {"TEXT", ControlKind::Text},        {"GROUPBOX", ControlKind::GroupBox},
        {"BUTTON", ControlKind::Button},    {"DEFBUTTON", ControlKind::DefButton},
        {"RADIO", ControlKind::Radio},      {"CHECK", ControlKind::Check},
        {"EDIT", ControlKind::Edit},        {"READONLY", ControlKind::ReadOnly},
        {"TRACKBAR", ControlKind::TrackBar}};
    for (const auto& [word, value] : KINDS) {
        if (name == word) {
            kind = value;
            return true;
        }
    }
    return false;
}

class Parser {
public:
    Parser(std::string_view script, ResourceSet& out) : reader(script), out(out) {}

    bool Run(std::string& error) {
        std::vector<Token> words;
        while (ok && reader.NextLine(words)) {
            if (!reader.Problem().empty()) return Fail(reader.Problem(), error);
            int id = 0;
            // The size is tested first, so words[1] is not read on a line of one word.
            if (words.size() < 2 || !Number(words[1], id))
                return Fail("expected a resource and its id", error);
            if (words[0].text == "MENU" && words.size() == 2) {
                Menu menu;
                if (!ReadMenu(menu, error)) return false;
                // A later menu with the same id replaces the earlier one, and dialogs do the same.
                out.menus[id] = std::move(menu);
            } else if (words[0].text == "ACCELERATORS" && words.size() == 2) {
                // The table is filled in place, so a second ACCELERATORS block with the same id
                // adds its keys to the first.
                if (!ReadAccelerators(out.accelerators[id], error)) return false;
            } else if (words[0].text == "DIALOG" && words.size() == 5 && words[2].quoted) {
                DialogTemplate dialog;
                dialog.id = id;
                dialog.title = words[2].text;
                if (!Number(words[3], dialog.width) || !Number(words[4], dialog.height) ||
                    dialog.width <= 0 || dialog.height <= 0)
                    return Fail("bad dialog size", error);
                if (!ReadDialog(dialog, error)) return false;
                out.dialogs[id] = std::move(dialog);
            } else {
                return Fail("unknown resource \"" + words[0].text + "\"", error);
            }
        }
        if (!reader.Problem().empty()) return Fail(reader.Problem(), error);
        return ok;
    }

private:
    bool Fail(const std::string& what, std::string& error) {
        error = "line " + std::to_string(reader.Number()) + ": " + what;
        ok = false;
        return false;
    }

    // Reads up to the END of its own level. A POPUP line calls this again for the new menu, and
    // that call consumes the inner END, so nesting follows the call depth. An item is added to its
    // menu after its popup has been read in full.
    bool ReadMenu(Menu& menu, std::string& error) {
        std::vector<Token> words;
        while (reader.NextLine(words)) {
            if (!reader.Problem().empty()) return Fail(reader.Problem(), error);
            const std::string& word = words[0].text;
            if (word == "END" && words.size() == 1) return true;
            MenuItem item;
            if (word == "ITEM" && words.size() == 3 && Number(words[1], item.id) &&
                words[2].quoted) {
                item.caption = words[2].text;
            } else if (word == "SEPARATOR" && words.size() <= 2 &&
                       (words.size() == 1 || Number(words[1], item.id))) {
                // An id after SEPARATOR is optional; without one the item keeps 0.
                item.separator = true;
            } else if (word == "POPUP" && words.size() == 2 && words[1].quoted) {
                item.caption = words[1].text;
                item.popup = std::make_unique<Menu>();
                if (!ReadMenu(*item.popup, error)) return false;
            } else {
                return Fail("bad menu line", error);
            }
            menu.Items().push_back(std::move(item));
        }
        return Fail("menu without END", error);
    }

    bool ReadAccelerators(std::vector<Accelerator>& table, std::string& error) {
        std::vector<Token> words;
        while (reader.NextLine(words)) {
            if (!reader.Problem().empty()) return Fail(reader.Problem(), error);
            if (words[0].text == "END" && words.size() == 1) return true;
            Accelerator accelerator;
            // The checks run from left to right and fill the accelerator as they go: the word
            // count is known to be 3 before words[1] and words[2] are read.
            if (words[0].text != "KEY" || words.size() != 3 ||
                (accelerator.virtualKey = KeyNamed(words[1].text)) == 0 ||
                !Number(words[2], accelerator.command))
                return Fail("bad accelerator line", error);
            table.push_back(accelerator);
        }
        return Fail("accelerators without END", error);
    }

    bool ReadDialog(DialogTemplate& dialog, std::string& error) {
        std::vector<Token> words;
        while (reader.NextLine(words)) {
            if (!reader.Problem().empty()) return Fail(reader.Problem(), error);
            if (words[0].text == "END" && words.size() == 1) return true;
            ControlTemplate control;
            // Seven words are the minimum: kind, id, caption and the four numbers of the
            // rectangle. Position may be negative, but width and height must be above 0. The rest
            // of the line is flags, in either order.
            if (words.size() < 7 || !KindNamed(words[0].text, control.kind) ||
                !Number(words[1], control.id) || !words[2].quoted || !Number(words[3], control.x) ||
                !Number(words[4], control.y) || !Number(words[5], control.width) ||
                !Number(words[6], control.height) || control.width <= 0 || control.height <= 0)
                return Fail("bad control line", error);
            control.caption = words[2].text;
            for (std::size_t i = 7; i < words.size(); ++i) {
                if (words[i].text == "GROUP" && !words[i].quoted) {
                    control.group = true;
                } else if (words[i].text == "DISABLED" && !words[i].quoted) {
                    control.disabled = true;
                } else {
                    return Fail("unknown flag \"" + words[i].text + "\"", error);
                }
            }
            dialog.controls.push_back(std::move(control));
        }
        return Fail("dialog without END", error);
    }

    Reader reader;
    ResourceSet& out;
    bool ok = true;
};

} // namespace

bool ParseResourceScript(std::string_view script, ResourceSet& resources, std::string& error) {
    ResourceSet parsed;
    Parser parser(script, parsed);
    // On failure parsed is dropped here, with whatever was read before the error.
    if (!parser.Run(error)) return false;
    resources = std::move(parsed);
    return true;
}

} // namespace platform
