/*
 * Builds the game's content tree from parameter tables, recipes and declared sources, redoing only
 * what changed. BuildContentTree first checks every input and makes all source bytes in memory,
 * then writes blocks and sources, and last runs the conversions in forked workers. A manifest from
 * the previous run decides what is still fresh: each output has a key hashed from its inputs,
 * together with the size and time of the file left on disk. Stale files are removed and the new
 * manifest saved only after everything else has succeeded.
 */
#include "content/generator/ContentTree.h"

#include "content/generator/Sources.h"
#include "content/generator/TableText.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/GameData.h"
#include "data/files/InstallPaths.h"
#include "data/files/ParameterBlocks.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/FullModel.h"
#include "render/models/SimpleModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* MANIFEST = "content.manifest";
constexpr const char* REGISTRY = "registry";
constexpr const char* DIRECTORIES[] = {"Exe",   "Data", "Control", "Assets", "Assets/ControlFiles",
                                       "Video", "help"};

// The cast to unsigned char matters because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A 64-bit FNV-1a hash, fed piece by piece through chained Add calls. It detects changes and names
// states; unsigned overflow in the multiplication simply wraps.
class Fingerprint {
public:
    Fingerprint& Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i)
            hash = (hash ^ p[i]) * 0x100000001B3ull;
        return *this;
    }
    // The terminating zero is hashed too, so "ab" then "c" gives a different result from "a" then
    // "bc".
    Fingerprint& Add(const std::string& text) { return Add(text.data(), text.size() + 1); }
    Fingerprint& Add(const std::vector<std::uint8_t>& bytes) {
        // The length goes in first, which keeps neighbouring byte lists from running together in
        // the same way.
        const std::uint64_t n = bytes.size();
        return Add(&n, sizeof n).Add(bytes.data(), bytes.size());
    }
    std::string Hex() const {
        // Sixteen digits, padded with zeros, and the terminator. The fixed width keeps every
        // manifest key a single word without spaces.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

// The tree path of a game path: "..\X\y" from Exe is "X/y", anything else lies in Exe.
std::string TreeRelative(const std::string& gamePath) {
    // For example, "..\Data\a.bin" becomes "Data/a.bin", while "a.bin" becomes "Exe/a.bin".
    std::string rel = gamePath.rfind("..\\", 0) == 0 ? gamePath.substr(3) : "Exe\\" + gamePath;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    return rel;
}

// Creates the folders of a tree path, reusing any that exist in another case.
void MakeFolders(const std::string& tree, const std::string& relativeFile) {
    fs::path at = tree;
    // The last component is dropped as a file name, so a caller that wants a folder itself created
    // has to append "/.".
    const fs::path folders = fs::path(relativeFile).parent_path();
    for (const fs::path& part : folders) {
        fs::path next = at / part;
        std::error_code error;
        // The exact name is tried first; the folder is searched for another spelling only when
        // that fails, so "data" reuses an existing "Data" and no second folder appears beside it.
        if (!fs::is_directory(next, error)) {
            for (const auto& entry : fs::directory_iterator(at, error)) {
                if (entry.is_directory() &&
                    Lower(entry.path().filename().string()) == Lower(part.string())) {
                    next = entry.path();
                    break;
                }
            }
        }
        // The final check accepts a folder that something else created between the test and the
        // attempt to make it.
        if (!fs::is_directory(next, error) && !fs::create_directory(next, error) &&
            !fs::is_directory(next))
            throw ContentError("cannot make the folder " + next.string());
        at = next;
    }
}

// What the last run wrote: tree path -> fingerprint, size and time of the file it left.
class Manifest {
public:
    explicit Manifest(std::string tree_) : tree(std::move(tree_)) {
        std::ifstream in(fs::path(tree) / MANIFEST);
        std::string key, path;
        std::uintmax_t size;
        long long time;
        // The path comes last and is read to the end of the line, so it may contain spaces. If
        // there is no manifest the loop does not run, and every output counts as not fresh.
        while (in >> key >> size >> time && std::getline(in >> std::ws, path))
            old[path] = {key, size, time};
    }

    // True only if the key matches and the file still has its recorded size and time, so a file
    // edited or deleted by hand is made again. Success also carries the entry into `current`;
    // after false the caller must write the file and call Record.
    bool Fresh(const std::string& rel, const std::string& key) {
        const auto at = old.find(rel);
        if (at == old.end() || at->second.key != key) return false;
        Entry now;
        if (!Stat(rel, now) || now.size != at->second.size || now.time != at->second.time)
            return false;
        current[rel] = at->second;
        return true;
    }

    void Record(const std::string& rel, const std::string& key) {
        Entry now;
        // Reading the file back from disk catches a conversion that reported success but left no
        // output.
        if (!Stat(rel, now)) throw ContentError("the run did not write " + rel);
        now.key = key;
        current[rel] = now;
    }

    // Keeps what the last run recorded of a file this run leaves alone.
    void Keep(const std::string& rel) {
        const auto at = old.find(rel);
        // Without this, the log of a model whose data file was fresh would be missing from
        // `current`, and RemoveStale would delete it.
        if (at != old.end() && !current.count(rel)) current[rel] = at->second;
    }

    // Records a file a conversion may write beside its data file (a model's log).
    void RecordIfPresent(const std::string& rel, const std::string& key) {
        Entry now;
        if (!Stat(rel, now)) return;
        now.key = key;
        current[rel] = now;
    }

    // Removes what the last run wrote and this one did not; returns the count.
    int RemoveStale() const {
        int removed = 0;
        std::set<std::string> keep;
        for (const auto& [rel, entry] : current)
            keep.insert(Lower(rel));
        for (const auto& [rel, entry] : old) {
            // Compared without regard to case: if a path was "Data/A.bin" last time and is
            // "data/a.bin" now, removing the old spelling could delete the file just written.
            if (keep.count(Lower(rel))) continue;
            std::error_code error;
            // Only paths listed in the old manifest are touched, so other files in the tree stay.
            // A file that is already gone is not counted.
            if (fs::remove(platform::ResolvePath(tree + "/" + rel), error)) ++removed;
        }
        return removed;
    }

    // Saving comes last in a run, so a run that fails earlier leaves the old manifest. Files it
    // had rewritten then no longer match their recorded times and are made again.
    void Save() const {
        std::ostringstream out;
        for (const auto& [rel, entry] : current)
            out << entry.key << ' ' << entry.size << ' ' << entry.time << ' ' << rel << '\n';
        const std::string text = out.str();
        if (!platform::WriteFileAtomic(tree + "/" + MANIFEST, text.data(), text.size()))
            throw ContentError("cannot write " + tree + "/" + MANIFEST);
    }

private:
    struct Entry {
        std::string key;
        std::uintmax_t size = 0;
        long long time = 0;
    };

    bool Stat(const std::string& rel, Entry& entry) const {
        std::error_code error;
        const fs::path file = platform::ResolvePath(tree + "/" + rel);
        entry.size = fs::file_size(file, error);
        if (error) return false;
        // The tick count of the file clock is only ever compared for equality with an earlier one,
        // so its epoch does not matter.
        entry.time =
            static_cast<long long>(fs::last_write_time(file, error).time_since_epoch().count());
        return !error;
    }

    std::string tree;
    std::map<std::string, Entry> old, current;
};

void WriteFile(const std::string& tree, const std::string& rel,
               const std::vector<std::uint8_t>& bytes) {
    MakeFolders(tree, rel);
    if (!platform::WriteFileAtomic(tree + "/" + rel, bytes.data(), bytes.size()))
        throw ContentError("cannot write " + tree + "/" + rel);
}

// The registry of this tree, rewritten only when it says something else.
void WriteRegistry(const std::string& tree) {
    // The path is absolute, so a tree that has been moved gets its entry rewritten on the next
    // run.
    const std::string exe = fs::absolute(fs::path(tree) / "Exe").lexically_normal().string();
    const char* before = std::getenv("TVEK_REGISTRY");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = before ? before : "";
    ::setenv("TVEK_REGISTRY", (fs::path(tree) / REGISTRY).c_str(), 1);
    std::string value;
    bool ok = true;
    if (!platform::RegistryReadValue(INSTALL_KEY, "Exe", value) || value != exe)
        ok = platform::RegistryWriteValue(INSTALL_KEY, "Exe", exe);
    // The options are written only when they are absent, so a value that has been changed since is
    // kept.
    for (const char* option : {"1", "2"})
        if (ok && !platform::RegistryReadValue(INSTALL_OPTIONS_KEY, option, value))
            ok = platform::RegistryWriteValue(INSTALL_OPTIONS_KEY, option, "1");
    if (before)
        ::setenv("TVEK_REGISTRY", saved.c_str(), 1);
    else
        ::unsetenv("TVEK_REGISTRY");
    // Thrown only after the environment variable is back as it was, so a failed write does not
    // leave the process pointed at this tree's registry.
    if (!ok) throw ContentError("cannot write " + tree + "/" + REGISTRY);
}

struct Conversion {
    // Not owned; the pointer comes from the declared source's asset list.
    GameData* asset;
    std::string key;
    std::string data; // tree paths
    std::string log;  // a model's conversion log, else empty
};

// Runs the conversions in up to `jobs` workers; the conversions of one source stay together and
// in order. Each worker tells its parent which conversion it starts, so a failure names it.
void Convert(const std::string& tree, const std::vector<std::vector<Conversion*>>& groups,
             int jobs) {
    if (groups.empty()) return;
    // At least one worker, even for zero or negative jobs, and no more than there are groups, so
    // no share is empty. The failure report below relies on that when it indexes a share.
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, jobs)), groups.size());
    std::vector<std::vector<Conversion*>> shares(workers);
    // Groups are dealt out in turn: five groups for two workers give 0, 2, 4 and 1, 3. A group is
    // never split, which keeps the conversions of one source in order.
    for (std::size_t i = 0; i < groups.size(); ++i)
        shares[i % workers].insert(shares[i % workers].end(), groups[i].begin(), groups[i].end());
    // Resolved before the fork, because a relative tree path would mean something else after the
    // child changes directory.
    const std::string exe = platform::ResolvePath(tree + "/Exe");
    // Output still waiting in the stdio buffers would be copied into each child and could be
    // printed twice.
    std::fflush(nullptr);
    struct Worker {
        pid_t pid;
        int pipe;
    };
    std::vector<Worker> running;
    for (const auto& share : shares) {
        int ends[2];
        if (::pipe(ends) != 0) throw ContentError("cannot start a conversion worker");
        const pid_t pid = ::fork();
        if (pid < 0) throw ContentError("cannot start a conversion worker");
        if (pid == 0) {
            ::close(ends[0]);
            // Only the child changes its working directory; the parent stays where it was. _exit
            // leaves without running the parent's exit handlers or destructors in the copy.
            if (::chdir(exe.c_str()) != 0) ::_exit(3);
            // A sound's conversion loads the file once as a check, on the game's card; one that
            // mixes on demand opens no device.
            if (!Globals().directSound)
                Globals().directSound = std::make_unique<platform::SoundCard>(
                    platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND});
            for (std::uint32_t i = 0; i < share.size(); ++i) {
                // The index is sent before the conversion begins, so the last one the parent
                // receives is the one that was under way when a worker died.
                if (::write(ends[1], &i, sizeof i) != sizeof i) ::_exit(3);
                share[i]->asset->Convert();
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        // The parent's write end has just been closed; otherwise its read loop would never see the
        // end of the pipe, and later workers would inherit that end.
        running.push_back({pid, ends[0]});
    }
    std::string failures;
    for (std::size_t w = 0; w < running.size(); ++w) {
        // Starts at 0, so a worker that ends before sending anything is reported under its first
        // conversion.
        std::uint32_t last = 0, index;
        // Reads to the end before waiting, so a worker cannot be stuck on a full pipe while the
        // parent waits for it to exit.
        while (::read(running[w].pipe, &index, sizeof index) == sizeof index)
            last = index;
        ::close(running[w].pipe);
        int status = 0;
        ::waitpid(running[w].pid, &status, 0);
        // A death by signal counts as a failure just as a nonzero exit code does. All workers are
        // collected before the throw, so one message names every failure.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ostringstream name;
            name << *shares[w][last]->asset;
            failures += (failures.empty() ? "" : ", ") + name.str();
        }
    }
    if (!failures.empty()) throw ContentError("the conversion of " + failures + " failed");
}

} // namespace

