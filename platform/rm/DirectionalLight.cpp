/*
 * Creates lights and, when one is destroyed, removes its pointer from each live frame, since
 * frames refer to lights without owning them.
 */
#include "platform/rm/DirectionalLight.h"

#include "platform/rm/Frame.h"

namespace platform {

std::unique_ptr<DirectionalLight> DirectionalLight::Create(Rgb colour) {
    return std::unique_ptr<DirectionalLight>(new DirectionalLight(colour));
}

DirectionalLight::~DirectionalLight() {
    for (Frame* frame : Frame::LiveFrames())
        frame->DeleteLight(this);
}

} // namespace platform
