// Characters with letters: a postman sends letters to two readers and walks between them; the
// readers answer some letters, one ends itself, the other runs out of states and is deleted.
// Each tick runs the state pass and the force pass as the game's tick does, and prints every
// handler call in the order it happened.
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/objects/Thing.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "tools/tvek-sim/Scenario.h"

#include <memory>
#include <string>

namespace {

constinit ClassID POSTMAN_ID;
constinit ClassID READER_ID;

void RegisterClasses() {
    // The initializer of a local static runs once, so the classes are registered a single time
    // however often the scenario is run.
    static const bool registered = [] {
        POSTMAN_ID.Register("Postman", ITEM);
        READER_ID.Register("Reader", ITEM);
        return true;
    }();
    (void)registered;
}

// The handlers get no stream, so they print through this pointer. It must be set whenever one of
// them, or a destructor here, can run.
std::ostream* out = nullptr;
// The serial of the first reader, taken off in Name, so that reader is "Reader 0" whatever was
// made earlier in the process.
std::int32_t firstSerial = 0;
// Moves only by frameMs at the end of each tick, so the output does not hang on the machine's
// speed.
std::int64_t wallClock = 0;

std::int64_t SimulatedWallClock() {
    return wallClock;
}

std::string Name(const Thing& thing) {
    return std::string(thing.ItemClass().Name()) + ' ' +
           std::to_string(thing.Serial() - firstSerial);
}

void Say(const Thing& thing, const std::string& what) {
    *out << "  " << Name(thing) << ' ' << what << '\n';
}

const MotiveState ROUND(0, 0.2f);
const IntentState WALK(1, 0.1f);
const ActionState STEP(2, 0.05f);
const MotiveState WAIT(0, 0.25f);
const IntentState ANSWER(1, 0.0f);

enum Code { HELLO = 1, NEWS = 2, FAREWELL = 3, THANKS = 4 };

// Waits under one motive and reacts to letters. NEWS starts the ANSWER intent, whose begin handler
// sends THANKS to the writer and whose spawn handler ends it; FAREWELL ends the reader itself if
// it was made to leave.
class Reader : public virtual Thing {
public:
    static const ClassID& ClassId() { return READER_ID; }

    explicit Reader(bool leavesOnFarewell) : leavesOnFarewell(leavesOnFarewell) {
        // The flags come from the class's own handlers and are what the tick loop hands to
        // Dispatch.
        SetItemClass(READER_ID, HandlerFlagsOf<Reader>());
        States()->NewMotive(WAIT);
        EndConstruction();
    }
    // The Thing base is still whole at this point, so Name can read the class and the serial.
    ~Reader() override { Say(*this, "deleted"); }

