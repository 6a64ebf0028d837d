#pragma once
// The start-up steps of the effects that pass by themselves: explosions, shrapnel, clouds, spray
// and smoke, static sparks, poofs and sparkles, dying screams, and fires.
//
// RegisterPassingEffectClasses gives each its ITEM class, after the BASE kinds and groups (which
// it registers first if need be), in this order: Explosion, NuclearExplosion,
// MultipleExplosion, Shrapnel, BigShrapnel, DyingScream, Poof, StaticBall, Lightning,
// StaticShield, Cloud, Spray, Smoke, Sparkle, Fire, then the area weapons' (AreaWeapons.h).
// Registers once; later calls do nothing. LoadPassingEffectParameters reads the "spray" block,
// then the area weapons' blocks, from the control directory.
void RegisterPassingEffectClasses();
void LoadPassingEffectParameters();
