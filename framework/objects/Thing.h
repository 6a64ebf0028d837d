#pragma once
// The root of every game object. Thing is the virtual base of the mix-ins, so a class combining
// several of them still has one Thing. It holds the class identity, a serial number for Smart
// handles, the creation time, the state machine of a character and the link into the scene's
// Thing list.
//
// Construction protocol of every concrete class: the Thing constructor runs first and joins the
// current scene's Thing list (fatal without a scene); the BASE kind calls SetBaseClass, each
// group AddMetaClass, the concrete class SetItemClass or SetIconClass, and each of them joins its
// own class list; the concrete constructor ends with EndConstruction. Destruction runs in the
// reverse order and must happen while the thing's scene is current.
#include "framework/core/DoubleLink.h"
#include "framework/math/Orientation.h"
#include "framework/math/Vector.h"
#include "framework/objects/ClassBits.h"
#include "framework/objects/ClassID.h"
#include "framework/objects/ClassList.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/sound/SoundHandle.h"
#include "framework/time/Time.h"

#include <cstdint>
#include <memory>
#include <ostream>

class Action;
class BumpInfo;
class CharacterStates;
class Effect;
class Intent;
class MailInfo;
class Motive;
class MovingThing;
class StateArgs;
class VisibleThing;
class PhysicalThing;
class Model;
class PlayableSound;
class Proxy;

class Thing {
public:
    Thing();
    Thing(const Thing&) = delete;
    Thing& operator=(const Thing&) = delete;
    virtual ~Thing();

    // The kinds give a thing its base model and proxy; Thing itself has none.
    virtual void UseBaseProxy(Proxy&) {}
    virtual void UseBaseModel(Model&) {}
    virtual void UseBaseModelAndProxy(Model&, Proxy&) {}
    virtual void SwitchBaseProxy(Proxy&) {}
    virtual void SwitchBaseModel(Model&) {}
    virtual void SwitchBaseModelAndProxy(Model&, Proxy&) {}
    // The kinds also place their base model and proxy.
    virtual void Place(const Position& where, const Orientation& facing);

    // The mix-in parts, or null; each mix-in returns itself.
    virtual MovingThing* IsMovingThing() { return nullptr; }
    virtual MovingThing* AsMovingThing() { return nullptr; }
    virtual VisibleThing* IsVisibleThing() { return nullptr; }
    virtual VisibleThing* AsVisibleThing() { return nullptr; }
    virtual PhysicalThing* IsPhysicalThing() { return nullptr; }
    virtual PhysicalThing* AsPhysicalThing() { return nullptr; }

    // The state-machine handlers, empty here. A class overrides those it needs; the dispatcher
    // calls only the ones its handler-flag word names (HandlerFlags.h). Parents a state was not
    // started from are the shared empty records.
    virtual void BumpHandler(CharacterStates&, const BumpInfo&) {}
    virtual void MailHandler(CharacterStates&, const MailInfo&) {}
    virtual void GlobalSpawnHandler(CharacterStates&) {}
    virtual void MotiveBeginHandler(Motive&) {}
    virtual void MotiveTickHandler(Motive&) {}
    virtual void MotiveSpawnHandler(Motive&) {}
    virtual void MotiveForceHandler(Motive&) {}
    virtual void MotiveDrawHandler(Motive&) {}
    virtual void IntentBeginHandler(Intent&, const Motive&) {}
    virtual void IntentTickHandler(Intent&, const Motive&) {}
    virtual void IntentSpawnHandler(Intent&, const Motive&) {}
    virtual void IntentForceHandler(Intent&, const Motive&) {}
    virtual void IntentDrawHandler(Intent&, const Motive&) {}
    virtual void ActionBeginHandler(Action&, const Intent&) {}
    virtual void ActionTickHandler(Action&, const Intent&) {}
    virtual void ActionForceHandler(Action&, const Intent&) {}
    virtual void ActionDrawHandler(Action&, const Intent&) {}
    virtual void EffectBeginHandler(Effect&, const Intent&) {}
    virtual void EffectTickHandler(Effect&, const Intent&) {}
    virtual void EffectForceHandler(Effect&, const Intent&) {}
    virtual void EffectDrawHandler(Effect&, const Intent&) {}

    // The address of the complete object.
    void* MostDerived() { return dynamic_cast<void*>(this); }

    void SetBaseClass(ClassID id) { baseClass = id; }
    void AddMetaClass(ClassID id) { classBits.Add(id); }
    void SetItemClass(ClassID id, std::uint32_t flags);
    void SetIconClass(ClassID id) { itemClass = id; }
    // Ends every concrete constructor: a physical thing's classes become present to the
    // collision pass, and an ICON thing drops its state machine.
    void EndConstruction();

