/*
 * Builds the workshop room with a standing hero and a door, then draws it with the counters.
 * Workshop() registers the classes and fills the seams while the room member is being built, so
 * that is done before the constructor's body makes the hero and the door.
 */
#include "HudScene.h"

#include "characters/Tolvek.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "level/LevelClasses.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "program/Seams.h"
#include "render/models/FrameModel.h"
#include "robobugs/RoboBugClasses.h"
#include "rooms/Room.h"

namespace {

const MotiveState STAND(0, 0.0f);

// A hero that only stands where it is put: what the counters read.
class StandingHero : public AllHeroes {
public:
    explicit StandingHero(const Position& where) {
        static SphereProxy body(4, 2.0f);
        UseBaseModelAndProxy(TheFrameModel(), body);
        Place(where, Orientation(NORTH));
        States()->NewMotive(STAND);
        SetItemClass(TOLVEK_CLASS_ID, HandlerFlagsOf<StandingHero>());
        EndConstruction();
    }
};

RoomKind& Workshop() {
    static const bool registered = [] {
        RegisterLevelClasses();
        RegisterZoneClasses();
        RegisterTolvekClass();
        FillLevelSeams();
        FillZoneSeams();
        FillHeroSeams();
        RegisterRoboBugClasses();
        LoadNidDoorParameters();
        return true;
    }();
    (void)registered;
    return *FindRoomKind("Workshop");
}

} // namespace

HudScene::HudScene(Window& window) : room(window, Workshop(), 0) {
    // The hook outlives this call: until the destructor empties it, it gives these fixed numbers
    // whichever hero is asked about.
    TheHeroCounters() = [](Thing&) { return HeroCounters{3, 7, 12}; };
    new StandingHero(Position(0.0f, RoomView::EYE_HEIGHT, -20.0f));
    // The door stands 130 north of the hero and faces south, back towards it.
    auto* door = new NidDoor(Position(0.0f, RoomView::EYE_HEIGHT - 20.0f, 110.0f),
                             Orientation(SOUTH), true, 2, 0, true);
    door->ShowMatches(3);
    hud.ShowCounters();
}

HudScene::~HudScene() {
    // Emptied before hud and room are destroyed, as members go after this body.
    TheHeroCounters() = nullptr;
}

void HudScene::Draw(int) {
    room.Draw(0); // always looking north, at the door
    hud.ShowCounters();
}
