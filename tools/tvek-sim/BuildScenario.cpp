// A level built from its layout file, from the install tree's Exe: each object in the order the
// builders make it, with the arguments it was given.
#include "level/SceneBuilders.h"
#include "testkit/worlds/LevelWorld.h"
#include "tools/tvek-sim/Scenario.h"

#include <cmath>
#include <filesystem>
#include <iomanip>

namespace {

// Three decimals, with no "-0.000" for what rounds to zero.
float Shown(float value) {
    const float rounded = std::round(value * 1000.0f) / 1000.0f;
    return rounded == 0.0f ? 0.0f : rounded;
}

void PrintVector(std::ostream& out, const char* name, const Vector& v) {
    out << ' ' << name << " (" << Shown(v.x) << ", " << Shown(v.y) << ", " << Shown(v.z) << ')';
}

} // namespace

void RunBuildScenario(const SimOptions& options, std::ostream& out) {
    LevelWorldOptions o;
    o.level = options.level;
    LevelWorld world(std::filesystem::current_path().parent_path(), o);
    int made = 0;
    out << std::fixed << std::setprecision(3);
    WatchBuilding([&](const BuiltObject& object) {
        out << ++made << ' ' << object.className;
        if (object.position) PrintVector(out, "at", *object.position);
        if (object.orientation) {
            PrintVector(out, "forward", object.orientation->forward);
            PrintVector(out, "up", object.orientation->up);
        }
        if (!object.arguments.empty()) out << ' ' << object.arguments;
        out << '\n';
    });
    world.Build();
    WatchBuilding(nullptr);
    out << made << " objects\n";
}
