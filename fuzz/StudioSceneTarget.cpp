// 3D Studio scenes (".3ds"), the artists' sources the converters read: the file read through
// lib3ds, loaded as the artist model with its hierarchy linked, its axes converted, each
// material and mesh checked as the converters check them, the pre-order walk and the log.
#include "data/convert/ArtistModel.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <link.h>
#include <sstream>

namespace {

// lib3ds counts the chunks it is inside in a zero-initialised global string, and a read it
// abandons half-way leaves its count raised. The game's fatal path ends the process, so nothing
// is left behind there; here the next run goes on in the same process, so the library's
// zero-initialised data is cleared again, as a new process has it.
struct ZeroData {
    unsigned char* at = nullptr;
    std::size_t size = 0;
};

ZeroData FindLib3dsZeroData() {
    ZeroData found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "lib3ds")) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& p = info->dlpi_phdr[i];
                if (p.p_type != PT_LOAD || !(p.p_flags & PF_W) || p.p_memsz <= p.p_filesz) continue;
                auto* zero = static_cast<ZeroData*>(data);
                zero->at =
                    reinterpret_cast<unsigned char*>(info->dlpi_addr + p.p_vaddr + p.p_filesz);
                zero->size = p.p_memsz - p.p_filesz;
            }
            return 1;
        },
        &found);
    if (!found.at) __builtin_trap(); // the library is not loaded where the target expects it
    return found;
}

} // namespace

// lib3ds's readers drop the key or record they were filling when a read fails half-way, and the
// game then ends on its fatal path. Everything lib3ds hands over complete is freed by the
// reader's own deleters, and leaks of the game's code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:lib3ds_\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ZeroData lib3ds = FindLib3dsZeroData();
    const bool read = fuzz::Survive([&] {
        ArtistModel model;
        model.Load(Database3DS::Read(data, size, "any.3ds"));
        model.ConvertAxes();
        for (const ArtistMaterial& material : model.Materials())
            ConvertMaterial(material);
        for (const ArtistMesh& mesh : model.Meshes())
            CheckedGroups(mesh, model.Materials());
        model.PreOrder();
        std::ostringstream log;
        model.Dump(log);
    });
    if (!read) std::memset(lib3ds.at, 0, lib3ds.size);
    return 0;
}
