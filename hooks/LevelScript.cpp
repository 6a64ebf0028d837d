/*
 * Turns the text of a level script into a list of steps, one for each line that is neither blank
 * nor comment, and throws a LevelScriptError naming the script and line at the first fault. Each
 * line loses its comment, is split into words and goes through a reader that checks presence, type
 * and range before a value reaches a step. The parser itself pairs loops: a stack of open whiles
 * lets each `while` and its `end` store the other's index. The words are views into the script's
 * text, so that text must stay in place while parsing runs.
 */
#include "hooks/LevelScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The defaults stand in for optional words left off the end of a line. DEFAULT_LIMIT serves
// attack, shoot and until; a while gets the longer DEFAULT_LOOP_LIMIT, since its time covers a
// whole loop.
constexpr float DEFAULT_RADIUS = 20.0f;
constexpr float DEFAULT_LIMIT = 60.0f;
constexpr float DEFAULT_SHOT_DISTANCE = 40.0f;
constexpr float DEFAULT_LOOP_LIMIT = 600.0f;
constexpr float MOST_SECONDS = 3600.0f;
// Far beyond any room; keeps the arithmetic finite.
constexpr float MOST_COORDINATE = 100000.0f;

// The views returned point into the line and own nothing. A carriage return counts as a blank, so
// lines ending in CR LF split the same as those ending in LF. A line of blanks alone gives an
// empty list.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Returns a copy, so the result does not depend on the script's text staying alive. Blanks between
// the words are kept as written.
std::string Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return std::string(line.substr(first, last - first + 1));
}

