#pragma once
// A piece of cheese lying in a room: what the hero's carried cheese becomes when the hero lets go
// of it. A falling cheese (mode 1) drops at 10 units/s², bouncing off furniture, rooms and fixed
// props; four landings in a row on a surface that faces up (within 10° of level) replace it by a
// resting cheese (mode 0), lowered by the sphere's radius less 0.55 and turned to face NORTH,
// that neither moves nor turns nor touches them any more. Any other contact (a wall, a slope)
// starts the fall again and the count anew. The hero takes either kind back by touching it.
//
// The "cheese" block sizes the sphere; it is read before the sphere is built, at the first load,
// and a cheese made before that is fatal.
#include "world/groups/ObjectGroups.h"
#include "framework/states/MotiveState.h"

#include <cstdint>

class SimpleModel;
class SphereProxy;

// The ITEM class "Cheese".
inline constinit ClassID CHEESE_CLASS_ID;

// The "cheese" parameter block.
struct CheeseParameters {
    std::uint16_t radius; // of the sphere, whole units
};
static_assert(sizeof(CheeseParameters) == 2);

extern CheeseParameters cheeseParameters;

// The start-up step: the block from the control directory, then (once) the sphere.
void LoadCheeseParameters();

class Cheese : public ClassMember<Cheese, AllProps> {
public:
    static const ClassID& ClassId() { return CHEESE_CLASS_ID; }

    static constexpr std::int32_t RESTING = 0;
    static constexpr std::int32_t FALLING = 1;
    // Landings in a row that settle a falling cheese.
    static constexpr std::int32_t LANDINGS_TO_SETTLE = 4;

    // mode: RESTING or FALLING; another is fatal.
    Cheese(const Position& position, const Orientation& orientation, std::int32_t mode);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MotiveBeginHandler(Motive& motive) override;

    static SimpleModel& Model();
    // Fatal before the block is loaded.
    static SphereProxy& Proxy();
    static const MotiveState& Mode(std::int32_t mode);

    std::int32_t hits = 0;
};
