#pragma once
// The mesh model: a list of meshes read from a ".sim" file, each mesh one visual of the model's
// frame. The meshes belong to the base model and are shown by its instances too; each model has
// its own shown flags. Empty mesh slots of the file stay empty and are never shown.
// Texture-level changes rebuild the meshes group by group, shading changes set each group's
// quality, both from the materials kept per group.
#include "render/models/MeshBuilder.h"
#include "render/models/TexturedModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class TextureAnimation;

class SimpleModel : public TexturedModel {
public:
    SimpleModel(int group, const char* directory, const char* name,
                TextureSet* textureSet = nullptr);
    ~SimpleModel() override;

    const char* SourceExtension() const override { return ".3ds"; }
    const char* DataExtension() const override { return ".sim"; }
    const char* ClassName() const override { return "SimpleModel"; }
    // The ".sim" from the ".3ds" source, with the conversion log beside it (tool chain only).
    void Convert() override;
    void Load() override;
    void Free() override;
    void ApplyTextureLevel(int level) override;
    void ApplyShading(std::uint8_t on) override;

    unsigned VisualCount() override;
    bool IsVisualShown(unsigned index) override;
    bool SetVisual(unsigned index, bool show) override;
    void ShowAllVisuals() override;
    void HideAllVisuals() override;
    void SelectVisual(unsigned index) override;
    float GetRadius() override;
    using Model::Animate;
    void Animate(Animation* animation, float phase, std::int32_t passThrough) override;
    Model* Instance() override;
    // Shows the picture the phase selects on the animation's texture.
    virtual void ApplyTextureAnimation(TextureAnimation* animation, float phase,
                                       std::int32_t passThrough);

    // Null for an empty slot.
    platform::Mesh* Mesh(unsigned index) const;
    const std::vector<ModelMaterial>& Materials() const { return materials; }

private:
    explicit SimpleModel(SimpleModel& master);
    void CheckIndex(unsigned index);
    void ShowEveryMesh();

    std::vector<std::uint8_t> shown;
    MeshList* meshes = nullptr;
    std::unique_ptr<MeshList> ownMeshes; // the base model's
    std::vector<ModelMaterial> materials;
    float radius = 0.0f;
};