    void MailHandler(CharacterStates& states, const MailInfo& letter) override {
        // The sender is checked because it may be gone by the time a delayed letter arrives.
        Say(*this, "MAIL code " + std::to_string(letter.code) + " from " +
                       (letter.sender.IsValid() ? Name(*letter.sender.Get()) : "nobody") +
                       " sent at " + std::to_string(letter.sent.Milliseconds()) + " ms");
        // News that comes while an intent is set gets no answer. The sender travels in the
        // intent's arguments, as the letter is not at hand in IntentBeginHandler.
        if (letter.code == NEWS && !states.GetIntent().IsSet())
            states.NewIntent(ANSWER, StateArgs(letter.sender));
        if (letter.code == FAREWELL && leavesOnFarewell) states.DeleteMe();
    }
    void MotiveBeginHandler(Motive&) override { Say(*this, "MOTIVE_BEGIN wait"); }
    void MotiveTickHandler(Motive& motive) override {
        Say(*this, motive.expired ? "MOTIVE_TICK (expired)" : "MOTIVE_TICK");
    }
    void IntentBeginHandler(Intent& intent, const Motive&) override {
        Say(*this, "INTENT_BEGIN answer");
        if (intent.args.thing.IsValid())
            intent.args.thing->SendMail(this, THANKS, StateArgs(), 0.0f);
    }
    void IntentSpawnHandler(Intent&, const Motive&) override {
        Say(*this, "INTENT_SPAWN");
        // Once this intent has ended, later news can be answered again.
        States()->EndIntent();
    }

private:
    bool leavesOnFarewell;
};

// Makes two rounds. Each starts with letters to both readers, then goes down the levels: the
// motive's spawn handler starts WALK and the intent's starts STEP.
class Postman : public virtual Thing {
public:
    Postman(Reader* first, Reader* second) : readers{first, second} {
        SetItemClass(POSTMAN_ID, HandlerFlagsOf<Postman>());
        EndConstruction();
    }
    ~Postman() override { Say(*this, "deleted"); }

    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        Say(*this, "MAIL code " + std::to_string(letter.code) + " from " +
                       (letter.sender.IsValid() ? Name(*letter.sender.Get()) : "nobody"));
    }
    void GlobalSpawnHandler(CharacterStates& states) override {
        // The counter rises inside this text, before the test below. The first two calls see 1 and
        // 2 and start a round; the third sees 3 and starts none, which leaves the postman without
        // a new motive.
        Say(*this, "GLOBAL_SPAWN round " + std::to_string(++rounds));
        if (rounds <= 2) states.NewMotive(ROUND);
    }
    void MotiveBeginHandler(Motive&) override {
        Say(*this, "MOTIVE_BEGIN round");
        // Equal due times arrive in the order sent; delay 0 arrives next tick.
        for (Smart<Reader>& reader : readers) {
            // A reader that left on the first round's FAREWELL is skipped in the second.
            if (!reader.IsValid()) continue;
            reader->SendMail(this, HELLO, StateArgs(), 0.0f);
            // NEWS and FAREWELL fall due together, so their order here decides that the reader
            // handles the news before it is told to leave.
            reader->SendMail(this, NEWS, StateArgs(), 0.15f);
            reader->SendMail(this, FAREWELL, StateArgs(), 0.15f);
            BumpInfo bump;
            bump.other = this;
            reader->QueueBump(bump); // readers have no Bump handler: dropped
        }
    }
    void MotiveTickHandler(Motive&) override { Say(*this, "MOTIVE_TICK"); }
    void MotiveSpawnHandler(Motive&) override {
        Say(*this, "MOTIVE_SPAWN");
        States()->NewIntent(WALK);
    }
    void IntentBeginHandler(Intent&, const Motive&) override { Say(*this, "INTENT_BEGIN walk"); }
    void IntentSpawnHandler(Intent&, const Motive&) override {
        Say(*this, "INTENT_SPAWN");
        States()->NewAction(STEP);
    }
    void IntentForceHandler(Intent&, const Motive&) override { Say(*this, "INTENT_FORCE"); }
    void ActionBeginHandler(Action&, const Intent&) override { Say(*this, "ACTION_BEGIN step"); }
    void ActionTickHandler(Action&, const Intent&) override { Say(*this, "ACTION_TICK"); }

private:
    // Smart, because a reader can end itself while the postman still holds it.
    Smart<Reader> readers[2];
    int rounds = 0;
};

} // namespace

// Runs the ticks by hand on a simulated clock, for 16 ticks at most or until the scene is empty.
void RunLettersScenario(const SimOptions& options, std::ostream& output) {
    RegisterClasses();
    out = &output;
    // The source is set and put at 0 before StartFrameTiming, so the timing begins on the
    // simulated clock and not on the real one.
    platform::SetClockSource(SimulatedWallClock);
    wallClock = 0;
    StartFrameTiming();
    auto scene = std::make_unique<Scene>();

    auto* first = new Reader(false);
    firstSerial = first->Serial();
    auto* second = new Reader(true);
    // No pointer is kept; the loop below finds the postman through Thing::Instances.
    new Postman(first, second);

    for (int tick = 0; tick < 16 && Thing::Instances().CountInScene() > 0; ++tick) {
        output << "tick " << frameCounter << " clock " << gameClock.Milliseconds() << " ms\n";
        auto& things = Thing::Instances();
        // This pass runs the handlers, in which a thing may ask to be deleted, so it goes through
        // a scan that is opened and closed. The plain walks below come after it.
        things.BeginScan();
        while (Thing* thing = things.NextScan())
            if (thing->HasStates()) thing->States()->Dispatch(*thing, thing->HandlerFlags());
        things.EndScan();
        // A second walk, so every thing has had its Dispatch before the first RunAfterHandlers.
        for (Thing* thing = things.HeadInScene(); thing; thing = things.Next(thing))
            if (thing->HasStates())
                thing->States()->RunAfterHandlers(*thing, thing->HandlerFlags());
        // Moved before UpdateFrameTiming, which then finds that frameMs have passed: with 50, the
        // third tick ends at 150 ms.
        wallClock += options.frameMs;
        UpdateFrameTiming();
        for (Thing* thing = things.HeadInScene(); thing; thing = things.Next(thing))
            if (thing->HasStates()) thing->States()->Snapshot();
        AdvanceGameClock();
    }
    output << "things left " << Thing::Instances().CountInScene() << '\n';
    // The scene ends while out is still set, as destructors that run here print through it.
    scene.reset();
    platform::SetClockSource(nullptr);
    out = nullptr;
}
