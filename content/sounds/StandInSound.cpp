/*
 * Puts a sound's source file on disk, from a wave made by the sound's name or from given bytes,
 * then converts it; a failed write goes to Fatal.
 */
#include "content/sounds/StandInSound.h"

#include "audio/sound/Sound.h"
#include "content/sounds/StandInWave.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <filesystem>
#include <system_error>

void WriteStandInSound(Sound& sound) {
    WriteStandInSound(sound, MakeStandInWave(sound.Name()));
}

void WriteStandInSound(Sound& sound, const std::vector<std::uint8_t>& bytes) {
    const std::string source = sound.SourcePath();
    const std::filesystem::path native = platform::ResolvePath(source);
    std::error_code error;
    // The error code keeps a failure here from throwing; only the write below is checked.
    std::filesystem::create_directories(native.parent_path(), error);
    if (!platform::WriteFileAtomic(source, bytes.data(), bytes.size()))
        Fatal("cannot write the stand-in sound ", source);
    sound.Convert();
}
