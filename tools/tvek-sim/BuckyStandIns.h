#pragma once
// The stand-ins the bucky bugs' scenarios and tests meet in place of the level's and the
// house's classes, each with the game's own identity: the Director (it keeps its letters
// and counts the robot bugs it is told are beaten), a mouse trap, and Vudade, who is freed by
// raising his signal 0. The trap and Vudade are balls of radius BYSTANDER_RADIUS fixed where they
// are put, drawn as nothing.
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <vector>

// The identities of the stand-ins (Director, MouseTrap, Vudade) and the bucky bugs with their
// blocks' classes, once per process (after InitializeClassIDs).
void RegisterBuckyWorldClasses();

class DirectorStandIn : public DirectorMember {
public:
    DirectorStandIn();
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    // The robot bugs it counted as beaten (letter 8).
    int Defeats() const;
    std::vector<std::int32_t> letters;
};

class MouseTrapStandIn : public MouseTrapMember {
public:
    explicit MouseTrapStandIn(const Position& where);
};

class VudadeStandIn : public VudadeMember {
public:
    explicit VudadeStandIn(const Position& where);
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    // He has crawled free: signal 0 raised.
    void Free();
    std::vector<std::int32_t> letters;
};
