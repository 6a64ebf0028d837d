#pragma once
// The names of the display's result codes, for the fatal messages.
#include <cstdint>
#include <string>

// Copies the code's name with its terminating zero into buffer (at least 35 characters); a code
// not in the table leaves an empty string.
void DDErrorName(std::int32_t code, char* buffer);

// The same name as a string.
std::string DDErrorText(std::int32_t code);
