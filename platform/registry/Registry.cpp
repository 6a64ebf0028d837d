/*
 * Keeps a tree of keys as a flat list of full paths in a text file. Each call works on a fresh
 * copy: Load parses the whole file, the call searches or edits the list, and a change goes back
 * through Save. Nothing is cached, so an edit of the file shows at the next call. A change gives
 * up when Load fails, which keeps a file that could not be parsed from being overwritten with a
 * partial list.
 */
#include "platform/registry/Registry.h"

#include "platform/files/Files.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {
namespace {

struct Value {
    std::string name, value;
};
// One section of the file. The path has no backslash at either end but keeps its letter case;
// nothing links it to a parent, which need not be listed.
struct Key {
    std::string path;
    std::vector<Value> values;
};

// Folds ASCII only, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// "A\B\" and "a\b" name the same key.
std::string_view Trimmed(std::string_view key) {
    // Only the ends are stripped, so a doubled backslash inside a path still counts. The result
    // points into the caller's characters.
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    return key;
}

// The backslash after the prefix decides: for key "A\B", "a\b\C" is below, while "A\BC" and "A\B"
// itself are not. The key must be trimmed already.
bool IsBelow(std::string_view path, std::string_view key) {
    return path.size() > key.size() && path[key.size()] == '\\' &&
           SameName(path.substr(0, key.size()), key);
}

// False when the text cannot be read, a line has no '=', or a value comes before the first
// section. The list may then be half filled and must not be saved.
bool Load(std::vector<Key>& keys) {
    keys.clear();
    const std::string path = RegistryFilePath();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return true; // no file yet: an empty registry
    std::string text;
    if (!ReadTextFile(path, text)) return false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == ';') continue;
        // Needing both brackets makes the line at least two characters long, so size() - 2 cannot
        // wrap around.
        if (line.front() == '[' && line.back() == ']') {
            keys.push_back({std::string(Trimmed(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        // The first '=' is the cut, so a value may hold more of them: "a=b=c" is the name "a" with
        // the value "b=c".
        const std::size_t eq = line.find('=');
        if (keys.empty() || eq == std::string_view::npos) return false;
        keys.back().values.push_back(
            {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
    return true;
}

// Load drops comments and blank lines, so a rewritten file has only the one comment put here,
// which Load skips in turn.
bool Save(const std::vector<Key>& keys) {
    std::string text = "; Tolvek Bug registry\n";
    for (const Key& k : keys) {
        text += "[" + k.path + "]\n";
        for (const Value& v : k.values)
            text += v.name + "=" + v.value + "\n";
    }
    const std::string path = RegistryFilePath();
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // Make the per-user folder on first write.
        std::string dir;
        // For /a/b/registry this makes /a, then /a/b; at the leading slash dir is still empty and
        // is skipped. The results of mkdir are ignored because the folders usually exist, and
        // success rests on the write below.
        for (std::size_t i = 0; i <= slash; ++i) {
            if (path[i] == '/' && !dir.empty()) ::mkdir(dir.c_str(), 0777);
            dir += path[i];
        }
    }
    return WriteFileAtomic(path, text.data(), text.size());
}

// The pointer goes into the vector and is good only until keys are added or removed. If a path is
// listed twice, the first one wins.
Key* Find(std::vector<Key>& keys, std::string_view key) {
    key = Trimmed(key);
    for (Key& k : keys)
        if (SameName(k.path, key)) return &k;
    return nullptr;
}

// A line break would split one entry into two lines of the file; nothing else is refused here.
bool Printable(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::string RegistryFilePath() {
    if (const char* env = std::getenv("TVEK_REGISTRY"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tolvek-bug/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/tolvek-bug/registry";
}

bool RegistryReadable() {
    std::vector<Key> keys;
    return Load(keys);
}

bool RegistryKeyExists(std::string_view key) {
    std::vector<Key> keys;
    return Load(keys) && Find(keys, key) != nullptr;
}

// On each false return, value keeps what the caller had in it.
bool RegistryReadValue(std::string_view key, std::string_view name, std::string& value) {
    std::vector<Key> keys;
    if (!Load(keys)) return false;
    const Key* k = Find(keys, key);
    if (!k) return false;
    for (const Value& v : k->values) {
        if (SameName(v.name, name)) {
            value = v.value;
            return true;
        }
    }
    return false;
}

bool RegistryCreateKey(std::string_view key) {
    std::vector<Key> keys;
    if (!Load(keys) || !Printable(key) || Trimmed(key).empty()) return false;
    // An existing key counts as success without rewriting the file.
    if (Find(keys, key)) return true;
    keys.push_back({std::string(Trimmed(key)), {}});
    return Save(keys);
}

bool RegistryWriteValue(std::string_view key, std::string_view name, std::string_view value) {
    std::vector<Key> keys;
    // These names would not read back as written: '=' would move the cut, ';' would make the line
    // a comment, and '[' could turn it into a section.
    if (!Load(keys) || !Printable(key) || Trimmed(key).empty() || !Printable(name) ||
        name.find('=') != std::string_view::npos || name.empty() || name[0] == ';' ||
        name[0] == '[' || !Printable(value))
        return false;
    Key* k = Find(keys, key);
    if (!k) {
        keys.push_back({std::string(Trimmed(key)), {}});
        // Taken after push_back, which may move the elements.
        k = &keys.back();
    }
    for (Value& v : k->values) {
        if (SameName(v.name, name)) {
            // The name keeps its stored spelling, even if the caller's letter case differs.
            v.value = value;
            return Save(keys);
        }
    }
    k->values.push_back({std::string(name), std::string(value)});
    return Save(keys);
}

bool RegistryDeleteKey(std::string_view key) {
    std::vector<Key> keys;
    if (!Load(keys)) return false;
    key = Trimmed(key);
    const std::size_t before = keys.size();
    std::erase_if(keys,
                  [&](const Key& k) { return SameName(k.path, key) || IsBelow(k.path, key); });
    // An unchanged count means that nothing matched, so no write is needed.
    return keys.size() == before || Save(keys);
}

// Children are derived from the paths, so one shows up even if only a deeper key is listed:
// "A\B\C" alone gives "B" below "A", though RegistryKeyExists("A\B") is false. An empty key finds
// nothing, as stored paths do not start with a backslash.
std::vector<std::string> RegistrySubkeys(std::string_view key) {
    std::vector<Key> keys;
    std::vector<std::string> found;
    if (!Load(keys)) return found;
    key = Trimmed(key);
    for (const Key& k : keys) {
        if (!IsBelow(k.path, key)) continue;
        const std::string_view rest = std::string_view(k.path).substr(key.size() + 1);
        const std::string child(rest.substr(0, rest.find('\\')));
        bool known = false;
        for (const std::string& f : found)
            known = known || SameName(f, child);
        if (!known) found.push_back(child);
    }
    return found;
}

// The names come in file order. An absent key, a key without values and a failed Load all give an
// empty list.
std::vector<std::string> RegistryValueNames(std::string_view key) {
    std::vector<Key> keys;
    std::vector<std::string> names;
    if (!Load(keys)) return names;
    if (const Key* k = Find(keys, key))
        for (const Value& v : k->values)
            names.push_back(v.name);
    return names;
}

} // namespace platform
