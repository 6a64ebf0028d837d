#pragma once
// What the nid's door's scenarios and tests share: the grubs' world with the real zones and the
// door's block, a Director stand-in that keeps each letter with the game clock it came at, and
// the door's visuals at a glance.
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <string>
#include <vector>

class NidDoor;

// The grubs' world's classes (GrubStandIns.h), then the zones (the real dad zone made by the
// first grub) and the "niddoor" and "flameZone" blocks, once per process.
void RegisterNidDoorWorldClasses();

class DirectorLog : public DirectorMember {
public:
    struct Letter {
        std::int32_t code;
        int atMs;
    };
    DirectorLog();
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    // The goal reached (its signal 0), as the Director shows it.
    void SetGoalReached(bool reached);

    std::vector<Letter> letters;
};

// A mouse trap that keeps its letters; holding cheese is its signal 0.
class TrapLog : public MouseTrapMember {
public:
    explicit TrapLog(const Position& where, bool holdsCheese);
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;

    std::vector<std::int32_t> letters;
};

// The door's 31 visuals, "1" shown and "." hidden, in groups: marker and frame, the looks, the
// leaf (4 to 8), ear wax, matches, cheese: "m1 ol 45678 wwwwwwwwww mmmmm ccccccc".
std::string DoorVisuals(NidDoor& door);
