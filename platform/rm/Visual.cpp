/*
 * Takes a dying visual off every live frame through Frame::DeleteVisual.
 */
#include "platform/rm/Visual.h"

#include "platform/rm/Frame.h"

namespace platform {

Visual::~Visual() {
    for (Frame* frame : Frame::LiveFrames())
        frame->DeleteVisual(this);
}

} // namespace platform
