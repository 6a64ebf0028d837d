/*
 * Builds the door and the zone that transport grubs meet, both standing in a motive of length 0.
 * When the door is automatic, its tick sets signal 0 from the state of the grubs in the scene, and
 * its bump handler takes in a grub that is loaded and queueing. When it is not, both handlers do
 * nothing and the caller drives the signal through SetOpen.
 */
#include "testkit/standins/GrubStandIns.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Motive.h"
#include "render/models/FrameModel.h"
#include "robobugs/TransportGrub.h"
#include "world/groups/GroupClassIDs.h"

namespace {

const MotiveState STAND(0, 0.0f);

SphereProxy& DoorBody() {
    static SphereProxy body(4, DOOR_RADIUS);
    return body;
}

SphereProxy& ZoneBody() {
    static SphereProxy body(4, DAD_ZONE_RADIUS);
    return body;
}

// One grub still unloaded is enough for false; an empty list falls through to true.
bool AllGrubsLoaded() {
    for (auto* g = TransportGrub::Instances().HeadInScene(); g;
         g = TransportGrub::InstanceList::Next(g))
        if (!TransportGrub::Of(g)->Loaded()) return false;
    return true;
}

} // namespace

NidDoorStandIn::NidDoorStandIn(const Position& where, const Orientation& facing, bool automatic_)
    : automatic(automatic_) {
    UseBaseModelAndProxy(TheFrameModel(), DoorBody());
    Place(where, facing);
    DeclareCollisionClass(TRANSPORT_GRUB_CLASS_ID, 0, true);
    States()->NewMotive(STAND);
    SetItemClass(NID_DOOR_CLASS_ID, HandlerFlagsOf<NidDoorStandIn>());
    EndConstruction();
}

void NidDoorStandIn::SetOpen(bool open) {
    if (open)
        States()->RaiseSignal(0, StateArgs());
    else
        States()->LowerSignal(0);
}

void NidDoorStandIn::MailHandler(CharacterStates&, const MailInfo& letter) {
    letters.push_back(letter.code);
}

void NidDoorStandIn::BumpHandler(CharacterStates&, const BumpInfo& bump) {
    // The notice carries the class by value, but the grub itself is reached through a reference
    // that may have lapsed, so validity is tested before Get.
    if (!automatic || bump.otherClass != TRANSPORT_GRUB_CLASS_ID || !bump.other.IsValid()) return;
    auto* grub = dynamic_cast<TransportGrub*>(bump.other.Get());
    // The grub's previous motive is compared, not its current one; a loaded grub that was not
    // queueing is left alone and not counted.
    if (!grub || !grub->Loaded() || grub->States()->PreviousMotive().type != TransportGrub::QUEUE)
        return;
    ++taken;
    // From here on the pointer dangles, so nothing after this may use grub.
    delete grub;
}

void NidDoorStandIn::MotiveTickHandler(Motive&) {
    if (automatic) SetOpen(AllGrubsLoaded());
}

DadZoneStandIn::DadZoneStandIn(const Position& where) {
    UseBaseProxy(ZoneBody());
    Place(where, Orientation(NORTH));
    DeclareCollisionClass(ALL_GOOD_BUGS_CLASS_ID, COLLIDE_BY_POINT_TEST, true);
    States()->NewMotive(STAND);
    SetItemClass(TRANSPORT_GRUB_DAD_ZONE_CLASS_ID, HandlerFlagsOf<DadZoneStandIn>());
    EndConstruction();
}
