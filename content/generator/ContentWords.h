#pragma once
// The words folder of a content build (content/words) as the voices and the movies read it: the
// voice lines in "voices.txt" and the movies' narration and captions in "movies.txt", each read
// once, when a recipe first needs it.
#include "content/words/Words.h"

#include <memory>
#include <string>

class ContentWords {
public:
    explicit ContentWords(std::string folder);
    // Beside the recipes folder, as the checkout lays them out: "<recipes>/../words".
    static std::string BesideRecipes(const std::string& recipes);

    const std::string& Folder() const { return folder; }
    // Throw WordsError when the file cannot be read or is malformed.
    const Words& Voices() const { return Load(voices, "voices.txt"); }
    const Words& Movies() const { return Load(movies, "movies.txt"); }

    // A block's lines joined by spaces: one sentence to speak or to lay out as a caption.
    static std::string Spoken(const Words& words, std::string_view key);

private:
    const Words& Load(std::unique_ptr<Words>& file, const char* name) const;

    std::string folder;
    mutable std::unique_ptr<Words> voices, movies;
};
