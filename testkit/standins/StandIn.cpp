#include "testkit/standins/StandIn.h"

#include "data/collision/SphereProxy.h"
#include "data/collision/SphereVolume.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FrameModel.h"
#include "world/groups/AllPlayers.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/ObjectGroups.h"

#include <map>

namespace {

const MotiveState STAND(0, 0.0f);

// One ball per radius, shared by the stand-ins of that size (each thing takes its own copy).
SphereProxy& Ball(float radius) {
    // Indexing adds an empty pointer for a radius not met before, and the test below fills it.
    // Entries are not removed, so the reference returned stays good.
    static std::map<float, std::unique_ptr<SphereProxy>> balls;
    auto& ball = balls[radius];
    if (!ball) ball = std::make_unique<SphereProxy>(4, radius);
    return *ball;
}

// A state's definition must outlive the thing that stands in it.
const IntentState& IntentOf(std::int32_t intent) {
    // Adding to a map does not move its other entries, so the references handed out earlier stay
    // valid. try_emplace builds a state only for a number it has not met; the cast leaves values
    // from 0 to 65535 unchanged.
    static std::map<std::int32_t, IntentState> intents;
    return intents.try_emplace(intent, static_cast<std::uint16_t>(intent), 0.0f).first->second;
}

} // namespace

// Base is a template argument, so its members have to be reached through this->; a bare States()
// would not be looked up there.
template <class Base>
void StandInRecord<Base>::SetSignal(bool raised) {
    if (raised)
        this->States()->RaiseSignal(0, StateArgs());
    else
        this->States()->LowerSignal(0);
}

// Copies the letter's fields, so the record can be read long after the handler has returned.
template <class Base>
void StandInRecord<Base>::Keep(const MailInfo& letter) {
    letters.push_back({letter.code, letter.senderClass, letter.payload.classId,
                       letter.payload.value, gameClock.Milliseconds()});
    // The callback runs after the letter is stored, so Codes and Count already include it. The
    // reference it gets points into the vector and may dangle once another letter is appended, so
    // a callback that wants to keep the letter must copy it.
    if (tell) tell(letters.back());
}

// Keeps the other thing's class and not the thing itself, so a notice stays readable after that
// thing is deleted.
template <class Base>
void StandInRecord<Base>::Keep(const BumpInfo& bump) {
    notices.push_back({bump.kind, bump.contactPoint, bump.normal, bump.impulse, bump.otherClass,
                       gameClock.Milliseconds()});
}

// Base decides which steps exist. An Agent gets no ball, mass or collision classes, a physical
// thing that cannot move gets no mass, drag or fall, and fields of the body that do not apply are
// ignored. The tests are made at compile time because a base without SetMass, say, could not
// compile that call at all.
template <class Base, unsigned ears>
StandIn<Base, ears>::StandIn(const ClassID& id, const Position& where, const StandInBody& body) {
    this->name = body.name;
    if constexpr (std::is_base_of_v<PhysicalThing, Base>)
        this->UseBaseModelAndProxy(TheFrameModel(), Ball(body.radius));
    this->Place(where, Orientation(NORTH));
    if constexpr (std::is_base_of_v<MovingThing, Base>) {
        this->SetMass(body.mass);
        this->SetDrag(0.0f, 0.0f);
        this->SetFallAcceleration(body.fall);
    }
    this->States()->NewMotive(STAND);
    // Any negative intent counts as none, while 0 is an intent like the others.
    if (body.intent >= 0) this->States()->NewIntent(IntentOf(body.intent));
    if (body.signalRaised) this->States()->RaiseSignal(0, StateArgs());
    if constexpr (std::is_base_of_v<PhysicalThing, Base>) {
        for (const ClassID& other : body.toldOf)
            this->DeclareCollisionClass(other, 0, true);
    }
    // The flags are worked out from the complete StandIn type, since it is the ears that add the
    // handlers; Base alone would not show them.
    this->SetItemClass(id, HandlerFlagsOf<StandIn>());
    this->EndConstruction();
    // With a reach of 0 or less doMe stays null, so test it before use.
    if (body.reach > 0.0f)
        this->doMe = std::make_unique<DoMe>(SphereVolume(Position(), body.reach), this);
}

DirectorStandIn* NewDirectorStandIn() {
    return new DirectorStandIn(DIRECTOR_CLASS_ID, Position());
}

// Every stand-in the kit's worlds make.
template class StandInRecord<Agent>;
template class StandInRecord<AllFixedBugs>;
template class StandInRecord<AllFixedProps>;
template class StandInRecord<AllFurniture>;
template class StandInRecord<AllGoodBugs>;
template class StandInRecord<AllHeroes>;
template class StandInRecord<AllPlayers>;
template class StandInRecord<AllProps>;
template class StandInRecord<AllRoboBugs>;
template class StandInRecord<AllVillians>;
template class StandInRecord<DadMember>;
template class StandInRecord<DavurMember>;
template class StandInRecord<DirectorMember>;
template class StandInRecord<MatchboxMember>;
template class StandInRecord<MouseTrapMember>;
template class StandInRecord<NidDoorMember>;
template class StandInRecord<RoriroMember>;
template class StandInRecord<TransportGrubMember>;
template class StandInRecord<VozirizaMember>;
template class StandInRecord<VudadeMember>;
template class StandInRecord<ZapperMember>;
// A new pairing of base and ears needs a line here, and its base a line above, or its users will
// not link: the constructor's body can be seen in this file alone. A base used with two sets of
// ears, such as MouseTrapMember, has a line for each.
template class StandIn<Agent, HEARS_LETTERS>;
template class StandIn<AllFixedBugs, HEARS_ALL>;
template class StandIn<AllFixedBugs, HEARS_LETTERS>;
template class StandIn<AllFixedProps, HEARS_LETTERS>;
template class StandIn<AllFurniture, HEARS_NOTHING>;
template class StandIn<AllGoodBugs, HEARS_ALL>;
template class StandIn<AllHeroes, HEARS_ALL>;
template class StandIn<AllHeroes, HEARS_BUMPS>;
template class StandIn<AllPlayers, HEARS_LETTERS>;
template class StandIn<AllProps, HEARS_LETTERS>;
template class StandIn<AllRoboBugs, HEARS_ALL>;
template class StandIn<AllVillians, HEARS_BUMPS>;
template class StandIn<AllVillians, HEARS_LETTERS>;
template class StandIn<DadMember, HEARS_ALL>;
template class StandIn<DavurMember, HEARS_ALL>;
template class StandIn<DirectorMember, HEARS_LETTERS>;
template class StandIn<MatchboxMember, HEARS_NOTHING>;
template class StandIn<MouseTrapMember, HEARS_LETTERS>;
template class StandIn<MouseTrapMember, HEARS_NOTHING>;
template class StandIn<NidDoorMember, HEARS_LETTERS>;
template class StandIn<NidDoorMember, HEARS_NOTHING>;
template class StandIn<RoriroMember, HEARS_LETTERS>;
template class StandIn<TransportGrubMember, HEARS_ALL>;
template class StandIn<VozirizaMember, HEARS_LETTERS>;
template class StandIn<VudadeMember, HEARS_LETTERS>;
template class StandIn<ZapperMember, HEARS_ALL>;
