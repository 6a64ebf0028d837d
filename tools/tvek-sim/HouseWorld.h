#pragma once
// What the house characters' scenarios and tests run in: the bucky bugs' world (the weapons'
// stand-ins, the Director stand-in that keeps its letters) with the classes and blocks of the
// house characters built so far. For the classes of the level flow not built yet, stand-ins
// live with the scenarios that need them.
void RegisterHouseWorldClasses();
// The house characters' blocks (and the bucky bugs' and effects' they make or meet), read from
// the current directory's tree; after each new world, as the tests may change them.
void LoadHouseWorldParameters();
