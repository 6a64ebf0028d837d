/*
 * Ties the level's prop classes to the rest of the game: their class IDs get names, their
 * parameter blocks are read, and Mom gets a set of plain calls through which she makes and finds
 * props without knowing their types. Registration has to come before the calls are collected,
 * because the cupboard's class ID goes out with them. The parameters have to be loaded before the
 * props that use them are made.
 */
#include "level/LevelClasses.h"

#include "characters/Mom.h"
#include "framework/objects/Scene.h"
#include "level/Match.h"
#include "level/Matchbox.h"
#include "level/MomCupboard.h"
#include "level/MouseTrap.h"
#include "level/ShieldButton.h"
#include "level/SprayCan.h"
#include "level/Stinkulator.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/LevelClasses.h"

void RegisterLevelClasses() {
    // The lambda runs while this static is initialised, so a second call finds it set and
    // registers nothing again.
    static const bool registered = [] {
        RegisterGroups();
        DIRECTOR_CLASS_ID.Register("Director", ITEM);
        MATCH_CLASS_ID.Register("Match", ITEM);
        FLAME_ZONE_CLASS_ID.Register("FlameZone", ITEM);
        NID_DOOR_ZONE_CLASS_ID.Register("NidDoorZone", ITEM);
        STINKULATOR_CLASS_ID.Register("Stinkulator", ITEM);
        MOUSE_TRAP_CLASS_ID.Register("MouseTrap", ITEM);
        NID_DOOR_CLASS_ID.Register("NidDoor", ITEM);
        TRANSPORT_GRUB_DAD_ZONE_CLASS_ID.Register("TransportGrubDadZone", ITEM);
        ROBO_DOOR_CLASS_ID.Register("RoboDoor", ITEM);
        // The goal props.
        MATCHBOX_CLASS_ID.Register("Matchbox", ITEM);
        MOM_CUPBOARD_CLASS_ID.Register("MomCupboard", ITEM);
        SPRAY_CAN_CLASS_ID.Register("SprayCan", ITEM);
        SHIELD_BUTTON_CLASS_ID.Register("ShieldButton", ITEM);
        FURNACE_CLASS_ID.Register("Furnace", ITEM);
        return true;
    }();
    (void)registered;
}

MomCalls LevelMomCalls() {
    MomCalls mom;
    mom.newMouseTrap = [](const Position& where, const Orientation& facing, std::int32_t mode,
                          std::int32_t cheese) -> Thing* {
        // The flag arrives as an integer, and any value but zero means cheese.
        return new MouseTrap(where, facing, mode, cheese != 0);
    };
    mom.newSprayCan = [](const Position& where, const Orientation& facing) -> Thing* {
        return new SprayCan(where, facing);
    };
    mom.newestMomCupboard = []() -> Thing* {
        // With no scene there is no index to look under, so this test comes first. No scene and no
        // cupboard both give null, which the caller has to expect.
        if (!Scene::Current()) return nullptr;
        auto* newest = MomCupboard::Instances().TailIn(CurrentSceneIndex());
        return newest ? MomCupboard::Of(newest) : nullptr;
    };
    mom.cupboardClass = MOM_CUPBOARD_CLASS_ID;
    return mom;
}

void LoadGoalPropParameters() {
    LoadMatchParameters();
    LoadMatchboxParameters();
    LoadMouseTrapParameters();
    LoadStinkulatorParameters();
    LoadMomCupboardParameters();
    LoadShieldButtonParameters();
}
