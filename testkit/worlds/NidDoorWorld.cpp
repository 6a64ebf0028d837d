/*
 * Readies the classes and parameter blocks the door's scenarios need, and turns the door's visuals
 * into text a test can compare. Registration and loading sit behind a static, so repeat calls skip
 * them, while the zone seams are filled on each call.
 */
#include "testkit/worlds/NidDoorWorld.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "program/Seams.h"
#include "render/models/FrameModel.h"
#include "render/models/Model.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"

void RegisterNidDoorWorldClasses() {
    static const bool registered = [] {
        RegisterGrubWorldClasses();
        RegisterZoneClasses();
        LoadNidDoorParameters();
        LoadFlameZoneParameters();
        return true;
    }();
    (void)registered;
    FillZoneSeams(); // the real dad zone, over the grubs' world's stand-in
}

TrapLog* NewTrapLog(const Position& where, bool holdsCheese) {
    return new TrapLog(MOUSE_TRAP_CLASS_ID, where, {.signalRaised = holdsCheese});
}

std::string DoorVisuals(NidDoor& door) {
    Model& model = door.BaseModel();
    std::string shown;
    for (unsigned v = 0; v < NidDoor::VISUALS; ++v) {
        // Groups of 2, 2, 5, 10, 5 and 7 characters.
        if (v == 2 || v == 4 || v == 9 || v == 19 || v == 24) shown += ' ';
        shown += model.IsVisualShown(v) ? '1' : '.';
    }
    return shown;
}
