// The "options" file, loaded as the game's start loads it: the file lies in Exe, the player's
// input is made first, then the settings, built with the start's menu, read the file and write it
// back when they end. The first byte of the input stands for the machine (see OptionsMachine.h).
//
// Whatever the file, the settings loaded save as a valid file, and that file loads again to the
// same settings, menu, music volume and joystick buttons. A valid file applied alone gives back
// its bytes.
#include "framework/sound/MusicControl.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/OptionsMachine.h"
#include "platform/files/Files.h"

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a load leaves: everything the file and the machine decide.
struct Loaded {
    Bytes bytes;
    std::vector<std::int32_t> states;
    std::string menu;
    float volume = 0.0f;
    std::uint32_t masks[3] = {};
    bool fullScreenForced = false;
    bool operator==(const Loaded&) const = default;
};

Bytes OptionsOf(GameSettings& settings) {
    const auto bytes = settings.OptionsBytes();
    return Bytes(bytes.begin(), bytes.end());
}

Loaded Seen(const fuzz::Start& start) {
    Loaded seen;
    seen.bytes = OptionsOf(*start.settings);
    // A dialog's choice has no menu entry, so only its tick counts there: the accelerator's
    // choices start greyed, which nothing shows, and a file gives them back plain.
    for (const auto& item : start.settings->Items()) {
        const bool inMenu = item->IsRemoved() || start.menu->Find(item->identifier);
        seen.states.push_back(inMenu ? item->state : item->IsTicked());
    }
    seen.menu = platform::DescribeMenu(*start.menu);
    seen.volume = GetMusicVolume();
    for (int button = 0; button < 3; ++button)
        seen.masks[button] = start.input.ButtonMask(button);
    seen.fullScreenForced = start.settings->IsFullScreenForced();
    return seen;
}

void LoadTwice(const Bytes& file) {
    Loaded first;
    {
        const fuzz::Start start;
        first = Seen(start);
    }
    Bytes saved;
    if (!GameSettings::AreOptionsValid(first.bytes) || !platform::ReadFile(OPTIONS_FILE, saved) ||
        saved != first.bytes)
        __builtin_trap();
    const fuzz::Start again;
    if (!(Seen(again) == first)) __builtin_trap();
    if (GameSettings::AreOptionsValid(file)) {
        again.settings->ApplyOptionsBytes(file);
        if (OptionsOf(*again.settings) != file) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Prefix machine(data, size, 1);
    fuzz::SetMachine(machine.Byte(0));
    fuzz::WriteInput(OPTIONS_FILE, data, size);
    fuzz::Survive([file = Bytes(data, data + size)] { LoadTwice(file); });
    fuzz::EndMachine();
    return 0;
}
