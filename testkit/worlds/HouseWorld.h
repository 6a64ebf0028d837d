#pragma once
// What the house characters' scenarios and tests run in: the bucky bugs' world (the weapons'
// stand-ins, the Director stand-in that keeps its letters) with the classes and blocks of the
// house characters. Where a scenario keeps the level flow's real classes out, its stand-ins
// live with it.
void RegisterHouseWorldClasses();
// The house characters' blocks (and the bucky bugs' and effects' they make or meet), read from
// the current directory's tree; after each new world, as the tests may change them.
void LoadHouseWorldParameters();
