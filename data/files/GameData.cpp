/*
 * Decides which assets are in memory by counting references over a requirement graph. Requests
 * change userRequests down the whole requirement tree; LoadIfNeeded and FreeIfUnneeded then
 * compare the counts with the loaded flag, call Load or Free, and adjust loadRequests of the
 * direct requirements. Group callers change counts first and call SyncGameData afterwards, while
 * Request and Release do both for one asset. ForceLoad ignores the counts and ForceFree insists
 * that they are zero, but both keep the requirements' loadRequests balanced.
 */
#include "data/files/GameData.h"

#include "data/files/InstallPaths.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <sys/stat.h>
#include <vector>

namespace {

// Zero-initialised before any constructor runs, so the start-up order does not matter.
GameData* head = nullptr;
GameData* tail = nullptr;

DataScreenMode& StoredMode() {
    static DataScreenMode mode;
    return mode;
}

void CheckGroup(int group) {
    if (group < 0) Fatal("bad data group:", ' ', group);
}

[[noreturn]] void NotFileBased() {
    FatalError("GameData not file-based");
}

} // namespace

GameData::GameData(int group_, const char* name_) : name(name_), group(group_) {
    CheckGroup(group);
    Append();
}

GameData::GameData(int group_, const char* directory_, const char* file_, const char* name_)
    : directory(directory_), file(file_), name(name_), group(group_) {
    if (!directory || !file || !name) FatalError("file components missing from GameData");
    CheckGroup(group);
    Append();
}

GameData::GameData(InstanceOf, const GameData& master)
    : directory(master.directory), file(master.file), name(master.name), loaded(1), isInstance(1) {}

GameData::~GameData() {
    // An instance has no neighbours and is not the head, so it must leave the list alone. A sole
    // listed asset has no neighbours either, but it is the head and goes on to clear both ends.
    if (!prev && !next && head != this) return;
    (prev ? prev->next : head) = next;
    (next ? next->prev : tail) = prev;
    prev = next = nullptr;
}

void GameData::Append() {
    prev = tail;
    (tail ? tail->next : head) = this;
    tail = this;
}

GameData* GameData::First() {
    return head;
}

const char* GameData::SourceExtension() const {
    NotFileBased();
}
const char* GameData::DataExtension() const {
    NotFileBased();
}

int GameData::Requirements(GameData* const*& list) {
    list = nullptr;
    return 0;
}

const char* GameData::Directory() const {
    if (!directory) NotFileBased();
    return directory;
}

const char* GameData::File() const {
    if (!directory) NotFileBased();
    return file;
}

const char* GameData::Name() const {
    if (!name) FatalError("GameData has no name");
    return name;
}

std::string GameData::SourcePath() const {
    if (!directory) NotFileBased();
    return std::string(ASSETS_DIRECTORY) + "\\" + directory + "\\" + file + SourceExtension();
}

// File "tank", name "hull" and extension ".txt" give \tank_hull.txt under the data directory. The
// asset's own directory is left out, so assets that share all three parts share one file.
std::string GameData::DataPathWith(const char* extension) const {
    return DataDirectory() + "\\" + file + "_" + name + extension;
}

std::string GameData::DataPath() const {
    if (!directory) NotFileBased();
    if (!name) FatalError("GameData has no name");
    return DataPathWith(DataExtension());
}

std::string GameData::TextPath() const {
    if (!directory) NotFileBased();
    if (!name) FatalError("GameData has no name");
    return DataPathWith(".txt");
}

std::ostream& PrintGameData(std::ostream& out, const GameData& asset) {
    return out << asset.ClassName() << ':' << (asset.name ? asset.name : "<noname>");
}

// A flag still set means the walk came back to this asset through its own requirements. Leave
// clears it after the walk, so meeting a shared requirement twice in turn is allowed.
void GameData::Enter() {
    if (inProgress) Fatal("cyclical requirements in GameData:", ' ', *this);
    inProgress = 1;
}

// Counts once per path, not per asset: if A requires B and C, and both require D, one request of A
// adds 2 to D. RemoveUserRequest takes the same paths back, so Requirements must give the same
// list in between.
void AddUserRequest(GameData& x) {
    x.Enter();
    ++x.userRequests;
    GameData* const* list;
    const int count = x.Requirements(list);
    for (int i = 0; i < count; ++i)
        AddUserRequest(*list[i]);
    x.Leave();
}

void RemoveUserRequest(GameData& x) {
    if (x.userRequests == 0) Fatal("negative user request count:", ' ', x);
    x.Enter();
    --x.userRequests;
    GameData* const* list;
    const int count = x.Requirements(list);
    for (int i = 0; i < count; ++i)
        RemoveUserRequest(*list[i]);
    x.Leave();
}

bool LoadIfNeeded(GameData& x) {
    if (x.userRequests == 0 && x.loadRequests == 0) return false;
    if (x.loaded) return false;
    x.Enter();
    GameData* const* list;
    const int count = x.Requirements(list);
    for (int i = 0; i < count; ++i) {
        // Counted before the call, since LoadIfNeeded turns away an asset whose counts are both
        // zero. An already loaded requirement is counted too, because FreeIfUnneeded takes one
        // back from each.
        ++list[i]->loadRequests;
        LoadIfNeeded(*list[i]);
    }
    if (x.loaded) Fatal("cyclical requirements in GameData:", ' ', x);
    x.Load();
    x.loaded = 1;
    x.Leave();
    return true;
}

