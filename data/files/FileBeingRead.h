#pragma once
// Names the data file being read when a fatal check ends the program. The box keeps the game's
// own text; standard error says, on the line after it, "damaged <path>: <what>", so that a player
// or a maintainer knows which of the tree's files to replace and where its reader stopped.
//
// `what` is asked for only on the fatal path, so that it can tell how far the reader got; an
// empty answer says nothing (a file not open yet, whose open failure speaks for itself). Scopes
// nest: only the innermost one of the thread that fails speaks, so an empty scope around a check
// that is no file's fault keeps the files being read out of it. The line goes with the scope,
// also when the fatal path is left by a throw (the fuzz targets' exit hook).
#include <functional>
#include <string>
#include <string_view>

class FileBeingRead {
public:
    FileBeingRead(std::string_view path, std::function<std::string()> what);
    ~FileBeingRead();
    FileBeingRead(const FileBeingRead&) = delete;
    FileBeingRead& operator=(const FileBeingRead&) = delete;

    // What the reader found wrong; said in place of `what`.
    void SetDamage(std::string found) { damage = std::move(found); }

private:
    void Say() const;

    std::string path; // as this system writes it
    std::function<std::string()> what;
    std::string damage;
    FileBeingRead* outer;
    int key;
};
