#pragma once
// The words folder of a content build (content/words): the voice lines in "voices.txt" and the
// movies' narration and captions in "movies.txt", each read once, when a recipe first needs it.
#include "content/voices/WordsFile.h"

#include <memory>
#include <string>

class ContentWords {
public:
    explicit ContentWords(std::string folder);
    // Beside the recipes folder, as the checkout lays them out: "<recipes>/../words".
    static std::string BesideRecipes(const std::string& recipes);

    const std::string& Folder() const { return folder; }
    // Throw std::runtime_error when the file cannot be read or is malformed.
    const WordsFile& Voices() const { return Load(voices, "voices.txt"); }
    const WordsFile& Movies() const { return Load(movies, "movies.txt"); }

private:
    const WordsFile& Load(std::unique_ptr<WordsFile>& file, const char* name) const;

    std::string folder;
    mutable std::unique_ptr<WordsFile> voices, movies;
};