std::string TreeFile(const std::string& tree, const std::string& gamePath) {
    return platform::ResolvePath(tree + "/" + TreeRelative(gamePath));
}

// Pairs each declared block with the table of the same file stem and returns the records in the
// order of PARAMETER_BLOCKS. A block without a table and a table without a block are both errors.
std::vector<ParameterRecord> ReadParameterRecords(const std::string& folder) {
    std::map<std::string, std::string> tables;
    for (const std::string& path : TableFiles(folder))
        tables[fs::path(path).stem().string()] = path;
    std::vector<ParameterRecord> records;
    for (const ParameterBlock& block : PARAMETER_BLOCKS) {
        const auto at = tables.find(block.name);
        if (at == tables.end())
            throw ContentError("no table for the parameter block " + std::string(block.name) +
                               " in " + folder);
        ParameterRecord record = ReadParameterTable(at->second);
        // The sizes must match exactly, so a table of 16 bytes for a block of 20 is refused here.
        if (record.bytes.size() != block.size)
            throw ContentError(at->second + ": the fields hold " +
                               std::to_string(record.bytes.size()) + " bytes, the block " +
                               block.name + " " + std::to_string(block.size));
        records.push_back(std::move(record));
        // Erased only now, because the messages above still use the entry; whatever remains after
        // the loop is a table that no block claimed.
        tables.erase(at);
    }
    if (!tables.empty())
        throw ContentError(tables.begin()->second + ": no parameter block is named " +
                           tables.begin()->first);
    return records;
}

