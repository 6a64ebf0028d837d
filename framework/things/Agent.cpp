/*
 * Refuses the calls that declare or switch a base model or proxy: an agent has no body, so each
 * one stops the game with a message naming what is not required. Place is not overridden here.
 */
#include "framework/things/Agent.h"

#include "framework/core/FatalError.h"

void Agent::UseBaseProxy(Proxy&) {
    FatalError("Agents do not require a base proxy");
}

void Agent::UseBaseModel(Model&) {
    FatalError("Agents do not require a base model");
}

void Agent::UseBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Agents do not require a base model or proxy");
}

void Agent::SwitchBaseProxy(Proxy&) {
    FatalError("Agents do not require a base proxy");
}

void Agent::SwitchBaseModel(Model&) {
    FatalError("Agents do not require a base model");
}

void Agent::SwitchBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Agents do not require a base model or proxy");
}
