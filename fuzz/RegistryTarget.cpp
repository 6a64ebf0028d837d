// The registry file: the keys and values the game and its launcher read, then one value written
// the way the installer writes it, which must read back and leave the other keys readable.
#include "data/files/InstallPaths.h"
#include "fuzz/FuzzSupport.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Control\\registry", data, size);
    fuzz::Survive([] {
        ::setenv("TVEK_REGISTRY", "../Control/registry", 1);
        if (!platform::RegistryReadable()) return;
        std::string value;
        platform::RegistryKeyExists(INSTALL_KEY);
        platform::RegistryReadValue(INSTALL_KEY, "Exe", value);
        platform::RegistryReadValue(INSTALL_OPTIONS_KEY, "1", value);
        platform::RegistryReadValue(INSTALL_OPTIONS_KEY, "2", value);
        platform::RegistrySubkeys("SOFTWARE\\Corvane, Inc.");
        platform::RegistryValueNames(INSTALL_KEY);
        const auto subkeys = platform::RegistrySubkeys("SOFTWARE");
        if (!platform::RegistryWriteValue(INSTALL_KEY, "Exe", "C:\\Tolvek\\Exe")) __builtin_trap();
        if (!platform::RegistryReadValue(INSTALL_KEY, "Exe", value) || value != "C:\\Tolvek\\Exe")
            __builtin_trap();
        if (platform::RegistrySubkeys("SOFTWARE").size() < subkeys.size()) __builtin_trap();
    });
    return 0;
}
