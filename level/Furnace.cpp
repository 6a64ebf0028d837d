/*
 * Builds furnaces that share one model and one collision proxy, and gives each its own flame zone,
 * made in the constructor and deleted in the destructor.
 */
#include "level/Furnace.h"

#include "data/collision/FixedProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "level/Zones.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "rooms/SharedAssets.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"

namespace {

constexpr int GROUP = 16;

struct FurnaceAssets {
    TextureSet set{GROUP, &SharedTexture("ST_METAL")};
    SimpleModel model{GROUP, "Props", "FR_FRNCE", &set};
    FixedProxy proxy{GROUP, "Props", "FR_PROXY"};
};

// The assets are built once, at the first call, and every furnace uses the same ones.
FurnaceAssets& Assets() {
    static FurnaceAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

const MotiveState MOTIVE(0, 0.0f);

} // namespace

SimpleModel& Furnace::Model() {
    return Assets().model;
}

FixedProxy& Furnace::Proxy() {
    return Assets().proxy;
}

Furnace::Furnace(const Position& where, const Orientation& facing) {
    UseBaseModelAndProxy(Assets().model, Assets().proxy);
    Place(where, facing);
    DeclareCollisionClass(TOLVEK_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_ROBO_BUGS_CLASS_ID, 0, false);
    DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, 0, false);
    // The offset is in the furnace's own axes, so Place has to come first for the flame to follow
    // its position and facing.
    flame = RelativePosition(FLAME_AHEAD, -FLAME_BELOW, 0.0f);
    zone = new FlameZone(flame);
    States()->NewMotive(MOTIVE);
    SetItemClass(FURNACE_CLASS_ID, HandlerFlagsOf<Furnace>());
    EndConstruction();
}

Furnace::~Furnace() {
    // The test keeps a zone that has already gone from being deleted a second time.
    if (zone.IsValid()) delete zone.Get();
}
