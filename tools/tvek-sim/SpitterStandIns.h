#pragma once
// The stand-ins the spitters' scenarios and tests meet beyond the bucky bugs' (the Director, the
// hero, the grubs): a match, the goal prop the stat spitters guard before the hero, with the
// game's identity "Match". It is a ball of radius BYSTANDER_RADIUS drawn as nothing, that falls
// when told to, and keeps every letter it gets.
#include "framework/states/MailInfo.h"
#include "world/groups/LevelClasses.h"

#include <cstdint>
#include <vector>

// The identities of the bucky bugs' world with the attack spitters', the stat spitters' and
// their bases', once per process (after InitializeClassIDs).
void RegisterSpitterWorldClasses();

class TurretMatch : public AllProps {
public:
    // fall: the acceleration it falls with (0 floats).
    TurretMatch(const Position& where, float fall = 0.0f);
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    std::vector<std::int32_t> letters;
};
