/*
 * Keeps one process-wide list of 3D driver records and picks the first that suits a request.
 * EnumerateD3DDrivers must run before a search; until then the list is empty and FindD3DDriver
 * answers null.
 */
#include "render/display/D3DDrivers.h"

#include <cstring>

namespace {

template <std::size_t N>
void CopyCut(char (&field)[N], const std::string& text) {
    // A 60-character text in a field of 50 keeps 49 characters, leaving the last byte for the
    // zero.
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool Fits(const D3DDriverRecord& driver, const D3DDriverRequest& request) {
    if (request.hardware) {
        const auto& hal = driver.hardware;
        // Model 2 fits a driver offering 3 here, while the software test below wants exactly 2.
        return (hal.colorModel & request.colorModel) == request.colorModel &&
               (hal.zBufferDepths & platform::ZBUFFER_DEPTH_16) != 0 &&
               (hal.deviceCaps & platform::TEXTURE_VIDEO_MEMORY) != 0;
    }
    const auto& hel = driver.software;
    return hel.colorModel == request.colorModel &&
           hel.zBufferDepths == platform::ZBUFFER_DEPTH_16 &&
           (hel.deviceCaps & platform::TEXTURE_SYSTEM_MEMORY) != 0;
}

} // namespace

GrowableArray<D3DDriverRecord>& D3DDriverList() {
    static auto* list = new GrowableArray<D3DDriverRecord>;
    return *list;
}

void EnumerateD3DDrivers() {
    auto& list = D3DDriverList();
    list.Clear();
    for (const auto& driver : platform::EnumerateDrivers()) {
        D3DDriverRecord record;
        CopyCut(record.description, driver.description);
        CopyCut(record.name, driver.name);
        record.hardware = driver.hardware;
        record.software = driver.software;
        record.guid = driver.id;
        list.Append(record);
    }
}

const platform::DriverId* FindD3DDriver(const D3DDriverRequest& request) {
    auto& list = D3DDriverList();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        // Points into the list, so it must not be kept across another enumeration, which clears
        // the records.
        if (Fits(list[i], request)) return &list[i].guid;
    }
    return nullptr;
}

bool HasD3DDriver(const D3DDriverRequest& request) {
    return FindD3DDriver(request) != nullptr;
}
