#pragma once
// The classes of each world the stand-ins meet, registered once per process (after
// InitializeClassIDs), each world over the one before it: the weapons' over the effects', the
// bucky bugs' and the grubs' over the weapons', the spitters' and the zapper's over the bucky
// bugs'. The order of registration is the order of the class indices. Each runs in the effects'
// world.
#include "testkit/worlds/EffectWorld.h"

// The effects' world's classes, the classes the weapons recognise (Tolvek, Dad, TransportGrub,
// Zapper, Stinkulator) and the stand-ins' own, once per process (after InitializeClassIDs).
void RegisterWeaponWorldClasses();

// The identities of the stand-ins (Director, MouseTrap, Vudade) and the bucky bugs with their
// blocks' classes, once per process (after InitializeClassIDs).
void RegisterBuckyWorldClasses();

// The weapons' world's classes, the grub's block and the level's call that makes the dad zone
// (a DadZoneStandIn), once per process; the block is read from the current directory's tree.
void RegisterGrubWorldClasses();

// The identities of the bucky bugs' world with the attack spitters', the stat spitters' and
// their bases', once per process (after InitializeClassIDs).
void RegisterSpitterWorldClasses();

// The classes the zapper meets (the weapons' world's and the bucky bugs', the Director's stand-in
// among them), once per process (after InitializeClassIDs).
void RegisterZapperWorldClasses();
