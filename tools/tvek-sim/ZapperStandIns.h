#pragma once
// The stand-ins the zapper-guard scenario and the zapper's tests meet in place of the level's
// and the house's classes, each with the game's own identity: the nid's door and the
// matchbox a zapper guards (their guard fields are the game's), Voziriza, whom the attic's
// zappers zap, and Roriro, whom a dying zapper tells. Each is a ball of radius BYSTANDER_RADIUS
// drawn as nothing, standing where it is put, and keeps the letters it gets.
#include "tools/tvek-sim/WeaponStandIns.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"

#include <vector>

// The classes the zapper meets (the weapons' world's and the bucky bugs', the Director's stand-in
// among them), once per process (after InitializeClassIDs).
void RegisterZapperWorldClasses();

class ZapperGuardDoor : public NidDoorMember {
public:
    explicit ZapperGuardDoor(const Position& where);
};

class ZapperGuardMatchbox : public MatchboxMember {
public:
    explicit ZapperGuardMatchbox(const Position& where);
};

class ZapperGuardVoziriza : public VozirizaMember {
public:
    explicit ZapperGuardVoziriza(const Position& where);
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    std::vector<LetterSeen> letters;
};

class ZapperGuardRoriro : public RoriroMember {
public:
    explicit ZapperGuardRoriro(const Position& where);
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    std::vector<LetterSeen> letters;
};
