#pragma once
// The classes the collision pass looks for, kept from one pass to the next: those present among
// the physical things of the scene, and those some physical thing collides with. They sit below
// the physical things because every concrete constructor's last step adds the classes of a
// physical thing to the present ones, so that a thing built this frame is met by the next pass.
#include "framework/objects/ClassBits.h"

inline constinit ClassBits presentClasses;
inline constinit ClassBits declaredClasses;

inline void RegisterPresentClasses(const ClassBits& classes) {
    presentClasses |= classes;
}
