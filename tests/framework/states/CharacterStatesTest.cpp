/*
 * Drives CharacterStates, where a motive can own an intent, and an intent can own an action and an
 * effect. One set of bits serves twice: as the flag word it selects which handlers are called, and
 * as the handler context it tells which one is running and so which operations are legal. Tests
 * set the context by hand or let Dispatch run callbacks scripted with On, and then compare the
 * logged calls. Time stands still until a test moves gameClock, and handlers that have run in a
 * frame wait for frameCounter to move. A dispatch deletes an actor left without states, so many
 * tests keep an endless state running.
 */
#include "framework/states/CharacterStates.h"
#include "framework/objects/Scene.h"
#include "framework/time/FrameTiming.h"

#include "TestCharacters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Serials in the messages vary, so the patterns appended to this prefix match them with "[0-9]+".
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

// The first number comes back as the record's type and differs for each constant, so a test can
// tell which one is running. The second is the duration in seconds, where 0 means that the state
// never expires by time.
const MotiveState MOTIVE_1S(1, 1.0f);
const MotiveState MOTIVE_FOREVER(2, 0.0f);
const IntentState INTENT_FOREVER(3, 0.0f);
const IntentState INTENT_1S(4, 1.0f);
const ActionState ACTION_FOREVER(5, 0.0f);
const ActionState ACTION_HALF_S(6, 0.5f);
const EffectState EFFECT_FOREVER(7, 0.0f);
const ActionState ACTION_1S(8, 1.0f);
const EffectState EFFECT_1S(9, 1.0f);
const ActionState ACTION_2S(10, 2.0f);
const EffectState EFFECT_2S(11, 2.0f);

// Make, Dispatch, NextFrame and Take are the usual round: create an actor, run its handlers, move
// time on, and read what was called since the last look.
struct CharacterStatesTest : testing::Test {
    void SetUp() override {
        RegisterTestCharacters();
        scene = std::make_unique<Scene>();
        // A fixed start lets tests state absolute times: a state of 1 s begun now ends at 2000.
        gameClock = Time::FromMilliseconds(1000);
        frameCounter = 1;
    }
    // The scene has to go while log still exists, because an actor writes "deleted" to it when
    // destroyed. Left to member destruction, log would be gone before the scene.
    void TearDown() override { scene.reset(); }

    // The actor and a handle that tells when it is gone.
    Actor* Make(std::uint32_t flags = HandlerFlagsOf<Actor>()) {
        // The actor keeps the address of the log, and the flags can be narrowed so that a test
        // sees just the handlers it is about.
        auto* actor = new Actor(&log, flags);
        // There is one handle, so a second Make redirects it and Alive then speaks of the newer
        // actor.
        handle = actor;
        return actor;
    }
    // This may delete the actor. Afterwards a test may use the pointer only if a state is sure to
    // be left; otherwise it asks Alive.
    void Dispatch(Actor* actor) { actor->States()->Dispatch(*actor, actor->HandlerFlags()); }
    // Both counters move, because ticks go by the frame number and expiry by the clock. Tests that
    // advance gameClock alone change expiry without starting a new frame.
    void NextFrame(std::int32_t ms = 100) {
        ++frameCounter;
        gameClock += Duration::FromMilliseconds(ms);
    }
    bool Alive() const { return handle.IsValid(); }
    // Hands over the calls and leaves the log empty, so each check covers what happened since the
    // previous Take.
    Log Take() { return std::exchange(log, {}); }

    std::unique_ptr<Scene> scene;
    Log log;
    Smart<Thing> handle;
};

// --- the flag word ---

class Courier : public virtual Thing {
public:
    void MailHandler(CharacterStates&, const MailInfo&) override {}
    void MotiveTickHandler(Motive&) override {}
};
// Adds one handler to those it inherits, to show that inherited overrides count in the flag word
// as well.
class FastCourier : public Courier {
public:
    void ActionDrawHandler(Action&, const Intent&) override {}
};

TEST_F(CharacterStatesTest, TheFlagWordNamesTheHandlersAClassDefines) {
    EXPECT_EQ(HandlerFlagsOf<Thing>(), 0u);
    EXPECT_EQ(HandlerFlagsOf<Statue>(), 0u);
    // Mail is 0x2 and the motive tick is 0x20, together 0x22. The derived class adds the action
    // draw bit 0x800000.
    EXPECT_EQ(HandlerFlagsOf<Courier>(), 0x22u);
    EXPECT_EQ(HandlerFlagsOf<FastCourier>(), 0x800022u);
    // The low digit 7 holds bump, mail and global spawn. Motive and intent have five bits each,
    // 0x1F0 and 0x1F000, for begin, tick, spawn, force and draw. Action and effect have four each,
    // 0xF00000 and 0xF000000, as they have no spawn.
    EXPECT_EQ(HandlerFlagsOf<Actor>(), 0xFF1F1F7u);
    EXPECT_EQ(HandlerFlagsOf<Actor>(), DISPATCH_HANDLERS | FORCE_HANDLERS | DRAW_HANDLERS);
}

// --- who may do what ---

struct Refusal {
    const char* name;
    // The bit of the handler that is pretended to be running; 0 means outside all handlers, which
    // counts as the constructor.
    std::uint32_t context;
    std::function<void(CharacterStates&)> operation;
    const char* message;
};

