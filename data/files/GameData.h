#pragma once
// Every loadable asset is a GameData: a static object that records where its data lives and
// which data group it belongs to. Assets are requested by group and by the assets that require
// them; SyncGameData then loads what is requested and frees what nobody needs.
//
// Two counts decide: userRequests (own requests plus those of every asset above in the
// requirement tree) and loadRequests (loaded assets that list this one as a requirement). An
// asset is needed while either is non-zero. Requirements are loaded before the asset that needs
// them and freed after it. A requirement cycle is fatal ("cyclical requirements in GameData:").
#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

class GameData {
public:
    GameData(int group, const char* name);
    GameData(int group, const char* directory, const char* file, const char* name);
    virtual ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    virtual const char* SourceExtension() const;
    virtual const char* DataExtension() const;
    virtual const char* ClassName() const = 0;
    // Sets `list` to the assets that must be loaded first (valid until the next call).
    virtual int Requirements(GameData* const*& list);
    virtual void Convert() {}
    virtual void Load() {}
    virtual void Free() {}
    virtual void ApplyTextureLevel(int) {}
    virtual void ApplyShading(std::uint8_t) {}
    virtual void ApplyBitDepth(int) {}

    // Has a source and a data file (a directory and a file name); tools ask before the paths.
    bool IsFileBased() const { return directory != nullptr; }
    const char* Directory() const;
    const char* File() const;
    const char* Name() const;
    int Group() const { return group; }
    bool IsLoaded() const { return loaded != 0; }
    int UserRequests() const { return userRequests; }
    int LoadRequests() const { return loadRequests; }
    bool IsInstance() const { return isInstance != 0; }

    std::string SourcePath() const;
    std::string DataPath() const;
    std::string TextPath() const;

    // True when the asset was loaded (freed) now.
    bool Request();
    bool Release();
    // Loads the asset unless it is loaded, without touching its counts.
    void Demand();
    bool ForceLoad();
    bool ForceFree();

    // The default conversion of assets whose data file is their source.
    void CopyArtistFile();

    // The list of every asset, in construction order.
    static GameData* First();
    GameData* Next() const { return next; }

protected:
    // For the instances of BaseRecord: not on the list, born loaded.
    struct InstanceOf {};
    GameData(InstanceOf, const GameData& master);

private:
    friend void RequestGroup(int group);
    friend void ReleaseGroup(int group);
    friend void SyncGameData();
    friend void SaveRequestCounts();
    friend void RestoreRequestCounts();
    friend void RemoveUserRequest(GameData& x);
    friend void AddUserRequest(GameData& x);
    friend bool LoadIfNeeded(GameData& x);
    friend bool FreeIfUnneeded(GameData& x);
    friend std::ostream& PrintGameData(std::ostream& out, const GameData& asset);

    void Append();
    std::string DataPathWith(const char* extension) const;
    // Marks the asset while a walk of its requirements runs, so that a cycle is caught.
    void Enter();
    void Leave() { inProgress = 0; }

    const char* directory = nullptr;
    const char* file = nullptr;
    const char* name = nullptr;
    std::int32_t group = 0;
    // Read by the music timer thread, which never loads: it plays a track only when it is loaded.
    std::atomic<std::uint8_t> loaded = 0;
    std::int16_t userRequests = 0;
    std::int16_t loadRequests = 0;
    std::int16_t savedUserRequests = 0;
    std::uint8_t isInstance = 0;
    std::uint8_t inProgress = 0;
    GameData* prev = nullptr;
    GameData* next = nullptr;
};

// Class name, ':' and the name, or "<noname>".
std::ostream& PrintGameData(std::ostream& out, const GameData& asset);
inline std::ostream& operator<<(std::ostream& out, const GameData& asset) {
    return PrintGameData(out, asset);
}

void AddUserRequest(GameData& x);
void RemoveUserRequest(GameData& x);
bool LoadIfNeeded(GameData& x);
bool FreeIfUnneeded(GameData& x);

// Adjust the counts of every asset of the group; nothing loads or frees before SyncGameData.
void RequestGroup(int group);
void ReleaseGroup(int group);
void SyncGameData();
void SaveRequestCounts();
void RestoreRequestCounts();

// The screen settings loaded assets react to, as the display layer's ScreenMode holds them.
struct DataScreenMode {
    int bitDepth = 16;
    int textureLevel = 0;
    std::uint8_t shading = 1;
};

const DataScreenMode& CurrentDataScreenMode();
void SetDataScreenMode(const DataScreenMode& mode);
// Notifies the loaded assets of each setting that changed: bit depth, texture level, shading.
void ChangeDataScreenMode(const DataScreenMode& mode);
