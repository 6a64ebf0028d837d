#pragma once
// A character class for the state-machine tests. Actor defines all 21 handlers; each writes its
// name into a shared log and then runs the hook the test set for it, if any. The flag word the
// constructor passes on decides which of them the dispatcher calls. Also a test animation and a
// model that records how it was posed.
#include "framework/objects/HandlerFlags.h"
#include "framework/states/AnimatedModel.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/StateAnimation.h"

#include "TestThings.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

inline constinit ClassID ACTOR_ID;  // ITEM
inline constinit ClassID STATUE_ID; // ITEM, no handlers

inline void RegisterTestCharacters() {
    static const bool registered = [] {
        RegisterTestClasses();
        ACTOR_ID.Register("Actor", ITEM);
        STATUE_ID.Register("Statue", ITEM);
        return true;
    }();
    (void)registered;
}

using Log = std::vector<std::string>;

class Actor : public virtual Thing {
public:
    using Hook = std::function<void(CharacterStates&)>;

    explicit Actor(Log* log, std::uint32_t flags = HandlerFlagsOf<Actor>()) : log(log) {
        SetItemClass(ACTOR_ID, flags);
        EndConstruction();
    }
    ~Actor() override {
        if (log) log->push_back("deleted");
    }

    void On(const std::string& handler, Hook hook) { hooks[handler] = std::move(hook); }

    void BumpHandler(CharacterStates&, const BumpInfo& bump) override {
        Note("Bump " + std::to_string(bump.kind));
    }
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        Note("Mail " + std::to_string(letter.code));
    }
    void GlobalSpawnHandler(CharacterStates&) override { Note("GlobalSpawn"); }
    void MotiveBeginHandler(Motive&) override { Note("MotiveBegin"); }
    void MotiveTickHandler(Motive&) override { Note("MotiveTick"); }
    void MotiveSpawnHandler(Motive&) override { Note("MotiveSpawn"); }
    void MotiveForceHandler(Motive&) override { Note("MotiveForce"); }
    void MotiveDrawHandler(Motive&) override { Note("MotiveDraw"); }
    void IntentBeginHandler(Intent&, const Motive&) override { Note("IntentBegin"); }
    void IntentTickHandler(Intent&, const Motive&) override { Note("IntentTick"); }
    void IntentSpawnHandler(Intent&, const Motive&) override { Note("IntentSpawn"); }
    void IntentForceHandler(Intent&, const Motive&) override { Note("IntentForce"); }
    void IntentDrawHandler(Intent&, const Motive&) override { Note("IntentDraw"); }
    void ActionBeginHandler(Action&, const Intent&) override { Note("ActionBegin"); }
    void ActionTickHandler(Action&, const Intent&) override { Note("ActionTick"); }
    void ActionForceHandler(Action&, const Intent&) override { Note("ActionForce"); }
    void ActionDrawHandler(Action&, const Intent&) override { Note("ActionDraw"); }
    void EffectBeginHandler(Effect&, const Intent&) override { Note("EffectBegin"); }
    void EffectTickHandler(Effect&, const Intent&) override { Note("EffectTick"); }
    void EffectForceHandler(Effect&, const Intent&) override { Note("EffectForce"); }
    void EffectDrawHandler(Effect&, const Intent&) override { Note("EffectDraw"); }

private:
    // Hooks are found by the handler's name without what follows a blank.
    void Note(const std::string& entry) {
        if (log) log->push_back(entry);
        auto hook = hooks.find(entry.substr(0, entry.find(' ')));
        if (hook != hooks.end()) hook->second(*States());
    }

    Log* log;
    std::map<std::string, Hook> hooks;
};

// A character class that defines no handler at all.
class Statue : public virtual Thing {
public:
    Statue() {
        SetItemClass(STATUE_ID, HandlerFlagsOf<Statue>());
        EndConstruction();
    }
};

class TestAnimation : public StateAnimation {
public:
    TestAnimation(float length, std::uint32_t steps) : length(length), steps(steps) {}
    float Length() const override { return length; }
    std::uint32_t Steps() const override { return steps; }

private:
    float length;
    std::uint32_t steps;
};

// Records each pose as the step the phase selects (the last step also at phase 1).
class RecordingModel : public AnimatedModel {
public:
    struct Pose {
        const StateAnimation* animation;
        float phase;
        std::uint32_t step;
        std::int32_t passThrough;
    };

    void Animate(const StateAnimation* animation, float phase, std::int32_t passThrough) override {
        const std::uint32_t count = animation->Steps();
        std::uint32_t step = static_cast<std::uint32_t>(phase * static_cast<float>(count));
        if (step >= count) step = count - 1;
        poses.push_back({animation, phase, step, passThrough});
    }

    std::vector<Pose> poses;
};
