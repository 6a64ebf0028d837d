#include "content/generator/ContentWords.h"

#include <filesystem>

ContentWords::ContentWords(std::string folder_) : folder(std::move(folder_)) {}

std::string ContentWords::BesideRecipes(const std::string& recipes) {
    return (std::filesystem::path(recipes) / ".." / "words").lexically_normal().string();
}

const WordsFile& ContentWords::Load(std::unique_ptr<WordsFile>& file, const char* name) const {
    if (!file)
        file = std::make_unique<WordsFile>(
            WordsFile::Read((std::filesystem::path(folder) / name).string()));
    return *file;
}
