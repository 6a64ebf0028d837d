#pragma once
// A furnace of the hallway: solid scenery with its flame at its foot, 74 below its position and
// 4.4 ahead. The flame is a FlameZone holding a fire, where the hero lights the match he
// carries; the furnace owns it and deletes it (and so its fire) with itself. It has no behaviour.
#include "framework/objects/Smart.h"
#include "framework/states/MotiveState.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

class FixedProxy;
class SimpleModel;

class Furnace : public ClassMember<Furnace, AllFixedProps> {
public:
    static const ClassID& ClassId() { return FURNACE_CLASS_ID; }

    // Where the flame burns, in the furnace's own axes.
    static constexpr float FLAME_AHEAD = 4.4f;
    static constexpr float FLAME_BELOW = 74.0f;

    Furnace(const Position& position, const Orientation& orientation);
    ~Furnace() override;

    const Position& FlamePosition() const { return flame; }
    const Smart<Thing>& Flame() const { return zone; }

    static SimpleModel& Model();
    static FixedProxy& Proxy();

private:
    Smart<Thing> zone;
    Position flame;
};