    bool HasStates() const { return states != nullptr; }
    // Fatal when the thing has no state machine.
    CharacterStates* States() const;

    // Queues a letter to this character, due the delay (seconds) from now. Fatal when its class
    // has no Mail handler. The sender may be null.
    void SendMail(Thing* sender, std::int32_t code, const StateArgs& payload, float delay);
    // Queues a copy of the notice for the next state pass; dropped when the class has no Bump
    // handler.
    void QueueBump(const BumpInfo& bump);

    // Signal n (0..7) of the state machine; fatal without one.
    bool TestSignal(int n) const;

    // Fatal for a MULTI identifier other than the three mix-ins and for an unknown level.
    bool IsA(ClassID id);

    // Geometry on the placement; y is vertical. A null thing is fatal, naming the call and this
    // thing; so is a negative distance or range, which is tested first.
    // The facing on the ground; for a thing looking straight up or down, away from its up.
    Direction Heading() const;
    // UP when the two places coincide.
    Direction DirectionTo(const Thing* other) const;
    Direction DirectionTo(const Position& where) const;
    // On the ground; NORTH when one place is straight above the other.
    Direction HeadingTo(const Thing* other) const;
    Direction HeadingTo(const Position& where) const;
    float DistanceTo(const Thing* other) const;
    float GroundDistanceTo(const Thing* other) const;
    float GroundDistanceTo(const Position& where) const;
    bool IsInRange(float range, const Thing* other) const;
    bool IsInRange(float range, const Position& where) const;
    Position AheadBy(float d) const;
    Position BehindBy(float d) const;
    Position AboveBy(float d) const;
    Position BelowBy(float d) const;
    // The point that far ahead, up and to the right in the thing's own frame.
    Position RelativePosition(float forward, float up, float right) const;

    // Sounds at the thing; the thing holds one sound at a time, so starting one stops the last.
    // Plainly, or placed between the listener points by its distances to them.
    void PlaySound(PlayableSound& sound, bool loop, float power);
    void PlaySpacialSound(PlayableSound& sound, bool loop, float power);
    bool IsSoundPlaying() const;
    const SoundHandle& HeldSound() const { return sound; }

    Time Created() const { return created; }
    std::uint32_t CreatedFrame() const { return createdFrame; }
    ClassID BaseClass() const { return baseClass; }
    ClassID ItemClass() const { return itemClass; }
    const ClassBits& Groups() const { return classBits; }
    std::int32_t Serial() const { return serial; }
    std::uint32_t HandlerFlags() const { return handlerFlags; }
    const Position& GetPosition() const { return position; }
    const Orientation& GetOrientation() const { return orientation; }

    // The live thing with this serial, or null once it is destroyed. Smart handles test their
    // validity here, so they never read through a pointer to a freed thing.
    static Thing* FindLive(std::int32_t serial);
    // For programs that run one world after another in a process: the next thing made is
    // numbered 0 again, as in a fresh process, so that what a run does (robot bugs weave by their
    // serial) does not hang on the runs before it. Fatal while a thing lives.
    static void RestartSerials();

    static const ClassID& ClassId() { return THING_CLASS_ID; }
    DoubleLink<Thing> thingLink;
    using InstanceList = ClassList<Thing, &Thing::thingLink>;
    static InstanceList& Instances();

    // "<Base:Item:serial>"
    friend std::ostream& operator<<(std::ostream& out, const Thing& thing);

private:
    Time created;
    std::uint32_t createdFrame;
    ClassID baseClass;
    ClassID itemClass;
    ClassBits classBits;
    std::int32_t serial;
    std::uint32_t handlerFlags = 0;

protected:
    // Origin, facing NORTH with UP overhead, until placed.
    Position position;
    Orientation orientation;

private:
    std::unique_ptr<CharacterStates> states;
    SoundHandle sound;
};

// The squared distance from the point to the thing.
float SquaredDistanceTo(const Position& point, const Thing& thing);

// The two listener points the sounds of the things are placed between, set once per frame at
// the camera: the left one at centre + left x separation / 2, the right one opposite. A
// negative separation is fatal.
void UpdateMicPlacement(const Position& centre, const Orientation& facing, float separation);
const Position& LeftMicPosition();
const Position& RightMicPosition();

// Fatal: the message, a blank and the printed class.
[[noreturn]] void ReportFindTheFailure(const char* message, const ClassID& id);