// Gives back the loadRequests added at loading, but only after x's own Free, so a requirement
// outlives its user. The recursion stops at a requirement that is still counted.
bool FreeIfUnneeded(GameData& x) {
    if (x.userRequests != 0 || x.loadRequests != 0) return false;
    if (!x.loaded) return false;
    x.Free();
    x.loaded = 0;
    GameData* const* list;
    const int count = x.Requirements(list);
    for (int i = 0; i < count; ++i) {
        GameData& r = *list[i];
        if (r.loadRequests == 0) Fatal("negative load request count:", ' ', r);
        --r.loadRequests;
        FreeIfUnneeded(r);
    }
    return true;
}

bool GameData::Request() {
    AddUserRequest(*this);
    return LoadIfNeeded(*this);
}

bool GameData::Release() {
    RemoveUserRequest(*this);
    return FreeIfUnneeded(*this);
}

// Leaves this asset's own counts alone, so without requests it stays loaded only until the next
// SyncGameData or ForceFree.
bool GameData::ForceLoad() {
    if (loaded) return false;
    Enter();
    GameData* const* list;
    const int count = Requirements(list);
    for (int i = 0; i < count; ++i) {
        ++list[i]->loadRequests;
        list[i]->ForceLoad();
    }
    if (loaded) Fatal("cyclical requirements in GameData:", ' ', *this);
    Load();
    loaded = 1;
    Leave();
    return true;
}

void GameData::Demand() {
    if (loaded) return;
    ForceLoad();
}

bool GameData::ForceFree() {
    if (!loaded) return false;
    if (userRequests != 0 || loadRequests != 0)
        Fatal("attempt to free requested GameData:", ' ', *this);
    Free();
    loaded = 0;
    GameData* const* list;
    const int count = Requirements(list);
    for (int i = 0; i < count; ++i) {
        GameData& r = *list[i];
        if (r.loadRequests == 0) Fatal("negative load request count:", ' ', r);
        --r.loadRequests;
        // ForceFree ends the program for a loaded asset that is still counted, so a requirement
        // needed elsewhere must be skipped here.
        if (r.userRequests == 0 && r.loadRequests == 0) r.ForceFree();
    }
    return true;
}

void GameData::CopyArtistFile() {
    const std::string source = SourcePath();
    const std::string target = DataPath();
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(source, bytes) ||
        !platform::WriteFileAtomic(target, bytes.data(), bytes.size()))
        Fatal("error converting artist file:", ' ', source);
    // The source may have been read-only; the copy must not be.
    struct stat st;
    const std::string resolved = platform::ResolvePath(target);
    if (::stat(resolved.c_str(), &st) != 0 || ::chmod(resolved.c_str(), st.st_mode | S_IWUSR) != 0)
        Fatal("error converting artist file attributes:", ' ', target);
}

void RequestGroup(int group) {
    CheckGroup(group);
    for (GameData* x = head; x; x = x->next)
        if (x->group == group) AddUserRequest(*x);
}

void ReleaseGroup(int group) {
    CheckGroup(group);
    for (GameData* x = head; x; x = x->next)
        if (x->group == group) RemoveUserRequest(*x);
}

// One pass is enough for frees: if B is listed before A and needed only by A, B is kept when
// passed, then freed by the recursion once A goes.
void SyncGameData() {
    for (GameData* x = head; x; x = x->next) {
        const bool wanted = x->userRequests != 0 || x->loadRequests != 0;
        if (!wanted && x->loaded)
            FreeIfUnneeded(*x);
        else if (wanted && !x->loaded)
            LoadIfNeeded(*x);
    }
}

void SaveRequestCounts() {
    for (GameData* x = head; x; x = x->next)
        x->savedUserRequests = x->userRequests;
}

// Leaves loadRequests alone, as they follow what is loaded now; the next SyncGameData brings the
// loaded assets into line.
void RestoreRequestCounts() {
    for (GameData* x = head; x; x = x->next)
        x->userRequests = x->savedUserRequests;
}

const DataScreenMode& CurrentDataScreenMode() {
    return StoredMode();
}

void SetDataScreenMode(const DataScreenMode& mode) {
    StoredMode() = mode;
}

void ChangeDataScreenMode(const DataScreenMode& mode) {
    DataScreenMode& stored = StoredMode();
    if (mode.bitDepth != stored.bitDepth)
        for (GameData* x = GameData::First(); x; x = x->Next())
            if (x->IsLoaded()) x->ApplyBitDepth(mode.bitDepth);
    if (mode.textureLevel != stored.textureLevel)
        for (GameData* x = GameData::First(); x; x = x->Next())
            if (x->IsLoaded()) x->ApplyTextureLevel(mode.textureLevel);
    if (mode.shading != stored.shading)
        for (GameData* x = GameData::First(); x; x = x->Next())
            if (x->IsLoaded()) x->ApplyShading(mode.shading);
    // Stored last, so that each setting above is compared with the old mode; a hook asking
    // CurrentDataScreenMode meanwhile still gets the old one.
    stored = mode;
}
