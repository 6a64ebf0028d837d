#pragma once
// The robot machines and the stinkulator, each a simple model whose visuals the game switches:
//
//   turret       a stat spitter `size` across about its middle, built about its forward axis,
//                which the game points at its target and, idle, along its mount: a riveted dome
//                with its collar behind, two lit eyes (the accent) on a dark visor and a spout
//                ahead; `variants` copies, copy 0 at rest and each further one a frame of a shot,
//                the spout drawn back and its flash growing
//   mount        a stat spitter's base `size` wide, high and deep under the turret that shares
//                its place: a bolted plate and a socket, its top a little over a quarter of its
//                width below the origin, where the turret's collar ends; its `variants` copies
//                take `sizes`, the stages of its regrowth
//   zapper       a metal ball `size` across (its first texture the grill, its second the metal):
//                copy 0 the body with its grill band, prongs and eyes; copies 1 on a single lamp
//                each on the grill, which the game lights one after the other
//   stinkulator  the stinkulator `size` wide, high and deep about its middle, its mouth to the
//                north: copy 0 the machine (a tank domed at both ends, riveted brass bands at
//                its ends, on four splayed legs, brass pipes, a gauge on each side, a glowing
//                bulb on a stem), copy 1 the mouth alone (a brass horn flaring from the tank's
//                front to a rim of red lips round a dark throat, teeth and a tongue, its middle
//                half the height up), copies 2 to 5 the whole machine charging (the bulb swelling
//                and brightening), copies 6 and 7 the machine lit (the bulb flaring)
#include "content/scenes/Figures.h"

ShapeScene TurretShape(const ShapeOptions& options);
ShapeScene MountShape(const ShapeOptions& options);
ShapeScene ZapperShape(const ShapeOptions& options);
ShapeScene StinkulatorShape(const ShapeOptions& options);
