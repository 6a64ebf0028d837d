#pragma once
// The start-up steps of the weapons that cover an area: pesticide clouds and Mom's spray, the
// bug shield, the mortar and the glob, and the spiral the attic's zappers wait on.
//
// RegisterAreaWeaponClasses gives each its ITEM class, after the BASE kinds and groups (which it
// registers first if need be), in this order: PesticideCloud, MomSpray,
// BugShield, Mortar, Glob, ZapperSpiral. Registers once.
// LoadAreaWeaponParameters reads their blocks from the control directory.
void RegisterAreaWeaponClasses();
void LoadAreaWeaponParameters();
