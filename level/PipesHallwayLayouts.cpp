// The layout files of the pipes and the hallway, declared so that the tools list them among the
// control files the game reads (the scene builders read them by the same names; a name declared
// twice is listed once).
#include "data/files/ControlFileName.h"

namespace {

const ControlFileName PIPES_LAYOUT("sc_nidwalls");
const ControlFileName HALLWAY_LAYOUT("sc_hallway");

} // namespace
