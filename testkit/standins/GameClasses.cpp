/*
 * Registers the classes of play in a fixed sequence; the three seam fillers run between the house
 * characters' registration and the robot bugs'.
 */
#include "testkit/standins/GameClasses.h"

#include "characters/HouseCharacters.h"
#include "characters/Tolvek.h"
#include "level/LevelClasses.h"
#include "program/Seams.h"
#include "robobugs/RoboBugClasses.h"

void RegisterPlayClasses() {
    RegisterLevelClasses();
    RegisterTolvekClass();
    RegisterHouseCharacterClasses();
    FillLevelSeams();
    FillHeroSeams();
    FillHouseSeams();
    RegisterRoboBugClasses();
}
