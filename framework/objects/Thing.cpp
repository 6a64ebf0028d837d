/*
 * Keeps the identity and life of each game object. Construction numbers a thing and enters it in a
 * table of live things, which is where Smart handles look to learn whether their object still
 * exists; destruction takes it out again. In between, mail and bumps are passed to the thing's
 * state machine as far as its handler flags allow, and IsA answers class questions from the
 * identifiers recorded during construction.
 */
#include "framework/objects/Thing.h"

#include "framework/core/FatalError.h"
#include "framework/objects/CollisionClasses.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "framework/time/FrameTiming.h"

#include <unordered_map>

namespace {

std::int32_t nextSerial = 0;

std::unordered_map<std::int32_t, Thing*>& LiveThings() {
    // Built on first use, so the table exists before the first thing enters it, whatever the order
    // of static initialization.
    static std::unordered_map<std::int32_t, Thing*> live;
    return live;
}

} // namespace

Thing::InstanceList& Thing::Instances() {
    static InstanceList list(THING_CLASS_ID);
    return list;
}

Thing::Thing()
    : created(gameClock), createdFrame(frameCounter), serial(nextSerial++),
      states(std::make_unique<CharacterStates>()) {
    LiveThings().emplace(serial, this);
    Instances().Join(this);
}

Thing::~Thing() {
    TheSoundOutput().StopAtTick(sound);
    sound = SoundHandle();
    if (states) {
        // The handler still running would return into a state machine that had been freed.
        if (states->HandlerContext() != 0)
            Fatal("character was deleted from inside its own handler: ", *this);
        states.reset();
    }
    // From here FindLive returns null and handles to this thing are stale. The destructors of the
    // derived classes and of the states ran earlier, while handles were still valid.
    LiveThings().erase(serial);
    serial = -1;
    Instances().Leave(this);
}

Thing* Thing::FindLive(std::int32_t serial) {
    auto& live = LiveThings();
    auto found = live.find(serial);
    return found == live.end() ? nullptr : found->second;
}

void Thing::RestartSerials() {
    // A live thing numbered 0 would clash with the next one made: emplace keeps the existing
    // entry, so the newcomer would never be found.
    if (!LiveThings().empty()) FatalError("serials restarted while a thing lives");
    nextSerial = 0;
}

void Thing::Place(const Position& where, const Orientation& facing) {
    position = where;
    orientation = facing;
}

void Thing::SetItemClass(ClassID id, std::uint32_t flags) {
    itemClass = id;
    handlerFlags = flags;
    // The item class also counts as a group here, which SetIconClass does not do.
    classBits.Add(id);
}

void Thing::EndConstruction() {
    // The virtual call reaches the mix-in's override only once that part is constructed, hence the
    // place at the end of the concrete constructor.
    if (AsPhysicalThing()) RegisterPresentClasses(classBits);
    if (itemClass.Level() == ICON) states.reset();
}

CharacterStates* Thing::States() const {
    if (!states) Fatal("attempt to access empty 'states' field: ", *this);
    return states.get();
}

bool Thing::TestSignal(int n) const {
    return States()->TestSignal(n);
}

void Thing::SendMail(Thing* sender, std::int32_t code, const StateArgs& payload, float delay) {
    if (!(handlerFlags & MAIL_HANDLER_FLAG))
        Fatal("mail sent to character with no Mail handler: ", *this);
    States()->QueueMail(std::make_unique<MailInfo>(sender, code, payload, delay));
}

void Thing::QueueBump(const BumpInfo& bump) {
    // Unlike mail, an unwanted bump is no error, and the test comes before States(), which is
    // fatal without a state machine.
    if (!(handlerFlags & BUMP_HANDLER_FLAG)) return;
    States()->QueueBump(std::make_unique<BumpInfo>(bump));
}

bool Thing::IsA(ClassID id) {
    // The level picks the evidence: mix-ins answer through virtual calls, groups through the class
    // bits, base and item by comparing identifiers.
    switch (id.Level()) {
    case THING:
        return id == THING_CLASS_ID;
    case MULTI:
        if (id == MOVING_THING_CLASS_ID) return IsMovingThing() != nullptr;
        if (id == VISIBLE_THING_CLASS_ID) return IsVisibleThing() != nullptr;
        if (id == PHYSICAL_THING_CLASS_ID) return IsPhysicalThing() != nullptr;
        FatalError("unrecognized intermediate level in IsA");
    case BASE:
        return id == baseClass;
    case META:
        return classBits.Contains(id);
    case ITEM:
    case ICON:
        return id == itemClass;
    default:
        Fatal("Bad ClassID in IsA: ", id);
    }
}

std::ostream& operator<<(std::ostream& out, const Thing& thing) {
    return out << '<' << thing.baseClass.Name() << ':' << thing.itemClass.Name() << ':'
               << static_cast<std::uint32_t>(thing.serial) << '>';
}

void ReportFindTheFailure(const char* message, const ClassID& id) {
    Fatal(message, ' ', id);
}