ContentReport BuildContentTree(const ContentOptions& options) {
    ContentReport report;
    const std::string& tree = options.tree;

    // Plan: every table, recipe and source, before anything is written.
    const std::vector<ParameterRecord> records = ReadParameterRecords(options.parameters);
    const RecipeBook book(options.recipes);
    const std::vector<DeclaredSource> sources = DeclaredSources();
    // Missing recipes are gathered before the throw, so one run shows them all; the unused ones
    // below are handled the same way.
    std::string missing;
    for (const DeclaredSource& source : sources)
        if (!book.Find(source.relative))
            missing += "\n  " + source.relative + " (" + source.Names() + ")";
    if (!missing.empty()) throw ContentError("no recipe in " + options.recipes + " for:" + missing);
    std::string unused;
    for (const Recipe* recipe : book.Unused())
        unused += "\n  " + recipe->Where() + ": " + recipe->Source();
    if (!unused.empty()) throw ContentError("recipes that no declaration reads:" + unused);

    // Hashes the contents of the converter files. The result goes into every conversion key, so a
    // changed converter makes all data files be converted again.
    Fingerprint converters;
    for (const std::string& file : options.converters) {
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadFile(file, bytes)) throw ContentError("cannot read " + file);
        converters.Add(bytes);
    }

    SourceContext context;
    context.book = &book;
    if (options.words.empty()) {
        fs::path recipes = fs::path(options.recipes).lexically_normal();
        // A trailing slash leaves an empty file name that has to go first: "content/recipes/"
        // becomes "content/recipes", and its parent then gives "content/words". Without this step
        // the result would be "content/recipes/words".
        if (!recipes.has_filename()) recipes = recipes.parent_path();
        context.words = (recipes.parent_path() / "words").string();
    } else {
        context.words = options.words;
    }
    context.seed = options.seed;
    context.levelMap = options.levelMap;
    const ContentWords words(context.words);
    std::vector<std::vector<std::uint8_t>> sourceBytes;
    std::vector<std::string> sourceKeys;
    // Bytes and keys are pushed in the order of `sources`, and the loops below use one index for
    // all three.
    for (const DeclaredSource& source : sources) {
        sourceBytes.push_back(BuildSource(source, *book.Find(source.relative), book.Folder(), words,
                                          SourceSeed(options.seed, source.relative), &context));
        sourceKeys.push_back(Fingerprint().Add(sourceBytes.back()).Hex());
    }

    // Write: folders, registry, blocks, sources.
    std::error_code error;
    fs::create_directories(tree, error);
    // The folder test alone decides, so the error code from creating the folders is not looked at.
    if (!fs::is_directory(tree)) throw ContentError("cannot make the tree " + tree);
    for (const char* folder : DIRECTORIES)
        MakeFolders(tree, std::string(folder) + "/.");
    WriteRegistry(tree);
    Manifest manifest(tree);
    for (const ParameterRecord& record : records) {
        const std::string rel = "Control/" + record.block + ".con";
        const std::string key = Fingerprint().Add(record.bytes).Hex();
        ++report.blocks;
        if (manifest.Fresh(rel, key)) continue;
        {
            // The inner block destroys the stream before Record reads the file's size and time,
            // which could still change while it is open.
            BinaryFileOutStream out(tree + "/" + rel, BinaryFileStream::SMALLEST);
            out.Write(record.bytes.data(), record.bytes.size());
        }
        manifest.Record(rel, key);
        ++report.blocksWritten;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string rel = TreeRelative(sources[i].GamePath());
        ++report.sources;
        // The key covers the generated bytes, so a recipe edit that gives the same bytes writes
        // nothing.
        if (manifest.Fresh(rel, sourceKeys[i])) continue;
        WriteFile(tree, rel, sourceBytes[i]);
        manifest.Record(rel, sourceKeys[i]);
        ++report.sourcesWritten;
    }

    // Convert what is not fresh, one data file per path whatever its case.
    std::vector<std::unique_ptr<Conversion>> conversions;
    std::vector<std::vector<Conversion*>> groups;
    std::set<std::string> planned;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::vector<Conversion*> group;
        for (GameData* asset : sources[i].assets) {
            const std::string data = TreeRelative(asset->DataPath());
            // The set spans all sources, so when two assets name the same data file, even in
            // different case, only the first is converted.
            if (!planned.insert(Lower(data)).second) continue;
            auto c = std::make_unique<Conversion>();
            c->asset = asset;
            // A change in the source bytes, the asset's declaration or the converters gives a new
            // key, and with it a new conversion.
            c->key = Fingerprint()
                         .Add(sourceKeys[i])
                         .Add(DescribeDeclaration(*asset))
                         .Add(converters.Hex())
                         .Hex();
            c->data = data;
            // Only these two model types get a log path; for other assets it stays empty and the
            // log steps are skipped.
            if (dynamic_cast<SimpleModel*>(asset) || dynamic_cast<FullModel*>(asset))
                c->log = TreeRelative(asset->TextPath());
            ++report.dataFiles;
            if (manifest.Fresh(c->data, c->key)) {
                if (!c->log.empty()) manifest.Keep(c->log);
            } else {
                group.push_back(c.get());
            }
            // The groups hold plain pointers to these objects. Each lives on the heap, so the
            // pointers stay good as the vector grows.
            conversions.push_back(std::move(c));
        }
        if (!group.empty()) groups.push_back(std::move(group));
    }
    Convert(tree, groups, options.jobs);
    for (const auto& group : groups)
        for (const Conversion* c : group) {
            // Reached only when every worker succeeded, since Convert throws otherwise.
            manifest.Record(c->data, c->key);
            if (!c->log.empty()) manifest.RecordIfPresent(c->log, c->key);
            ++report.converted;
        }

    // Must follow all the recording above; run any earlier, it would delete outputs not yet
    // entered in `current`.
    report.removed = manifest.RemoveStale();
    manifest.Save();
    return report;
}

// Depends only on the base seed and the source's own path in lower case, so adding or reordering
// sources leaves the others' seeds alone. The sixteen hex digits turn back into the full 64-bit
// hash.
std::uint64_t SourceSeed(std::uint64_t seed, const std::string& relative) {
    return std::stoull(Fingerprint().Add(&seed, sizeof seed).Add(Lower(relative)).Hex(), nullptr,
                       16);
}
