#include "data/files/UnopenedFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "framework/core/FatalError.h"
#include "platform/fatal/ErrorBox.h"

namespace {

// Removes the line again when the fatal path is left by a throw (the fuzz targets' exit hook).
class ErrorLine {
public:
    explicit ErrorLine(std::string text)
        : line(std::move(text)),
          key(platform::AddErrorBoxPreparation([this] { std::fputs(line.c_str(), stderr); })) {}
    ~ErrorLine() { platform::RemoveErrorBoxPreparation(key); }
    ErrorLine(const ErrorLine&) = delete;
    ErrorLine& operator=(const ErrorLine&) = delete;

private:
    std::string line;
    int key;
};

} // namespace

void FailToOpenFileStream(std::string_view path, int error) {
    FailToOpen(path, error, "Unable to open file stream");
}

void FailToOpen(std::string_view path, int error, const char* text) {
    const ErrorLine said("cannot open " + std::string(path) + ": " + std::strerror(error) + "\n");
    FatalError(text);
}
