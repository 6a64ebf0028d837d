#pragma once
// The scene builders: a level's objects made from its layout file (LayoutRecords.h). The main
// loop calls RequestScene, then SyncGameData, then BuildScene on a fresh, empty scene. BuildScene
// makes the level's Director first, then its MusicBox, then runs the level's builder, which opens
// the layout, makes the light, the room and the level's own furniture, props and characters, and
// hands the file to PopulateLevel for the tail every level shares.
//
// Objects are made in file order, each one as soon as its record is read and before the next
// record is read, so a class's instance list follows the file: the Director gives a wave's plans
// to the robot doors in the order of their records, and the newest nid's door is the last one's.
// The builders keep nothing: every object belongs to the current scene.
//
// Faults: a level index outside 0..7 ("RequestScene index out of range: N", "BuildScene index out
// of range: N"), a hero already in the scene when the tail begins, and every fault of the file
// (the ControlFile's) are fatal; values out of range are refused by the constructors given them.
#include "framework/math/Orientation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Communicator;
class ControlFile;
class GameControl;

// Requests the data groups of GameControl's current level; loads nothing.
void RequestScene(GameControl* control);
// Makes the Director, the MusicBox and the level of GameControl's current level in the current
// scene. The Communicator may be null (nothing shows the counters).
void BuildScene(GameControl* control, Communicator* communicator);
// The same for the level given, which GameControl's current scene must be: the index is checked
// before anything is requested or made.
void RequestScene(std::int32_t level);
void BuildScene(std::int32_t level, GameControl* control, Communicator* communicator);
// The shared tail of a layout, from the open file: the camera, the hero, the food, the robot
// bugs, the nid's doors and the robot doors.
void PopulateLevel(ControlFile& file);

// An object as the builders make it, for the tools that show a level's making: the class, the
// placement (none for the Director, the MusicBox and the positions-only things) and the other
// arguments in the constructor's order, written out.
struct BuiltObject {
    std::string className;
    std::optional<Position> position;
    std::optional<Orientation> orientation;
    std::string arguments;
};
using BuildWatcher = std::function<void(const BuiltObject&)>;
// Told of each object right after it is made; empty: nobody (the game).
void WatchBuilding(BuildWatcher watcher);

// The start-up step of everything a level's builders make: the classes in the game's order of
// registration, then their parameter blocks and the food's texture step. Once; after
// InitializeClassIDs, before any level is built.
void RegisterSceneClasses();
void LoadSceneParameters();
