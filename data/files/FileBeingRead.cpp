#include "data/files/FileBeingRead.h"

#include "platform/fatal/ErrorBox.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <utility>

namespace {

// The file each thread is reading now; a failure on another thread is not this file's fault.
thread_local FileBeingRead* innermost = nullptr;

} // namespace

FileBeingRead::FileBeingRead(std::string_view path_, std::function<std::string()> what_)
    : path(platform::NativePath(path_)), what(std::move(what_)), outer(innermost),
      key(platform::AddErrorBoxPreparation([this] {
          if (innermost == this) Say();
      })) {
    innermost = this;
}

FileBeingRead::~FileBeingRead() {
    platform::RemoveErrorBoxPreparation(key);
    innermost = outer;
}

void FileBeingRead::Say() const {
    const std::string found = damage.empty() && what ? what() : damage;
    if (found.empty()) return;
    const std::string line = "damaged " + path + ": " + found + "\n";
    std::fputs(line.c_str(), stderr);
}
