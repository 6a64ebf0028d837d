/*
 * Ends visual calls in a fatal error and makes the shared model.
 */
#include "render/models/FrameModel.h"

#include "framework/core/FatalError.h"

void FrameModel::NoVisuals() {
    FatalError("FrameModels have no visuals");
}

FrameModel& TheFrameModel() {
    static FrameModel* const model = new FrameModel(4);
    return *model;
}
