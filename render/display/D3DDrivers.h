#pragma once
// The list of 3D drivers, enumerated once at start, and the choice of a driver for a screen mode.
#include "framework/core/GrowableArray.h"
#include "platform/rm/Drivers.h"

#include <cstdint>

struct D3DDriverRecord {
    char description[50] = {}; // at most 49 characters; longer ones are cut
    char name[30] = {};        // at most 29 characters
    platform::DeviceDescription hardware;
    platform::DeviceDescription software;
    platform::DriverId guid{};
};

// What a screen mode asks of a driver: hardware or not, and the colour model (1 mono, 2 RGB).
struct D3DDriverRequest {
    std::uint8_t hardware = 0;
    std::uint32_t colorModel = 1;
};

// The global list; it starts empty.
GrowableArray<D3DDriverRecord>& D3DDriverList();

// Empties the list and appends one record per driver of the layer, in its order.
void EnumerateD3DDrivers();

// The first driver in list order that fits, or null (the default driver):
// - hardware: the hardware description's colour models hold every bit asked for, its z-buffer
//   depths include 16 bits and it keeps textures in video memory;
// - software: the software description's colour model is the one asked for, its only z-buffer
//   depth is 16 bits and it keeps textures in system memory.
const platform::DriverId* FindD3DDriver(const D3DDriverRequest& request);
bool HasD3DDriver(const D3DDriverRequest& request);
