#pragma once
// A model that is a bare frame with no visuals, for things that hang something else on it (the
// lights). Loading creates the frame, freeing deletes it.
#include "render/models/Model.h"

class FrameModel : public Model {
public:
    explicit FrameModel(int group) : Model(group) {}

    const char* ClassName() const override { return "FrameModel"; }
    void Load() override { CreateFrame(); }
    void Free() override { DeleteFrame(); }

    unsigned VisualCount() override { return 0; }
    bool IsVisualShown(unsigned) override { NoVisuals(); }
    bool SetVisual(unsigned, bool) override { NoVisuals(); }
    void ShowAllVisuals() override { NoVisuals(); }
    void HideAllVisuals() override { NoVisuals(); }
    void SelectVisual(unsigned) override { NoVisuals(); }
    float GetRadius() override { return 0.0f; }
    Model* Instance() override { return new FrameModel(*this); }

protected:
    explicit FrameModel(FrameModel& master) : Model(master) {}

private:
    [[noreturn]] static void NoVisuals();
};

// The one frame model of the engine (data group 4), made on first use.
FrameModel& TheFrameModel();
