#pragma once
// A scratch install tree and the game's sound card without a device, so that the mix is made on
// demand and heard sample for sample. The volume table of these tests holds n / 100 in slot n,
// but 1.5, a factor out of range, in slot 91.
#include "audio/sound/SoundBuffer.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/VolumeTable.h"
#include "content/sounds/StandInWave.h"
#include "data/files/BinaryFileOutStream.h"
#include "render/display/GlobalInterfaces.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

class SoundFixture : public testing::Test {
protected:
    void SetUp() override {
        tree = std::make_unique<TempTree>();
        VolumeTableRecord table;
        for (int slot = 0; slot < VOLUME_SLOTS; ++slot)
            table[static_cast<std::size_t>(slot)] = static_cast<float>(slot) / 100.0f;
        table[91] = 1.5f;
        WriteVolumeTable(table);
    }
    void TearDown() override {
        if (started) ShutdownSoundSystem();
        Globals().directSound.reset();
        tree.reset();
    }

    // The card, then the sound system on it (stereo unless the card is mono).
    void Start(bool mono = false, platform::SoundCardSettings::Output output =
                                      platform::SoundCardSettings::Output::ON_DEMAND) {
        Globals().directSound =
            std::make_unique<platform::SoundCard>(platform::SoundCardSettings{output, mono});
        InitSoundSystem();
        started = true;
    }
    platform::SoundCard& Card() { return *Globals().directSound; }

    static void WriteVolumeTable(const VolumeTableRecord& table) {
        BinaryFileOutStream out("..\\Control\\volume.con", 0);
        out.Write(table.data(), sizeof table);
    }
    // The data file of the sound whose file name is `file`.
    void WriteWave(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        TempTree::Write(*tree / ("Data/" + file + "_" + file + ".wav"), bytes);
    }
    void WriteSamples(const std::string& file, const std::vector<std::uint8_t>& samples) {
        WriteWave(file, WaveFileBytes(samples));
    }

    std::unique_ptr<TempTree> tree;
    bool started = false;
};

// `length` samples holding `level` above silence.
inline std::vector<std::uint8_t> Flat(std::size_t length, int level) {
    return std::vector<std::uint8_t>(length, static_cast<std::uint8_t>(128 + level));
}
