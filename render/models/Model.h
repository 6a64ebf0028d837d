#pragma once
// The visual of a game object: one retained-mode frame that carries the kind's visuals (decals,
// meshes or a tree of subframes), placed relative to the current scene frame. Models are assets;
// several game objects can show one loaded model through instances that share its data and
// have frames of their own.
//
// The render pass decides every frame, through the model's RenderInfo, whether the frame is in
// the scene and whether the model must be posed and drawn on its own: instances share meshes and
// subframes, which can hold one pose at a time.
#include "data/files/BaseRecord.h"
#include "framework/math/Orientation.h"
#include "framework/math/Vector.h"
#include "framework/states/AnimatedModel.h"
#include "platform/rm/Frame.h"

#include <cstdint>
#include <memory>

class Animation;
class Matrix4D;
class RenderInfo;

class Model : public BaseRecord, public AnimatedModel {
public:
    explicit Model(int group);
    Model(int group, const char* directory, const char* name);
    // An instance: shares the master's data and creates its own frame at once.
    explicit Model(Model& master);
    ~Model() override;

    virtual void PlaceModel(const Position& position, const Orientation& orientation);
    virtual void MoveModel(const Position& position, const Orientation& orientation,
                           const Vector& velocity, const Vector& spin);
    virtual bool IsModel() const { return true; }
    virtual unsigned VisualCount() = 0;
    virtual bool IsVisualShown(unsigned index) = 0;
    virtual bool SetVisual(unsigned index, bool show) = 0;
    virtual void ShowAllVisuals() = 0;
    virtual void HideAllVisuals() = 0;
    virtual void SelectVisual(unsigned index) = 0;
    virtual unsigned SubframeCount() { return 0; }
    virtual platform::Frame* GetSubframe(unsigned n);
    virtual bool IsSubframeVisible(unsigned n);
    virtual bool SetSubframeVisibility(unsigned n, bool visible);
    virtual bool IsSubframeTransformAnimated(unsigned n);
    virtual bool SetSubframeTransformAnimated(unsigned n, bool on);
    virtual bool IsSubframeVisibilityAnimated(unsigned n);
    virtual bool SetSubframeVisibilityAnimated(unsigned n, bool on);
    virtual bool IsSubframeMeshAnimated(unsigned n);
    virtual bool SetSubframeMeshAnimated(unsigned n, bool on);
    virtual unsigned SubvisualCount(unsigned n);
    virtual void SelectSubvisual(unsigned n, unsigned k);
    virtual unsigned GetSelectedSubvisualIndex(unsigned n);
    virtual float GetRadius() = 0;
    virtual bool HasSubframes() const { return false; }
    virtual bool HasTextureSet() const { return false; }
    virtual void Animate(Animation* animation, float phase, std::int32_t passThrough);
    // The states' form: the animations they play are the renderer's.
    void Animate(const StateAnimation* animation, float phase, std::int32_t passThrough) final;
    virtual Model* Instance() = 0;

    // The model itself the first time, a new instance while it is in use; loaded, with a
    // RenderInfo, in use and visible.
    Model* AcquireCharacterModel();
    // Undoes the acquisition; an instance deletes itself.
    void FreeCharacterModel();

    platform::Frame* GetFrame();
    bool HasFrame() const { return frame != nullptr; }
    bool IsVisible() const { return visible != 0; }
    bool SetVisible(bool on);
    bool IsAlwaysOnscreen() const { return alwaysOnscreen != 0; }
    bool SetAlwaysOnscreen(bool on);
    bool IsInScene() const { return inScene != 0; }
    bool IsInUse() const { return inUse != 0; }
    void SetInScene(bool in);
    RenderInfo& GetRenderInfo();
    // Each returns the previous mode.
    int SetModelSortMode(int mode);
    int SetModelZBufferMode(int mode);
    Model* BaseModel() const { return baseModel; }

    // Counting the near instances of one base model in a frame.
    void BeginRenderFrame(std::int32_t frameNumber);
    void CountInstanceRender();
    unsigned RenderCount() const;

protected:
    void CreateFrame();
    void DeleteFrame();
    // Demand-loads a model without a frame; "demand model failed" when there is still none.
    void DemandFrame();

private:
    bool SetPlacement(const Position& position, const Orientation& orientation);
    [[noreturn]] void NoSubframes() const;

    std::unique_ptr<platform::Frame> frame;
    std::unique_ptr<RenderInfo> renderInfo;
    std::uint8_t visible = 1;
    std::uint8_t inScene = 0;
    std::uint8_t alwaysOnscreen = 0;
    std::uint8_t inUse = 0;
    Model* baseModel;
    std::int32_t renderFrameNumber = 0;
    std::uint16_t renderCount = 0;
};

// The text of a retained-mode result code, as the orientation failure of MoveModel reports it.
const char* RMErrorText(std::int32_t code);

// The game's matrices and the frames' share one layout: row vectors, translation in row 3.
platform::Matrix4 ToFrameMatrix(const Matrix4D& m);
