#pragma once
// The name of a control file the game reads ("..\Assets\ControlFiles\<name>.txt"), declared as
// a static object beside the code that reads it, so that the tools can list every control file
// the game needs. Like the GameData list, the list is in construction order and needs no
// start-up order: its ends are zero before any constructor runs.
class ControlFileName {
public:
    explicit ControlFileName(const char* name);
    ~ControlFileName();
    ControlFileName(const ControlFileName&) = delete;
    ControlFileName& operator=(const ControlFileName&) = delete;

    const char* Name() const { return name; }
    static const ControlFileName* First();
    const ControlFileName* Next() const { return next; }

private:
    const char* name;
    ControlFileName* prev = nullptr;
    ControlFileName* next = nullptr;
};