// A decimal number, or nothing when the word is not one whole.
std::optional<float> Number(std::string_view word) {
    if (word.empty() || word.size() > 40) return std::nullopt;
    // strtof needs a terminated string, which a view into the script is not.
    const std::string text(word);
    // strtof would also take hexadecimal, "inf" and "nan".
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // The end pointer catches words made of allowed characters that are not one number: "1-2"
    // stops after the 1, and "e" converts nothing.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A name must start with a letter, so it can never be taken for a number starting with a digit,
// sign or point; ReadTarget relies on this to tell a point from a class.
bool IsClassName(std::string_view word) {
    if (word.empty() || word.size() > 64) return false;
    const char first = word[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    for (const char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

class LineReader {
public:
    LineReader(const std::string& name, int line, std::vector<std::string_view> words)
        : name(name), line(line), words(std::move(words)) {}

    // Since this never returns, callers need no branch after it: Value may read its optional
    // straight after the check. The message comes out as "NAME:7: missing radius".
    [[noreturn]] void Fault(const std::string& what) const {
        throw LevelScriptError(name + ":" + std::to_string(line) + ": " + what);
    }
    std::size_t Count() const { return words.size(); }
    // Does not check the index, so callers compare with Count() first. Word 0 is there because the
    // parser skips lines without words.
    std::string_view Word(std::size_t i) const { return words[i]; }

    // Both bounds are allowed values. A missing word is a fault here, so optional words are tested
    // against Count() before the call.
    float Value(std::size_t i, const char* what, float least, float most) const {
        if (i >= words.size()) Fault(std::string("missing ") + what);
        const std::optional<float> value = Number(words[i]);
        if (!value) Fault(std::string("'") + std::string(words[i]) + "' is not a number (" + what + ")");
        if (*value < least || *value > most) {
            std::ostringstream text;
            text << what << " " << words[i] << " is outside " << least << " to " << most;
            Fault(text.str());
        }
        return *value;
    }
    // The range is checked before the cast, so the conversion to int cannot overflow. The test is
    // on the value, not the spelling: "2.0" and "1e2" pass, "2.5" does not.
    int Whole(std::size_t i, const char* what, int least, int most) const {
        const float value = Value(i, what, static_cast<float>(least), static_cast<float>(most));
        if (value != std::floor(value)) Fault(std::string(what) + " " + std::string(words[i]) + " is not a whole number");
        return static_cast<int>(value);
    }
    std::string Class(std::size_t i) const {
        if (i >= words.size()) Fault("missing class name");
        if (!IsClassName(words[i])) Fault("'" + std::string(words[i]) + "' is not a class name");
        return std::string(words[i]);
    }
    // Takes the number of words allowed, command included, and names the first one beyond it.
    void Most(std::size_t count) const {
        if (words.size() > count) Fault("unexpected '" + std::string(words[count]) + "'");
    }

private:
    // A reference, so the name given to the constructor must outlive the reader.
    const std::string& name;
    int line;
    std::vector<std::string_view> words;
};

// fly and face: a point or a class at words 1.., then what follows at the index returned.
std::size_t ReadTarget(const LineReader& r, LevelStep& step) {
    // The first word alone decides: once it reads as a number, y and z are required, and "fly 1 2"
    // fails with "missing z".
    if (r.Count() < 2) r.Fault("missing point or class name");
    if (Number(r.Word(1))) {
        step.x = r.Value(1, "x", -MOST_COORDINATE, MOST_COORDINATE);
        step.y = r.Value(2, "y", -MOST_COORDINATE, MOST_COORDINATE);
        step.z = r.Value(3, "z", -MOST_COORDINATE, MOST_COORDINATE);
        return 4;
    }
    step.className = r.Class(1);
    return 2;
}

// Optional words go by position, so a later one needs those before it: "attack Foo 3 90" sets 90
// seconds, while "attack Foo 90" asks for a count of 90.
LevelStep ReadStep(const LineReader& r) {
    LevelStep step;
    const std::string_view command = r.Word(0);
    if (command == "fly") {
        step.kind = LevelStep::FLY;
        const std::size_t next = ReadTarget(r, step);
        step.radius = next < r.Count() ? r.Value(next, "radius", 1.0f, MOST_COORDINATE)
                                       : DEFAULT_RADIUS;
        // The radius may follow either form of target: with "fly 1 2 3 15" next is 4 and five
        // words are allowed, with "fly Foo 15" next is 2 and three are.
        r.Most(next + 1);
    } else if (command == "face") {
        step.kind = LevelStep::FACE;
        r.Most(ReadTarget(r, step));
    } else if (command == "tap") {
        step.kind = LevelStep::TAP;
        step.number = r.Whole(1, "button", 0, 2);
        r.Most(2);
    } else if (command == "hold") {
        step.kind = LevelStep::HOLD;
        step.number = r.Whole(1, "button", 0, 2);
        step.seconds = r.Value(2, "seconds", 0.0f, MOST_SECONDS);
        r.Most(3);
    } else if (command == "wait") {
        step.kind = LevelStep::WAIT;
        step.seconds = r.Value(1, "seconds", 0.0f, MOST_SECONDS);
        r.Most(2);
    } else if (command == "attack") {
        step.kind = LevelStep::ATTACK;
        step.className = r.Class(1);
        step.number = r.Count() > 2 ? r.Whole(2, "count", 1, 1000) : 1;
        step.seconds = r.Count() > 3 ? r.Value(3, "seconds", 0.0f, MOST_SECONDS) : DEFAULT_LIMIT;
        r.Most(4);
    } else if (command == "shoot") {
        step.kind = LevelStep::SHOOT;
        step.className = r.Class(1);
        step.number = r.Count() > 2 ? r.Whole(2, "count", 1, 1000) : 1;
        step.seconds = r.Count() > 3 ? r.Value(3, "seconds", 0.0f, MOST_SECONDS) : DEFAULT_LIMIT;
        // For shoot, radius carries the distance to shoot from.
        step.radius = r.Count() > 4 ? r.Value(4, "distance", 5.0f, MOST_COORDINATE)
                                    : DEFAULT_SHOT_DISTANCE;
        r.Most(5);
    } else if (command == "while") {
        step.kind = LevelStep::WHILE;
        if (r.Count() < 2) r.Fault("missing 'some'");
        if (r.Word(1) != "some") r.Fault("'" + std::string(r.Word(1)) + "' is not 'some'");
        step.className = r.Class(2);
        step.seconds = r.Count() > 3 ? r.Value(3, "seconds", 0.0f, MOST_SECONDS) : DEFAULT_LOOP_LIMIT;
        r.Most(4);
    } else if (command == "end") {
        step.kind = LevelStep::END;
        r.Most(1);
    } else if (command == "cue") {
        step.kind = LevelStep::CUE;
        r.Most(1);
    } else if (command == "until") {
        step.kind = LevelStep::UNTIL;
        if (r.Count() < 2) r.Fault("missing event");
        const std::string_view event = r.Word(1);
        // Index of the optional seconds: 2 for outcome, which takes no argument, and 3 for the
        // other events.
        std::size_t next = 2;
        if (event == "letter") {
            step.event = LevelStep::LETTER;
            step.number = r.Whole(2, "letter", 0, 1000);
            next = 3;
        } else if (event == "wave") {
            step.event = LevelStep::WAVE;
            step.number = r.Whole(2, "wave", 0, 1000);
            next = 3;
        } else if (event == "outcome") {
            step.event = LevelStep::OUTCOME;
        } else if (event == "gone") {
            step.event = LevelStep::GONE;
            step.className = r.Class(2);
            next = 3;
        } else if (event == "some") {
            step.event = LevelStep::SOME;
            step.className = r.Class(2);
            next = 3;
        } else {
            r.Fault("unknown event '" + std::string(event) + "'");
        }
        step.seconds = next < r.Count() ? r.Value(next, "seconds", 0.0f, MOST_SECONDS)
                                        : DEFAULT_LIMIT;
        r.Most(next + 1);
    } else {
        r.Fault("unknown command '" + std::string(command) + "'");
    }
    return step;
}

} // namespace

LevelScript ParseLevelScript(std::string_view text, const std::string& name) {
    LevelScript script;
    script.name = name;
    int lineNumber = 0;
    // The whiles not yet ended, innermost last.
    std::vector<int> open;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // of the text.
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const LineReader reader(name, lineNumber, words);
        LevelStep step = ReadStep(reader);
        step.line = lineNumber;
        step.text = Trimmed(line);
        // Taken before the push, so it is the place this step will have in the list.
        const int index = static_cast<int>(script.steps.size());
        if (step.kind == LevelStep::WHILE) {
            open.push_back(index);
        } else if (step.kind == LevelStep::END) {
            if (open.empty()) reader.Fault("`end` without `while`");
            // For the steps while, fly, end at 0, 1, 2, the end's jump becomes 0 and the while's
            // becomes 2. Taking the innermost open while makes nested loops pair correctly.
            step.jump = open.back();
            script.steps[static_cast<std::size_t>(open.back())].jump = index;
            open.pop_back();
        }
        script.steps.push_back(std::move(step));
    }
    if (!open.empty()) {
        // With several loops left open, the innermost is the one reported.
        const LevelStep& unclosed = script.steps[static_cast<std::size_t>(open.back())];
        throw LevelScriptError(name + ":" + std::to_string(unclosed.line) + ": `while` without `end`");
    }
    return script;
}

// The path doubles as the script's name, so parse errors begin with it. An empty file gives a
// script without steps, not an error.
LevelScript ReadLevelScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LevelScriptError(path + ": cannot read");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw LevelScriptError(path + ": cannot read");
    return ParseLevelScript(text.str(), path);
}
