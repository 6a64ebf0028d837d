#pragma once
// Writes 5-6-5 pixels as an 8-bit RGB PNG (each channel widened by repeating its top bits).
#include <cstdint>
#include <string>
#include <vector>

bool WritePng565(const std::string& path, const std::vector<std::uint16_t>& pixels, int width,
                 int height);