// New is refused in handlers of the state's own level, where End is legal. Force and draw handlers
// may change nothing, and outside handlers Zap and DeleteMe are refused although New is allowed.
TEST_F(CharacterStatesTest, StateOperationsOutsideTheirContextsAreFatal) {
    const Refusal cases[] = {
        {"NewMotive in a motive handler", 0x10, [](auto& s) { s.NewMotive(MOTIVE_1S); },
         "NewMotive is legal only in constructor and global handlers"},
        {"NewIntent in an intent handler", 0x2000, [](auto& s) { s.NewIntent(INTENT_1S); },
         "NewIntent is legal only in constructor, global, and motive handlers"},
        {"NewAction in a motive handler", 0x20, [](auto& s) { s.NewAction(ACTION_FOREVER); },
         "NewAction is legal only in constructor, global, and intent handlers"},
        {"NewEffect in an action handler", 0x100000, [](auto& s) { s.NewEffect(EFFECT_FOREVER); },
         "NewEffect is legal only in constructor, global, and intent handlers"},
        {"ZapMotive outside handlers", 0, [](auto& s) { s.ZapMotive(MOTIVE_1S); },
         "ZapMotive is legal only in global handlers"},
        {"ZapIntent in an intent handler", 0x1000, [](auto& s) { s.ZapIntent(INTENT_1S); },
         "ZapIntent is legal only in global and motive handlers"},
        {"ZapAction in a motive handler", 0x40, [](auto& s) { s.ZapAction(ACTION_FOREVER); },
         "ZapAction is legal only in global and intent handlers"},
        {"EndMotive in an intent handler", 0x1000, [](auto& s) { s.EndMotive(); },
         "EndMotive is legal only in global and motive handlers"},
        {"EndIntent in an action handler", 0x100000, [](auto& s) { s.EndIntent(); },
         "EndIntent is legal only in global, motive, and intent handlers"},
        {"EndAction in an effect handler", 0x1000000, [](auto& s) { s.EndAction(); },
         "EndAction is legal only in global, intent, and action handlers"},
        {"EndEffect in an action handler", 0x200000, [](auto& s) { s.EndEffect(); },
         "EndEffect is legal only in global, intent, and effect handlers"},
        {"EndAllStates in a motive handler", 0x10, [](auto& s) { s.EndAllStates(); },
         "EndAllStates is legal only in global handlers"},
        {"DeleteMe outside handlers", 0, [](auto& s) { s.DeleteMe(); },
         "DeleteMe is legal only in state modification handlers"},
        {"DeleteMe in a force handler", 0x80, [](auto& s) { s.DeleteMe(); },
         "DeleteMe is legal only in state modification handlers"},
        {"NewIntent in a force handler", 0x80, [](auto& s) { s.NewIntent(INTENT_1S); },
         "NewIntent is legal only in constructor, global, and motive handlers"},
        {"EndAction in a draw handler", 0x800000, [](auto& s) { s.EndAction(); },
         "EndAction is legal only in global, intent, and action handlers"},
        {"NewMotive in a draw handler", 0x100, [](auto& s) { s.NewMotive(MOTIVE_1S); },
         "NewMotive is legal only in constructor and global handlers"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine has no states at this point, so a refused End also shows that the context is
        // checked even when there is nothing to end.
        EXPECT_EXIT(
            {
                CharacterStates states;
                states.SetHandlerContext(c.context);
                c.operation(states);
            },
            testing::ExitedWithCode(1), FATAL + c.message + "\n$");
    }
}

TEST_F(CharacterStatesTest, StateOperationsInTheirContextsAreAllowed) {
    const struct {
        const char* name;
        std::uint32_t context;
        std::function<void(CharacterStates&)> operation;
        // Reads the result back from the machine. DeleteMe only records a request, so its case
        // looks at DeleteRequested.
        std::function<bool(const CharacterStates&)> done;
    } cases[] = {
        {"NewMotive outside handlers", 0, [](auto& s) { s.NewMotive(MOTIVE_1S); },
         [](auto& s) { return s.GetMotive().type == 1; }},
        {"NewMotive in global spawn", 0x4, [](auto& s) { s.NewMotive(MOTIVE_1S); },
         [](auto& s) { return s.GetMotive().type == 1; }},
        {"NewIntent in a motive spawn", 0x40, [](auto& s) { s.NewIntent(INTENT_1S); },
         [](auto& s) { return s.GetIntent().type == 4; }},
        {"NewIntent in a letter", 0x2, [](auto& s) { s.NewIntent(INTENT_1S); },
         [](auto& s) { return s.GetIntent().type == 4; }},
        {"NewAction in an intent begin", 0x1000, [](auto& s) { s.NewAction(ACTION_FOREVER); },
         [](auto& s) { return s.GetAction().type == 5; }},
        {"NewEffect in an intent tick", 0x2000, [](auto& s) { s.NewEffect(EFFECT_FOREVER); },
         [](auto& s) { return s.GetEffect().type == 7; }},
        {"ZapMotive in a bump", 0x1, [](auto& s) { s.ZapMotive(MOTIVE_1S); },
         [](auto& s) { return s.GetMotive().type == 1; }},
        {"ZapIntent in a motive tick", 0x20, [](auto& s) { s.ZapIntent(INTENT_1S); },
         [](auto& s) { return s.GetIntent().type == 4; }},
        {"ZapAction in an intent spawn", 0x4000, [](auto& s) { s.ZapAction(ACTION_FOREVER); },
         [](auto& s) { return s.GetAction().type == 5; }},
        {"EndMotive in a motive begin", 0x10, [](auto& s) { s.EndMotive(); },
         [](auto& s) { return !s.GetMotive().IsSet(); }},
        {"EndIntent in an intent tick", 0x2000, [](auto& s) { s.EndIntent(); },
         [](auto& s) { return !s.GetIntent().IsSet(); }},
        {"EndAction in an action tick", 0x200000, [](auto& s) { s.EndAction(); },
         [](auto& s) { return !s.GetAction().IsSet(); }},
        {"EndEffect in an effect begin", 0x1000000, [](auto& s) { s.EndEffect(); },
         [](auto& s) { return !s.GetEffect().IsSet(); }},
        {"EndAllStates in a letter", 0x2, [](auto& s) { s.EndAllStates(); },
         [](auto& s) { return !s.GetMotive().IsSet() && !s.GetEffect().IsSet(); }},
        {"DeleteMe in an effect tick", 0x2000000, [](auto& s) { s.DeleteMe(); },
         [](auto& s) { return s.DeleteRequested(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStates states;
        // Selects the End cases by their first letter. The New cases must start empty, since New
        // over a running state is fatal, and the Zap cases show that replacing also works when
        // nothing is running.
        if (c.name[0] == 'E') { // something to end
            states.NewMotive(MOTIVE_1S);
            states.NewIntent(INTENT_1S);
            states.NewAction(ACTION_FOREVER);
            states.NewEffect(EFFECT_FOREVER);
        }
        states.SetHandlerContext(c.context);
        c.operation(states);
        // Must be back to 0 before the machine goes out of scope, because destroying it inside a
        // handler context is fatal.
        states.SetHandlerContext(0);
        EXPECT_TRUE(c.done(states));
    }
}

TEST_F(CharacterStatesTest, StartingOverARunningStateIsFatalBeforeTheContextIsChecked) {
    const struct {
        std::function<void(CharacterStates&)> twice;
        const char* message;
    } cases[] = {
        {[](auto& s) { s.NewMotive(MOTIVE_1S); }, "NewMotive called over existing motive"},
        {[](auto& s) { s.NewIntent(INTENT_1S); }, "NewIntent called over existing intent"},
        {[](auto& s) { s.NewAction(ACTION_FOREVER); }, "NewAction called over existing action"},
        {[](auto& s) { s.NewEffect(EFFECT_FOREVER); }, "NewEffect called over existing effect"},
    };
    // The second call breaks two rules at once: the state is already running and a force handler
    // may not start one. The expected message is about the running state, so that check has to
    // come first.
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                CharacterStates states;
                c.twice(states);
                states.SetHandlerContext(0x80); // a force handler: refused as well
                c.twice(states);
            },
            testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

// Here no context is set by hand: the refusals show that Dispatch and RunAfterHandlers set the bit
// of a handler before they call it.
TEST_F(CharacterStatesTest, HandlersRunInTheirContextDuringDispatch) {
    EXPECT_EXIT(
        {
            Actor* actor = Make();
            actor->States()->NewMotive(MOTIVE_FOREVER);
            actor->On("MotiveBegin", [](CharacterStates& s) { s.NewAction(ACTION_FOREVER); });
            Dispatch(actor);
        },
        testing::ExitedWithCode(1),
        FATAL + "NewAction is legal only in constructor, global, and intent handlers\n$");
    // Force handlers run from RunAfterHandlers and not from Dispatch, so this case calls it
    // directly.
    EXPECT_EXIT(
        {
            Actor* actor = Make();
            actor->States()->NewMotive(MOTIVE_FOREVER);
            actor->On("MotiveForce", [](CharacterStates& s) { s.EndMotive(); });
            actor->States()->RunAfterHandlers(*actor, actor->HandlerFlags());
        },
        testing::ExitedWithCode(1),
        FATAL + "EndMotive is legal only in global and motive handlers\n$");
}

// --- parents and counts ---

TEST_F(CharacterStatesTest, StatesStartedByTheirParentAreLinkedAndCounted) {
    Actor* actor = Make();
    CharacterStates& states = *actor->States();
    // Each spawn handler starts the next level down, and one dispatch carries the chain from an
    // empty machine to a running action and effect.
    actor->On("GlobalSpawn", [](CharacterStates& s) { s.NewMotive(MOTIVE_FOREVER); });
    actor->On("MotiveSpawn", [](CharacterStates& s) { s.NewIntent(INTENT_FOREVER); });
    actor->On("IntentSpawn", [](CharacterStates& s) {
        s.NewAction(ACTION_FOREVER);
        s.NewEffect(EFFECT_FOREVER);
    });
    Dispatch(actor);

    EXPECT_EQ(states.GlobalRecord().children, 1);
    EXPECT_EQ(states.GetMotive().children, 1);
    EXPECT_EQ(&states.IntentParent(), &states.GetMotive());
    EXPECT_EQ(states.GetIntent().startedByParent, 1);
    EXPECT_EQ(states.GetIntent().actions, 1);
    EXPECT_EQ(states.GetIntent().effects, 1);
    EXPECT_EQ(&states.ActionParent(), &states.GetIntent());
    EXPECT_EQ(&states.EffectParent(), &states.GetIntent());
    EXPECT_EQ(states.GetAction().startedByParent, 1);
    // The global record counts the motive as its child, yet the motive itself is not marked as
    // started by a parent. That mark is set on the levels below it.
    EXPECT_EQ(states.GetMotive().startedByParent, 0);
}

TEST_F(CharacterStatesTest, AnIntentStartedElsewhereOutlivesTheMotive) {
    Actor* actor = Make();
    CharacterStates& states = *actor->States();
    states.NewMotive(MOTIVE_FOREVER);
    states.NewIntent(INTENT_FOREVER); // constructor: no motive parent
    states.NewAction(ACTION_FOREVER);
    // A state without a parent refers to a shared empty record, so the addresses are compared.
    // Having a motive running is not enough to become its child: the intent must be started from a
    // motive handler.
    EXPECT_EQ(&states.IntentParent(), &CharacterStates::EmptyMotive());
    EXPECT_EQ(&states.ActionParent(), &CharacterStates::EmptyIntent());
    EXPECT_EQ(states.GetIntent().startedByParent, 0);

    // Ending a motive is refused outside handlers, so the test acts as a motive tick.
    states.SetHandlerContext(0x20);
    states.EndMotive();
    EXPECT_TRUE(states.GetIntent().IsSet());
    states.SetHandlerContext(0);
}

TEST_F(CharacterStatesTest, EndingAndReplacingTakeTheChildrenAlong) {
    Actor* actor = Make();
    CharacterStates& states = *actor->States();
    // The intent and the action are started by handlers of their parents, so they are linked; the
    // effect below is started outside and is not.
    actor->On("MotiveBegin", [](CharacterStates& s) { s.NewIntent(INTENT_FOREVER); });
    actor->On("IntentBegin", [](CharacterStates& s) { s.NewAction(ACTION_FOREVER); });
    states.NewMotive(MOTIVE_FOREVER);
    states.NewEffect(EFFECT_FOREVER); // not the intent's
    Dispatch(actor);
    ASSERT_TRUE(states.GetAction().IsSet());

    states.SetHandlerContext(0x1); // a bump
    // Replacing the motive first ends the old one, which takes its intent and then that intent's
    // action along. The unlinked effect stays.
    states.ZapMotive(MOTIVE_1S);
    EXPECT_EQ(states.GetMotive().type, 1);
    // The old motive is taken off the count before the new one is added, so the count remains 1.
    EXPECT_EQ(states.GlobalRecord().children, 1);
    EXPECT_FALSE(states.GetIntent().IsSet());
    EXPECT_FALSE(states.GetAction().IsSet());
    EXPECT_TRUE(states.GetEffect().IsSet());
    // Ending a state also clears its start time, which Snapshot relies on to notice the change.
    EXPECT_EQ(states.GetIntent().start, Time());

    states.ZapAction(ACTION_HALF_S);
    EXPECT_EQ(states.GetAction().type, 6);
    // Unlike ending the motive, this also takes states that have no parent, such as the effect.
    states.EndAllStates();
    EXPECT_FALSE(states.GetMotive().IsSet() || states.GetIntent().IsSet() ||
                 states.GetAction().IsSet() || states.GetEffect().IsSet());
    states.SetHandlerContext(0);
}

// --- dispatch ---

TEST_F(CharacterStatesTest, ANewStateGetsItsBeginAndFirstTickInTheSameDispatch) {
    Actor* actor = Make();
    actor->On("MotiveSpawn", [](CharacterStates& s) { s.NewIntent(INTENT_FOREVER); });
    actor->On("IntentSpawn", [](CharacterStates& s) { s.NewAction(ACTION_FOREVER); });
    actor->States()->NewMotive(MOTIVE_FOREVER);

    Dispatch(actor);
    // Levels run from the top down, each with begin, tick and spawn. A child started in its
    // parent's spawn is therefore reached later in the same pass.
    EXPECT_EQ(Take(), (Log{"MotiveBegin", "MotiveTick", "MotiveSpawn", "IntentBegin", "IntentTick",
                           "IntentSpawn", "ActionBegin", "ActionTick"}));
    Dispatch(actor); // the same frame: nothing again
    EXPECT_EQ(Take(), Log{});

    // In a later frame the begins are done, and neither motive nor intent spawns, since both
    // already have a child. Only the ticks remain.
    NextFrame();
    Dispatch(actor);
    EXPECT_EQ(Take(), (Log{"MotiveTick", "IntentTick", "ActionTick"}));
    // Force and draw handlers have their own entry points, so a dispatch does not log them. No
    // effect is running, hence no effect call.
    actor->States()->RunAfterHandlers(*actor, actor->HandlerFlags());
    EXPECT_EQ(Take(), (Log{"MotiveForce", "IntentForce", "ActionForce"}));
    RecordingModel model;
    actor->States()->Animate(*actor, actor->HandlerFlags(), model);
    EXPECT_EQ(Take(), (Log{"MotiveDraw", "IntentDraw", "ActionDraw"}));
}

TEST_F(CharacterStatesTest, OnlyTheHandlersInTheFlagWordAreCalled) {
    const struct {
        // The first word has the begin, tick and spawn bits of every level plus the global ones.
        // Intent and action handlers still do not appear, because those states are not running.
        std::uint32_t flags;
        Log calls;
    } cases[] = {
        {0x3307077, {"MotiveBegin", "MotiveTick", "MotiveSpawn", "EffectBegin", "EffectTick"}},
        {0x20 | 0x2000000, {"MotiveTick", "EffectTick"}},
        {0x10 | 0x40, {"MotiveBegin", "MotiveSpawn"}},
        {0x4408080 | 0x8810100, {}}, // no dispatch handler: the loop only expires
    };
    for (const auto& c : cases) {
        Actor* actor = Make(c.flags);
        actor->States()->NewMotive(MOTIVE_FOREVER);
        actor->States()->NewEffect(EFFECT_FOREVER);
        Dispatch(actor);
        EXPECT_EQ(Take(), c.calls) << std::hex << c.flags;
    }
}

// The first two dispatches share a frame and spawn once; the third, one frame later, spawns again.
// The callback starts no motive, so the condition for spawning stays true throughout.
TEST_F(CharacterStatesTest, GlobalSpawnRunsOncePerFrameWhileThereIsNoMotive) {
    Actor* actor = Make(GLOBAL_SPAWN_HANDLER_FLAG);
    actor->States()->NewEffect(EFFECT_FOREVER); // keeps the actor alive
    Dispatch(actor);
    Dispatch(actor);
    NextFrame();
    Dispatch(actor);
    EXPECT_EQ(Take(), (Log{"GlobalSpawn", "GlobalSpawn"}));
    // The stamp holds the frame of the last spawn, which is what keeps it to once per frame.
    EXPECT_EQ(actor->States()->GlobalRecord().spawnStamp, frameCounter);
}

// --- expiry ---

// Every level expires by time the same way; each state is started outside handlers, so none is
// another's parent, and a state of another level that never ends keeps the actor alive.
TEST_F(CharacterStatesTest, AStateExpiresOnlyOnceTheClockIsPastItsEnd) {
    // Each starts a state of one level, of 1 s or of 0 s (never expires by time).
    using Start = const StateRecord& (*)(CharacterStates&, bool timed);
    // The motive is the level under test here, so another level has to keep the actor from being
    // deleted.
    const Start motive = [](CharacterStates& s, bool timed) -> const StateRecord& {
        s.NewMotive(timed ? MOTIVE_1S : MOTIVE_FOREVER);
        s.NewEffect(EFFECT_FOREVER); // keeps the actor alive
        return s.GetMotive();
    };
    const Start intent = [](CharacterStates& s, bool timed) -> const StateRecord& {
        s.NewIntent(timed ? INTENT_1S : INTENT_FOREVER);
        return s.GetIntent();
    };
    const Start action = [](CharacterStates& s, bool timed) -> const StateRecord& {
        s.NewAction(timed ? ACTION_1S : ACTION_FOREVER);
        return s.GetAction();
    };
    const Start effect = [](CharacterStates& s, bool timed) -> const StateRecord& {
        s.NewEffect(timed ? EFFECT_1S : EFFECT_FOREVER);
        return s.GetEffect();
    };
    const struct {
        const char* level;
        Start start;
        bool timed;
        // States start at 5000, so one of 1 s ends at 6000. At 6000 it is still set and at 6001 it
        // is gone: the clock must be past the end, not merely at it.
        std::int32_t clock;
        bool stillSet;
    } cases[] = {
        {"motive", motive, true, 5999, true},        {"motive", motive, true, 6000, true},
        {"motive", motive, true, 6001, false},       {"motive", motive, false, 5000, true},
        {"motive", motive, false, 2000000000, true}, {"intent", intent, true, 6000, true},
        {"intent", intent, true, 6001, false},       {"intent", intent, false, 2000000000, true},
        {"action", action, true, 6000, true},        {"action", action, true, 6001, false},
        {"action", action, false, 2000000000, true}, {"effect", effect, true, 6000, true},
        {"effect", effect, true, 6001, false},       {"effect", effect, false, 2000000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.level << (c.timed ? " 1 s" : " 0 s") << " at " << c.clock);
        gameClock = Time::FromMilliseconds(5000);
        // With no handler flags, a dispatch does nothing but expire states and delete an empty
        // actor.
        Actor* actor = Make(0);
        CharacterStates& states = *actor->States();
        // This refers to the level's slot inside the machine, not to a copy, so it shows the
        // cleared state after expiry. It is valid only while the actor lives, hence the ASSERT on
        // Alive before it is read.
        const StateRecord& record = c.start(states, c.timed);
        // The motive cases have already set one, and a second NewMotive would be fatal.
        if (!states.GetMotive().IsSet()) states.NewMotive(MOTIVE_FOREVER); // keeps it alive
        gameClock = Time::FromMilliseconds(c.clock);
        Dispatch(actor);
        ASSERT_TRUE(Alive());
        EXPECT_EQ(record.IsSet(), c.stillSet);
        delete actor;
    }
}

TEST_F(CharacterStatesTest, AnExpiredParentRunsUntilItsChildEnds) {
    // Once the motive is gone, a global spawn handler would run and add its own entry to the last
    // log.
    Actor* actor = Make(HandlerFlagsOf<Actor>() & ~GLOBAL_SPAWN_HANDLER_FLAG);
    CharacterStates& states = *actor->States();
    actor->On("MotiveBegin", [](CharacterStates& s) { s.NewIntent(INTENT_FOREVER); });
    int ticks = 0;
    actor->On("MotiveTick", [&](CharacterStates& s) {
        if (++ticks == 3) s.EndIntent();
    });
    states.NewMotive(MOTIVE_1S);
    Dispatch(actor); // ticks 1
    // Together with the 100 ms of NextFrame the clock reaches 2600, past the motive's end at 2000.
    // The endless intent holds the motive back, so it is marked expired and goes on ticking.
    gameClock += Duration::FromMilliseconds(1500);
    NextFrame();
    Dispatch(actor); // ticks 2: expired, still running
    EXPECT_TRUE(states.GetMotive().IsSet());
    EXPECT_EQ(states.GetMotive().expired, 1);
    Take();

    NextFrame();
    states.NewEffect(EFFECT_FOREVER); // keeps the actor alive
    Dispatch(actor);                  // ticks 3 ends the intent: the motive goes in the same loop
    EXPECT_FALSE(states.GetMotive().IsSet());
    EXPECT_FALSE(states.GetIntent().IsSet());
    EXPECT_EQ(Take(), (Log{"MotiveTick", "EffectBegin", "EffectTick"}));
}

TEST_F(CharacterStatesTest, AnIntentWaitsForItsActionButNotForAnotherOne) {
    Actor* actor = Make(0);
    CharacterStates& states = *actor->States();
    states.NewIntent(INTENT_1S);
    // Starting the action in an intent begin context makes it the intent's child. The effect is
    // started outside, so the intent does not wait for it.
    states.SetHandlerContext(0x1000);
    states.NewAction(ACTION_FOREVER);
    states.SetHandlerContext(0);
    states.NewEffect(EFFECT_FOREVER);
    // The clock reaches 3000, past the intent's end at 2000, while its action still runs. The
    // frame number does not change, as expiry does not depend on it.
    gameClock += Duration::FromMilliseconds(2000);
    Dispatch(actor);
    EXPECT_TRUE(states.GetIntent().IsSet());
    EXPECT_EQ(states.GetIntent().expired, 1);

    states.SetHandlerContext(0x4000);
    states.EndAction();
    states.SetHandlerContext(0);
    Dispatch(actor); // the effect is not the intent's: the intent goes now
    EXPECT_FALSE(states.GetIntent().IsSet());
    EXPECT_TRUE(states.GetEffect().IsSet());
}

// An intent that expired while its child ran goes in the same dispatch as the child that ends by
// time, whichever child it is.
TEST_F(CharacterStatesTest, AChildThatExpiresReleasesItsExpiredIntent) {
    const struct {
        const char* child;
        std::function<void(CharacterStates&)> start;
        std::function<bool(const CharacterStates&)> childSet;
    } cases[] = {
        {"action", [](auto& s) { s.NewAction(ACTION_2S); },
         [](auto& s) { return s.GetAction().IsSet(); }},
        {"effect", [](auto& s) { s.NewEffect(EFFECT_2S); },
         [](auto& s) { return s.GetEffect().IsSet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        // The previous case moved the clock to 3001, so the times noted below need a fresh start.
        gameClock = Time::FromMilliseconds(1000);
        Actor* actor = Make(0);
        CharacterStates& states = *actor->States();
        states.NewMotive(MOTIVE_FOREVER); // keeps the actor alive
        states.NewIntent(INTENT_1S);      // ends at 2000
        states.SetHandlerContext(INTENT_BEGIN_HANDLER_FLAG);
        c.start(states); // the intent's child, ends at 3000
        states.SetHandlerContext(0);

        // Past the intent's end but before its child's: the intent is marked expired and stays.
        gameClock = Time::FromMilliseconds(2500);
        Dispatch(actor);
        EXPECT_TRUE(states.GetIntent().IsSet());
        EXPECT_EQ(states.GetIntent().expired, 1);

        // One millisecond past the child's end. The child goes, and the intent that waited for it
        // must follow in this same dispatch, without needing another.
        gameClock = Time::FromMilliseconds(3001);
        Dispatch(actor);
        EXPECT_FALSE(c.childSet(states));
        EXPECT_FALSE(states.GetIntent().IsSet());
        // Both links must fall back to the empty record, or a later action or effect would seem to
        // belong to an intent that is gone.
        EXPECT_EQ(&states.ActionParent(), &CharacterStates::EmptyIntent());
        EXPECT_EQ(&states.EffectParent(), &CharacterStates::EmptyIntent());
        delete actor;
    }
}

// Spawn is the intent's turn to choose a child: not while it has an action or an effect, whoever
// started them.
TEST_F(CharacterStatesTest, TheIntentSpawnsOnlyWithNeitherActionNorEffect) {
    const struct {
        const char* child;
        std::function<void(CharacterStates&)> start;
        std::function<void(CharacterStates&)> end;
        Log firstFrame;
    } cases[] = {
        {"action",
         [](auto& s) { s.NewAction(ACTION_FOREVER); },
         [](auto& s) { s.EndAction(); },
         {"IntentBegin", "IntentTick", "ActionBegin", "ActionTick"}},
        {"effect",
         [](auto& s) { s.NewEffect(EFFECT_FOREVER); },
         [](auto& s) { s.EndEffect(); },
         {"IntentBegin", "IntentTick", "EffectBegin", "EffectTick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        // Global and motive handlers are left out to keep the log to the levels under test. The
        // intent never ends, so it keeps the actor alive.
        Actor* actor = Make(INTENT_STATE_HANDLERS | ACTION_STATE_HANDLERS | EFFECT_STATE_HANDLERS);
        CharacterStates& states = *actor->States();
        states.NewIntent(INTENT_FOREVER);
        // Started outside handlers, so the child is not the intent's own, and still it holds back
        // the spawn.
        c.start(states);
        Dispatch(actor);
        EXPECT_EQ(Take(), c.firstFrame);

        NextFrame();
        // Ending an action or effect is legal in an intent handler but not outside handlers, hence
        // the borrowed context.
        states.SetHandlerContext(INTENT_TICK_HANDLER_FLAG);
        c.end(states);
        states.SetHandlerContext(0);
        Dispatch(actor);
        // The spawn did not run in the first frame, so the intent now gets its first one, right
        // after its tick.
        EXPECT_EQ(Take(), (Log{"IntentTick", "IntentSpawn"}));
        delete actor;
        // Deleting the actor logs "deleted", which must not show up in the next case's log.
        Take();
    }
}

// Ending an intent ends the action and the effect it started, and only those.
TEST_F(CharacterStatesTest, EndIntentEndsTheIntentsOwnActionAndEffect) {
    const struct {
        const char* name;
        // Both contexts allow NewAction and NewEffect, but only an intent handler makes the intent
        // their parent. With global spawn they are started while an intent runs and yet stay
        // unlinked.
        std::uint32_t childContext; // where action and effect are started
        bool childrenRemain;
    } cases[] = {
        {"started by the intent", INTENT_BEGIN_HANDLER_FLAG, false},
        {"started elsewhere", GLOBAL_SPAWN_HANDLER_FLAG, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStates states;
        states.NewMotive(MOTIVE_FOREVER);
        states.NewIntent(INTENT_FOREVER);
        states.SetHandlerContext(c.childContext);
        states.NewAction(ACTION_FOREVER);
        states.NewEffect(EFFECT_FOREVER);
        states.SetHandlerContext(INTENT_TICK_HANDLER_FLAG);
        states.EndIntent();
        states.SetHandlerContext(0);
        EXPECT_FALSE(states.GetIntent().IsSet());
        EXPECT_EQ(states.GetAction().IsSet(), c.childrenRemain);
        EXPECT_EQ(states.GetEffect().IsSet(), c.childrenRemain);
        // Holds in both cases: owned children are gone with their links, and the others never had
        // one.
        EXPECT_EQ(&states.ActionParent(), &CharacterStates::EmptyIntent());
        EXPECT_EQ(&states.EffectParent(), &CharacterStates::EmptyIntent());
        EXPECT_TRUE(states.GetMotive().IsSet());
    }
}

// --- deletion ---

TEST_F(CharacterStatesTest, ACharacterLeftWithoutStatesIsDeletedAfterItsDispatch) {
    Actor* actor = Make(MOTIVE_TICK_HANDLER_FLAG);
    actor->States()->NewMotive(MOTIVE_1S);
    Dispatch(actor);
    EXPECT_TRUE(Alive());
    // With NextFrame the clock reaches 2101, past the end at 2000. The motive expires before its
    // handlers get a turn, so the log has one tick, from the first dispatch, and then the
    // deletion.
    gameClock += Duration::FromMilliseconds(1001);
    NextFrame();
    Dispatch(actor);
    EXPECT_FALSE(Alive());
    EXPECT_EQ(Take(), (Log{"MotiveTick", "deleted"}));
}

TEST_F(CharacterStatesTest, AGlobalSpawnHandlerCanKeepACharacterAlive) {
    // The actor has no state when dispatched. The spawn handler gets its turn before the actor is
    // judged to be empty.
    Actor* actor = Make(GLOBAL_SPAWN_HANDLER_FLAG);
    actor->On("GlobalSpawn", [](CharacterStates& s) { s.NewMotive(MOTIVE_1S); });
    Dispatch(actor);
    EXPECT_TRUE(Alive());

    // Make points the handle at this actor, so the Alive check below is about it and not about the
    // first one.
    Actor* idle = Make(GLOBAL_SPAWN_HANDLER_FLAG); // spawns nothing
    Dispatch(idle);
    EXPECT_FALSE(Alive());
}

TEST_F(CharacterStatesTest, DeleteMeDeletesAtTheNextStepOfTheDispatch) {
    Actor* actor = Make();
    actor->On("MotiveBegin", [](CharacterStates& s) {
        // The return value tells whether deletion had already been requested: false for the first
        // call, true for the second. The actor still exists when the handler goes on after the
        // request.
        EXPECT_FALSE(s.DeleteMe());
        EXPECT_TRUE(s.DeleteMe());
    });
    actor->States()->NewMotive(MOTIVE_FOREVER);
    Dispatch(actor);
    EXPECT_FALSE(Alive());
    // No MotiveTick follows: the dispatch acts on the request once the handler has returned and
    // runs no further handlers.
    EXPECT_EQ(Take(), (Log{"MotiveBegin", "deleted"}));
}

// --- letters and bumps ---

TEST_F(CharacterStatesTest, LettersArriveByDueTimeAndInSendingOrderWhenDueTogether) {
    Actor* actor = Make(MAIL_HANDLER_FLAG);
    actor->States()->NewEffect(EFFECT_FOREVER);
    Dispatch(actor);
    Take();
    const struct {
        // The codes give the sending order and the delays the order of arrival. Letters 2, 3 and 6
        // share a due time and must keep the order in which they were sent.
        std::int32_t code;
        float delay;
    } sent[] = {{1, 0.5f}, {2, 0.1f}, {3, 0.1f}, {4, 0.0f}, {5, 0.0004f}, {6, 0.1f}};
    for (const auto& s : sent)
        actor->SendMail(nullptr, s.code, StateArgs(), s.delay);
    // Letter 4 was sent fourth but stands at the front, because the queue is kept in order of due
    // time.
    EXPECT_EQ(actor->States()->FirstLetter()->due, gameClock); // delay 0 is due now

    // One entry for each dispatch, 100 ms apart. A letter needs the clock to be past its due time:
    // letter 1 is due at 1500, is not delivered at 1500 and arrives at 1600.
    const Log expected[] = {
        {},                             // 1000: nothing is past due yet
        {"Mail 4", "Mail 5"},           // 1100
        {"Mail 2", "Mail 3", "Mail 6"}, // 1200
        {},
        {},
        {},         // 1300 .. 1500
        {"Mail 1"}, // 1600
    };
    for (const Log& calls : expected) {
        Dispatch(actor);
        EXPECT_EQ(Take(), calls) << gameClock.Milliseconds();
        NextFrame();
    }
    EXPECT_EQ(actor->States()->MailCount(), 0);
}

TEST_F(CharacterStatesTest, ALetterCarriesItsSenderAndPayloadAndComesBeforeTheStates) {
    // The sender gets no log, so what Take returns comes from the receiver alone.
    Actor* sender = new Actor(nullptr);
    Actor* actor = Make();
    actor->States()->NewMotive(MOTIVE_FOREVER);
    StateArgs payload{Smart<Thing>(sender)};
    payload.value = 42;
    const MailInfo* seen = nullptr;
    // The handler runs twice and seen keeps the result of the second run, the one for letter 7.
    actor->On("Mail", [&](CharacterStates& s) { seen = s.FirstLetter(); });
    actor->SendMail(sender, 7, payload, 0.25f);
    // Refers to the letter while it is still in the queue, so it is read only before the dispatch
    // that delivers it.
    const MailInfo& letter = *actor->States()->FirstLetter();
    EXPECT_EQ(letter.senderClass, ACTOR_ID);
    EXPECT_EQ(letter.sender.Get(), sender);
    EXPECT_EQ(letter.payload.value, 42);
    EXPECT_EQ(letter.payload.thing.Get(), sender);
    EXPECT_EQ(letter.sent, gameClock);
    EXPECT_EQ(letter.due.Milliseconds(), 1250);

    actor->SendMail(nullptr, 8, StateArgs(), 0.0f);
    EXPECT_EQ(actor->States()->FirstLetter()->senderClass, ClassID());
    // The clock reaches 1300, past both due times, 1000 for letter 8 and 1250 for letter 7. Letter
    // 8 was sent later but is due earlier and comes first; the motive's begin waits for both.
    NextFrame(300);
    Dispatch(actor);
    EXPECT_EQ(Take(), (Log{"Mail 8", "Mail 7", "MotiveBegin", "MotiveTick", "MotiveSpawn"}));
    EXPECT_EQ(seen, nullptr); // the last letter was off the queue while its handler ran
}

TEST_F(CharacterStatesTest, MailNeedsAMailHandlerWhileABumpWithoutOneIsDropped) {
    EXPECT_EXIT(
        {
            auto* statue = new Statue;
            statue->SendMail(nullptr, 1, StateArgs(), 0.0f);
        },
        testing::ExitedWithCode(1),
        FATAL + "mail sent to character with no Mail handler: <unknown:Statue:[0-9]+>\n$");
    // This actor does have a mail handler, so the failure can only come from the negative delay.
    EXPECT_EXIT(
        {
            Actor* actor = Make();
            actor->SendMail(nullptr, 1, StateArgs(), -0.5f);
        },
        testing::ExitedWithCode(1), FATAL + "negative MailInfo delay time: -0.5\n$");

    auto* statue = new Statue;
    BumpInfo bump;
    bump.kind = 3;
    // A statue has no bump handler, so the bump is dropped without an error and the queue stays
    // empty. Mail to the same statue is fatal.
    statue->QueueBump(bump);
    EXPECT_EQ(statue->States()->BumpCount(), 0);
    EXPECT_EQ(statue->HandlerFlags(), 0u);
}

TEST_F(CharacterStatesTest, BumpsArriveOldestFirstAsCopies) {
    Actor* actor = Make(BUMP_HANDLER_FLAG | MAIL_HANDLER_FLAG | EFFECT_STATE_HANDLERS);
    actor->States()->NewEffect(EFFECT_FOREVER);
    Actor* other = new Actor(nullptr);
    {
        BumpInfo bump;
        bump.normal = EAST;
        bump.impulse = 2.5f;
        bump.other = other;
        // One BumpInfo is changed and queued twice. If the queue kept a reference, both entries
        // would show kind 2 and outlive the object they refer to.
        for (std::int32_t kind : {1, 2}) {
            bump.kind = kind;
            actor->QueueBump(bump);
        }
    } // the queue holds its own copies, each with the kind it had when queued
    EXPECT_EQ(actor->States()->BumpCount(), 2);
    actor->SendMail(nullptr, 9, StateArgs(), 0.0f);
    NextFrame();
    Dispatch(actor);
    // Bumps come before mail and mail before the states, whose begin and tick follow in the same
    // dispatch.
    EXPECT_EQ(Take(), (Log{"Bump 1", "Bump 2", "Mail 9", "EffectBegin", "EffectTick"}));
    EXPECT_EQ(actor->States()->BumpCount(), 0);
}

TEST_F(CharacterStatesTest, AQueuedLetterCannotBeQueuedAgain) {
    // Two owners are made for one letter on purpose. The second insertion finds it already linked
    // and ends the child process, so neither owner gets as far as deleting it.
    EXPECT_EXIT(
        {
            CharacterStates a;
            CharacterStates b;
            auto letter = std::make_unique<MailInfo>(nullptr, 1, StateArgs(), 0.0f);
            MailInfo* raw = letter.get();
            a.QueueMail(std::move(letter));
            b.QueueMail(std::unique_ptr<MailInfo>(raw));
        },
        testing::ExitedWithCode(1), FATAL + "object already linked in InsertFirst\n$");
}

// --- signals and snapshots ---

TEST_F(CharacterStatesTest, SignalsKeepTheirPayloadWhenLowered) {
    CharacterStates states;
    StateArgs payload;
    payload.value = 5;
    states.RaiseSignal(7, payload);
    EXPECT_TRUE(states.TestSignal(7));
    // Signal n is bit n of the word, so signal 7 gives 0x80. Valid numbers are 0 to 7, and the
    // cases below try the nearest ones outside.
    EXPECT_EQ(states.Signals(), 0x80u);
    states.LowerSignal(7);
    EXPECT_FALSE(states.TestSignal(7));
    // Lowering clears the bit but leaves the payload, so the arguments of the last raise can still
    // be read.
    EXPECT_EQ(states.SignalArgs(7).value, 5);

    const struct {
        std::function<void(CharacterStates&)> call;
        const char* message;
    } cases[] = {
        {[](auto& s) { s.RaiseSignal(8, StateArgs()); }, "signal out of range in RaiseSignal: 8"},
        {[](auto& s) { s.TestSignal(-1); }, "signal out of range in TestSignal: -1"},
        {[](auto& s) { s.LowerSignal(8); }, "signal out of range in LowerSignal: 8"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                CharacterStates s;
                c.call(s);
            },
            testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

TEST_F(CharacterStatesTest, SnapshotKeepsEachLevelThatStartedAgain) {
    CharacterStates states;
    // Before the first snapshot the start is TIME_UNSET. That differs from the zero time of an
    // ended state, which the last check of this test expects.
    EXPECT_EQ(states.PreviousMotive().start, TIME_UNSET);
    states.NewMotive(MOTIVE_FOREVER);
    // A level is copied when its start time differs from that of the copy already held.
    states.Snapshot();
    EXPECT_EQ(states.PreviousMotive().type, 2);
    EXPECT_EQ(states.PreviousMotive().start, gameClock);
    EXPECT_FALSE(states.PreviousIntent().IsSet()); // both unset, same start

    states.SetHandlerContext(0x4);
    states.EndMotive();
    states.SetHandlerContext(0);
    states.Snapshot(); // cleared: start 0 differs
    EXPECT_FALSE(states.PreviousMotive().IsSet());
    EXPECT_EQ(states.PreviousMotive().start, Time());
}

// The previous record is the state as it was when it started, not as it is now: frames that
// change a running state (its stamps, its expiry) leave the copy alone until the level starts a
// new state.
TEST_F(CharacterStatesTest, SnapshotKeepsTheCopyWhileTheStateRuns) {
    Actor* actor = Make(DISPATCH_HANDLERS & ~GLOBAL_SPAWN_HANDLER_FLAG);
    CharacterStates& states = *actor->States();
    states.NewMotive(MOTIVE_1S);
    // Makes the intent the motive's child. Without it the motive would be removed on expiry
    // instead of being marked, and there would be no changed record to compare with the copy.
    states.SetHandlerContext(MOTIVE_SPAWN_HANDLER_FLAG);
    states.NewIntent(INTENT_FOREVER); // the motive's: the motive outlives its end
    states.SetHandlerContext(0);
    states.NewAction(ACTION_FOREVER);
    states.NewEffect(EFFECT_FOREVER);
    // The dispatch comes before the snapshot, so the copies already carry this frame's tick
    // stamps.
    Dispatch(actor);
    states.Snapshot();
    const std::uint32_t firstFrame = frameCounter;
    // Gives the four copied tick stamps from motive to effect, so one comparison shows which
    // levels were copied again.
    const auto stamps = [&] {
        return std::vector<std::uint32_t>{
            states.PreviousMotive().tickStamp, states.PreviousIntent().tickStamp,
            states.PreviousAction().tickStamp, states.PreviousEffect().tickStamp};
    };
    EXPECT_EQ(stamps(), std::vector<std::uint32_t>(4, firstFrame));

    NextFrame(2000); // the motive expires (marked) and every level ticks again
    Dispatch(actor);
    states.Snapshot();
    // Makes sure that the running record really did change; otherwise the unchanged copy below
    // would prove nothing.
    ASSERT_EQ(states.GetMotive().expired, 1);
    EXPECT_EQ(states.PreviousMotive().expired, 0);
    EXPECT_EQ(stamps(), std::vector<std::uint32_t>(4, firstFrame));

    NextFrame();
    states.SetHandlerContext(INTENT_TICK_HANDLER_FLAG);
    states.ZapAction(ACTION_HALF_S); // only the action starts again
    states.SetHandlerContext(0);
    Dispatch(actor);
    states.Snapshot();
    EXPECT_EQ(states.PreviousAction().type, 6);
    EXPECT_EQ(states.PreviousAction().tickStamp, frameCounter);
    // The third stamp, the action's, is the only new one. The other levels ticked in this frame
    // too, but they did not start again.
    EXPECT_EQ(stamps(),
              (std::vector<std::uint32_t>{firstFrame, firstFrame, frameCounter, firstFrame}));
    delete actor;
}

// --- the render path ---

TEST_F(CharacterStatesTest, AnimatePosesTheActionThenTheEffect) {
    const TestAnimation walk(2.0f, 24);
    const TestAnimation glow(1.0f, 4);
    // The walk takes 2 s forwards and the glow 1 s backwards, so after 500 ms they are at 0.5 / 2
    // = 0.25 and 1 - 0.5 = 0.5.
    const ActionState walking(1, &walk, 1.0f, PLAY_FORWARD, 0, 0.0f);
    const EffectState glowing(2, &glow, 1.0f, PLAY_BACKWARD, 0, 0.0f);
    Actor* actor = Make();
    CharacterStates& states = *actor->States();
    StateArgs args;
    args.value = 99;
    states.NewAction(walking, args);
    states.NewEffect(glowing);
    gameClock += Duration::FromMilliseconds(500);

    RecordingModel model;
    // The flag word 0 suppresses the draw handlers but not the poses, which come from the running
    // states themselves.
    states.Animate(*actor, 0, model);
    ASSERT_EQ(model.poses.size(), 2u);
    EXPECT_EQ(model.poses[0].animation, &walk);
    EXPECT_FLOAT_EQ(model.poses[0].phase, 0.25f);
    // A quarter of the walk's 24 steps is step 6.
    EXPECT_EQ(model.poses[0].step, 6u);
    // The value given with the action's arguments reaches the model along with the pose.
    EXPECT_EQ(model.poses[0].passThrough, 99);
    EXPECT_EQ(model.poses[1].animation, &glow);
    EXPECT_FLOAT_EQ(model.poses[1].phase, 0.5f);
    EXPECT_EQ(Take(), Log{}); // no draw flags

    model.poses.clear();
    // An action tick context, since EndAction is refused outside handlers.
    states.SetHandlerContext(0x200000);
    states.EndAction();
    states.SetHandlerContext(0);
    states.NewAction(ACTION_FOREVER); // no animation: nothing to pose
    states.Animate(*actor, 0, model);
    // The one pose left is the effect's; an action without an animation is skipped and not treated
    // as an error.
    EXPECT_EQ(model.poses.size(), 1u);
}

} // namespace
