#pragma once
// The one stand-in the tests, the benchmarks and the scenarios put where a game class would be, so
// that what they watch is seen alone. StandIn<Base, ears> is a thing over one of the game's groups
// or class lists (Base), carrying the class it is given, drawn as nothing, standing where it is put
// facing north in a motive that does nothing. It keeps what it is told, in order, for the caller
// to read: its letters when it hears letters, its bump notices when it hears bumps. What it does
// not hear it has no handler for, as the class it stands in for may have none (a letter to one that
// hears no letters is the game's fatal error, as for any such class).
//
// Its body (StandInBody): a ball of the radius given (none for a thing that is not physical, an
// Agent); one that moves has the mass given, no drag and the fall given, and stands until something
// moves it. Besides: an intent (as others read it a tick later), its signal 0 raised, the classes
// it is told of on contact, and a doable ball about it.
#include "framework/math/Direction.h"
#include "framework/math/Vector.h"
#include "framework/objects/ClassID.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "world/groups/LevelClasses.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class CharacterStates;

// What a stand-in hears.
enum StandInEars : unsigned {
    HEARS_NOTHING = 0,
    HEARS_LETTERS = 1,
    HEARS_BUMPS = 2,
    HEARS_ALL = HEARS_LETTERS | HEARS_BUMPS,
};

// A letter a stand-in got: its code, its sender's class, the payload's class and value (a float's
// bits where the sender sends a float) and the game clock (ms) it came at.
struct StandInLetter {
    std::int32_t code;
    ClassID senderClass;
    ClassID payloadClass;
    std::int32_t value;
    int atMs;

    float Value() const { return std::bit_cast<float>(value); }
};

// A contact a stand-in was told of, with the game clock (ms) it came at.
struct StandInNotice {
    std::int32_t kind;
    Position point;
    Direction normal;
    float impulse;
    ClassID otherClass;
    int atMs;
};

inline constexpr float STAND_IN_RADIUS = 2.0f;

struct StandInBody {
    std::string name = {};
    float radius = STAND_IN_RADIUS;
    // For one that moves.
    float mass = 1.0f;
    float fall = 0.0f;
    // The intent it stands in, none for -1.
    std::int32_t intent = -1;
    bool signalRaised = false;
    // The classes whose contacts it is told of.
    std::vector<ClassID> toldOf = {};
    // Above 0: doable from within that distance.
    float reach = 0.0f;
};

// What every stand-in keeps.
template <class Base>
class StandInRecord : public Base {
public:
    std::vector<std::int32_t> Codes() const {
        std::vector<std::int32_t> codes;
        for (const StandInLetter& l : letters)
            codes.push_back(l.code);
        return codes;
    }
    int Count(std::int32_t code) const {
        return static_cast<int>(
            std::count_if(letters.begin(), letters.end(),
                          [&](const StandInLetter& l) { return l.code == code; }));
    }
    // Its signal 0: a door open, a captive free, the goal reached.
    void SetSignal(bool raised);

    std::string name = {};
    std::vector<StandInLetter> letters;
    std::vector<StandInNotice> notices;
    // Called with each letter once it is kept (a scenario prints them as they come).
    std::function<void(const StandInLetter&)> tell;
    std::unique_ptr<DoMe> doMe;

protected:
    void Keep(const MailInfo& letter);
    void Keep(const BumpInfo& bump);
};

template <class Base>
class StandInHearingLetters : public Base {
public:
    void MailHandler(CharacterStates&, const MailInfo& letter) override { this->Keep(letter); }
};

template <class Base>
class StandInHearingBumps : public Base {
public:
    void BumpHandler(CharacterStates&, const BumpInfo& bump) override { this->Keep(bump); }
};

template <class Base, unsigned ears>
using StandInBumpEars =
    std::conditional_t<(ears & HEARS_BUMPS) != 0, StandInHearingBumps<StandInRecord<Base>>,
                       StandInRecord<Base>>;
template <class Base, unsigned ears>
using StandInEarsOn = std::conditional_t<(ears & HEARS_LETTERS) != 0,
                                         StandInHearingLetters<StandInBumpEars<Base, ears>>,
                                         StandInBumpEars<Base, ears>>;

template <class Base, unsigned ears = HEARS_LETTERS>
class StandIn : public StandInEarsOn<Base, ears> {
public:
    StandIn(const ClassID& id, const Position& where, const StandInBody& body = {});
};

// The Director: it keeps its letters and hears nothing else. The one stand-in of the Director for
// every world; a scenario that prints its letters sets `tell`.
using DirectorStandIn = StandIn<DirectorMember>;
DirectorStandIn* NewDirectorStandIn();
