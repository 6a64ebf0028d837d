#pragma once
// The recipes: one row per artist file, in the tables (*.txt) of the recipes folder:
//
//     # source (under Assets)   builder    options
//     statspit\ssp_easy.3ds     furniture  style=crate size=30,40,30 variants=5 colour=#607080
//     Primitives\sparkle.mbm    spark      colours=yellow,orange
//     icons\ic_9.bmp            icon       lines="9"
//
// The source names the file the way its declarations do ('\' or '/', any case). Options are
// key=value words; lists are comma-separated, text lines '|'-separated. A row that no
// declaration uses, two rows for one file, and an option the builder does not read are faults.
#include "content/generator/TableText.h"
#include "content/pictures/Picture.h"
#include "framework/math/Vector.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Recipe {
public:
    Recipe(std::string source, std::string builder, std::map<std::string, std::string> options,
           std::string where);

    const std::string& Source() const { return source; }
    const std::string& Builder() const { return builder; }
    const std::string& Where() const { return where; }

    bool Has(const std::string& key) const { return options.count(key) != 0; }
    float Number(const std::string& key, float otherwise) const;
    int Integer(const std::string& key, int otherwise, int low, int high) const;
    bool Flag(const std::string& key, bool otherwise) const;
    std::string Text(const std::string& key, const std::string& otherwise) const;
    std::vector<std::string> Lines(const std::string& key) const;
    // One number for all three sides, or three: x, y, z.
    Vector Size(const std::string& key, const Vector& otherwise) const;
    // A colour name (the game's named colours and a few more), #rrggbb, or r,g,b in 0..255.
    Rgb Colour(const std::string& key, const Rgb& otherwise) const;
    std::vector<Rgb> Colours(const std::string& key) const;

    // Throws ContentError naming the row when an option was never read.
    void CheckAllRead() const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    const std::string* Find(const std::string& key) const;

    std::string source, builder;
    std::map<std::string, std::string> options;
    std::string where;
    mutable std::set<std::string> read;
};

class RecipeBook {
public:
    // Reads every table of the folder.
    explicit RecipeBook(const std::string& folder);
    RecipeBook() = default;

    // The row for a source path as its declarations give it, or none.
    const Recipe* Find(const std::string& source) const;
    const std::string& Folder() const { return folder; }
    // Rows never found, for the fault that names them.
    std::vector<const Recipe*> Unused() const;

    // Sources compare ignoring case and the kind of slash, as the game's files do.
    static std::string Key(const std::string& source);

private:
    std::string folder;
    std::map<std::string, Recipe> rows;
    mutable std::set<std::string> found;
};

Rgb ParseColour(const std::string& text, bool& ok);
