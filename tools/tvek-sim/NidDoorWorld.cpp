#include "tools/tvek-sim/NidDoorWorld.h"

#include "framework/objects/HandlerFlags.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "data/collision/SphereProxy.h"
#include "program/Seams.h"
#include "render/models/FrameModel.h"
#include "render/models/Model.h"
#include "tools/tvek-sim/EffectWorld.h"
#include "tools/tvek-sim/GrubStandIns.h"

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& TrapBody() {
    static SphereProxy body(4, 2.0f);
    return body;
}

} // namespace

void RegisterNidDoorWorldClasses() {
    // The static's initialiser runs on the first call only, so nothing is registered twice.
    static const bool registered = [] {
        RegisterGrubWorldClasses();
        RegisterZoneClasses();
        LoadNidDoorParameters();
        LoadFlameZoneParameters();
        return true;
    }();
    (void)registered;
    // Stays outside the once-only block, so each call puts the real zone back even if something
    // has filled the seam since.
    FillZoneSeams(); // the real dad zone, over the grubs' world's stand-in
}

DirectorLog::DirectorLog() {
    States()->NewMotive(STAND);
    SetItemClass(DIRECTOR_CLASS_ID, HandlerFlagsOf<DirectorLog>());
    EndConstruction();
}

void DirectorLog::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back({letter.code, EffectWorld::Now()});
}

void DirectorLog::SetGoalReached(bool reached) {
    if (reached)
        States()->RaiseSignal(0, StateArgs());
    else
        States()->LowerSignal(0);
}

TrapLog::TrapLog(const Position& where, bool holdsCheese) {
    UseBaseModelAndProxy(TheFrameModel(), TrapBody());
    Place(where, Orientation(NORTH));
    States()->NewMotive(STAND);
    if (holdsCheese) States()->RaiseSignal(0, StateArgs());
    SetItemClass(MOUSE_TRAP_CLASS_ID, HandlerFlagsOf<TrapLog>());
    EndConstruction();
}

void TrapLog::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back(letter.code);
}

std::string DoorVisuals(NidDoor& door) {
    Model& model = door.BaseModel();
    std::string shown;
    for (unsigned v = 0; v < NidDoor::VISUALS; ++v) {
        // The breaks give groups of 2, 2, 5, 10 and 5, with the rest of the visuals in the last.
        if (v == 2 || v == 4 || v == 9 || v == 19 || v == 24) shown += ' ';
        shown += model.IsVisualShown(v) ? '1' : '.';
    }
    return shown;
}
