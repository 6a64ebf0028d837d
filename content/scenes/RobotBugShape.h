#pragma once
// The robot bugs ("robot" builder): a bug `size` long facing north, made of steel painted in
// bands of light and shade, drawn whatever the light, so it reads as metal from every side. Its
// parts, in order: the body (the root), the head with two lit eyes (the accent) under a dark
// visor and antennae with lit tips, the `wings` (sheet metal on ribs), a pair of rod legs for
// each two `legs`, and, while `parts` asks for more, beacons on the back, each a mast with a lit
// lamp. With `style=round` the body is a riveted steel ball girt with a band of the bug's colour
// (the bucky bugs); else a long hull with plates of its colour along the back, a spout under the
// head and a gun at the tail (the attack spitters). `parts` (when not 1) is the whole count, at
// least body, head, wings and leg pairs.
#include "content/scenes/Figures.h"

ShapeScene RobotBugShape(const ShapeOptions& options);
