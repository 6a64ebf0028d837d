// The layout files of the garage and the workshop, declared so that the tools list them among
// the control files the game reads (the scene builders read them by the same names; a name
// declared twice is listed once).
#include "data/files/ControlFileName.h"

namespace {

const ControlFileName GARAGE_LAYOUT("sc_garage");
const ControlFileName WORKSHOP_LAYOUT("sc_workshop");

} // namespace
