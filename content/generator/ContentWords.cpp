/*
 * Hands out the two words files through const accessors over a shared loader, and flattens a block
 * into one line.
 */
#include "content/generator/ContentWords.h"

#include <algorithm>
#include <filesystem>

ContentWords::ContentWords(std::string folder_) : folder(std::move(folder_)) {}

std::string ContentWords::BesideRecipes(const std::string& recipes) {
    return (std::filesystem::path(recipes) / ".." / "words").lexically_normal().string();
}

std::string ContentWords::Spoken(const Words& words, std::string_view key) {
    std::string text = words.Text(key);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

const Words& ContentWords::Load(std::unique_ptr<Words>& file, const char* name) const {
    // A failed read throws before the assignment, so the pointer stays null and the next call
    // tries again.
    if (!file)
        file =
            std::make_unique<Words>(Words::Read((std::filesystem::path(folder) / name).string()));
    return *file;
}
