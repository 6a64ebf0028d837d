// Sight: a robot bug asks whether its line of sight to the hero is clear of furniture, while the
// hero moves and a piece is carried away. It tries the piece that blocked its last test first,
// then the pieces in the order they were built; each line test is shown.
#include "testkit/worlds/CollisionWorld.h"
#include "tools/tvek-sim/CollisionScenarios.h"

#include <functional>
#include <iomanip>

void RunSightScenario(const SimOptions&, std::ostream& out) {
    CollisionWorld world;
    const Vector cube(1, 1, 1);
    world.AddFurniture(TABLE_ID, Position(6, 0, 0), cube, &out);
    BoxFurniture* chair = &world.AddFurniture(CHAIR_ID, Position(3, 0, 0), cube, &out);
    world.AddFurniture(SHELF_ID, Position(3, 5, 0), cube, &out);
    Robot& robot = world.AddRobot(Position());
    Ball& hero = world.AddBall("hero", 0.5f, Position(10, 0, 0), NULLVECTOR);
    out << std::fixed << std::setprecision(1);
    out << "boxes of size 2: a table at (6, 0, 0), a chair at (3, 0, 0), a shelf at (3, 5, 0), "
           "built in that order; the robot at the origin\n";

    const auto place = [](Thing& thing, const Position& where) {
        thing.Place(where, Orientation());
    };
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"the hero at (10, 0, 0)", [] {}},
        {"again", [] {}},
        {"the hero at (4.5, 0, 0)", [&] { place(hero, Position(4.5f, 0, 0)); }},
        {"the hero at (4.5, 0.5, 0)", [&] { place(hero, Position(4.5f, 0.5f, 0)); }},
        {"the hero at (0, 5, 0)", [&] { place(hero, Position(0, 5, 0)); }},
        {"the hero at (4.5, 0, 0)", [&] { place(hero, Position(4.5f, 0, 0)); }},
        {"the chair carried away, the hero at (10, 0, 0)",
         [&] {
             delete chair;
             place(hero, Position(10, 0, 0));
         }},
        {"the robot on the hero's spot, inside the table",
         [&] {
             place(hero, Position(6, 0, 0));
             place(robot, Position(6, 0, 0));
         }},
    };
    for (const auto& s : steps) {
        s.step();
        out << s.what << '\n';
        const bool clear = robot.IsLineClearOfFurniture(&hero);
        out << (clear ? "  clear" : "  blocked") << ", remembers ";
        if (robot.blockingFurniture == 0)
            out << "nothing\n";
        else
            out << "the " << NameOf(robot.blockingFurniture.Get()) << '\n';
    }
}
