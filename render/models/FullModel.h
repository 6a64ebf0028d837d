#pragma once
// The hierarchical model of the characters: a tree of subframes read from a ".ful" file, each a
// frame that shows one of several alternative meshes. A full animation poses it per step from a
// KeySet. The subframe tree, its flags, meshes and transforms live in data shared by the base
// model and its instances, so one pose holds at a time; the render pass draws later instances
// on their own.
#include "framework/math/FrameTransform.h"
#include "render/models/MeshBuilder.h"
#include "render/models/ModelFile.h"
#include "render/models/TexturedModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class FullAnimation;
class TextureAnimation;

struct FullModelData {
    // Per subframe flag bits.
    static constexpr std::uint8_t VISIBLE = 1;
    static constexpr std::uint8_t TRANSFORM_ANIMATED = 2;
    static constexpr std::uint8_t VISIBILITY_ANIMATED = 4;
    static constexpr std::uint8_t MESH_ANIMATED = 8;
    static constexpr std::uint8_t NO_MESH = 255;

    std::vector<SubframeRecord> subframes;
    std::vector<std::unique_ptr<platform::Frame>> frames;
    std::vector<std::uint8_t> flags;
    std::vector<std::uint8_t> selectedMesh;
    // The key set entry last given to each frame, and its value then: an entry freed with its
    // key set may have its address reused by another whose matrix differs.
    std::vector<const FrameTransform*> lastTransform;
    std::vector<FrameTransform> lastValue;
    MeshList meshes; // null for an empty slot
    std::vector<ModelMaterial> materials;
    float radius = 0.0f;
};

class FullModel : public TexturedModel {
public:
    FullModel(int group, const char* directory, const char* name, TextureSet* textureSet = nullptr);
    ~FullModel() override;

    const char* SourceExtension() const override { return ".3ds"; }
    const char* DataExtension() const override { return ".ful"; }
    const char* ClassName() const override { return "FullModel"; }
    // The ".ful" from the ".3ds" source, with the conversion log beside it (tool chain only).
    void Convert() override;
    void Load() override;
    void Free() override;
    void ApplyTextureLevel(int level) override;
    void ApplyShading(std::uint8_t on) override;

    unsigned VisualCount() override { return 1; }
    bool IsVisualShown(unsigned index) override;
    bool SetVisual(unsigned index, bool show) override;
    void ShowAllVisuals() override { SetVisual(0, true); }
    void HideAllVisuals() override { SetVisual(0, false); }
    void SelectVisual(unsigned index) override;
    unsigned SubframeCount() override;
    platform::Frame* GetSubframe(unsigned n) override;
    bool IsSubframeVisible(unsigned n) override;
    bool SetSubframeVisibility(unsigned n, bool visible) override;
    bool IsSubframeTransformAnimated(unsigned n) override;
    bool SetSubframeTransformAnimated(unsigned n, bool on) override;
    bool IsSubframeVisibilityAnimated(unsigned n) override;
    bool SetSubframeVisibilityAnimated(unsigned n, bool on) override;
    bool IsSubframeMeshAnimated(unsigned n) override;
    bool SetSubframeMeshAnimated(unsigned n, bool on) override;
    unsigned SubvisualCount(unsigned n) override;
    void SelectSubvisual(unsigned n, unsigned k) override;
    unsigned GetSelectedSubvisualIndex(unsigned n) override;
    float GetRadius() override;
    bool HasSubframes() const override { return true; }
    using Model::Animate;
    void Animate(Animation* animation, float phase, std::int32_t passThrough) override;
    Model* Instance() override;

    void SelectMesh(std::uint8_t subframe, std::uint8_t mesh);
    void SetFrameTransform(std::uint8_t subframe, const FrameTransform* transform);
    void ApplyAnimation(FullAnimation* animation, float phase, std::int32_t passThrough);
    // Nothing while the model is not shown.
    void ApplyTextureAnimation(TextureAnimation* animation, float phase, std::int32_t passThrough);

    // The mesh shown by a subframe, 255 for none.
    std::uint8_t SelectedMesh(unsigned n);
    const FullModelData* Data() const { return data; }

private:
    explicit FullModel(FullModel& master);
    unsigned CheckedSubframe(unsigned n);
    bool SetFlag(unsigned n, std::uint8_t bit, bool on);

    std::uint8_t shown = 0;
    FullModelData* data = nullptr;
    std::unique_ptr<FullModelData> ownData; // the base model's
};
