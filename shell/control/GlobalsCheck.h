#pragma once
// The guard of the runtime's exit path: a program that ends through the runtime (returning from
// main, std::exit) with one of the four global objects still alive reports the first of them,
// in the order UserInput, GameControl, Communicator, GameSettings ("UserInput global was not
// deleted", ...), as a fatal error. The game's orderly exit ends the process directly and never
// runs it.
//
// RegisterGlobalsExitCheck registers it once; CheckGlobalsDeleted runs it now.
void RegisterGlobalsExitCheck();
void CheckGlobalsDeleted();
