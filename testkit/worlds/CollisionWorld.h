#pragma once
// The world of the collision scenarios, shared with the collision benchmark: balls, a room,
// furniture and robot bugs that look across it, each class as the game builds its own (the room
// and furniture on fixed BSP proxies, the balls on spheres), and a tick in the game's order: the
// state pass, where the bump notices of the last collision pass arrive, the motion, the collision
// pass, then the clock.
#include "data/collision/FixedProxy.h"
#include "data/collision/RoomProxy.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/Scene.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FrameModel.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/ObjectGroups.h"
#include "world/things/Gozone.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline constinit ClassID BALL_ID;  // ITEM
inline constinit ClassID ROOM_ID;  // ITEM
inline constinit ClassID ROBOT_ID; // ITEM
inline constinit ClassID TABLE_ID; // ICON
inline constinit ClassID CHAIR_ID; // ICON
inline constinit ClassID SHELF_ID; // ICON

// Once per process, after the framework's own classes.
void RegisterCollisionWorld();

// "(x, y, z)" in the stream's format.
void PrintVector(std::ostream& out, const Vector& v);

// A moving sphere that collides with balls, rooms and furniture and asks to be told of it all.
// Its notices are printed, with its name, to the output it was given, if any.
class Ball : public Gozone {
public:
    Ball(std::string name, Proxy& proxy, const Position& where, const Vector& velocity,
         std::ostream* out);
    void BumpHandler(CharacterStates&, const BumpInfo& bump) override;
    // No drag and no friction, elasticity 1: it bounces off what has elasticity 1 keeping its
    // energy.
    void MakeElastic();
    // Where the notices go from now on; null for nowhere.
    void TellTo(std::ostream* output) { out = output; }
    // "  A at (x, y, z) moving (x, y, z), exchanges n"
    void PrintState(std::ostream& output) const;

    const std::string name;

private:
    std::ostream* out;
};

// The name a notice gives the other thing: a ball's own, else its class.
std::string NameOf(const Thing* thing);

class BoxRoom : public AllRooms {
public:
    BoxRoom(Model& model, Proxy& proxy);
};

class BoxFurniture : public AllFurniture {
public:
    BoxFurniture(ClassID icon, Model& model, Proxy& proxy, const Position& where);
};

// A robot bug that stands and looks; IsLineClearOfFurniture is all it does.
class Robot : public AllRoboBugs {
public:
    Robot(Model& model, Proxy& proxy, const Position& where);
};

// The assets and the scene; the things belong to the scene, which goes first.
class CollisionWorld {
public:
    // Starts the frame timing afresh: the clock at 0.
    CollisionWorld();
    ~CollisionWorld();

    // The inside of the box around the centre, at the origin as every room stands.
    BoxRoom& AddRoom(const Position& centre, const Vector& half);
    Ball& AddBall(const std::string& name, float radius, const Position& where,
                  const Vector& velocity, std::ostream* out = nullptr);
    // A solid box on a fixed BSP proxy of its own, which says its line tests to the output.
    BoxFurniture& AddFurniture(ClassID icon, const Position& centre, const Vector& half,
                               std::ostream* out = nullptr);
    Robot& AddRobot(const Position& where);

    // One frame of dt seconds.
    static void Tick(float dt);
    // Frames with their number and clock, each followed by the state of the balls.
    static void RunFrames(std::ostream& out, const std::vector<Ball*>& balls, int frames, float dt);

    // Fatal without AddRoom.
    BoxRoom& TheRoom();

private:
    FrameModel model{1};
    std::unique_ptr<RoomProxy> roomProxy;
    BoxRoom* room = nullptr;
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::unique_ptr<Scene> scene;
};
