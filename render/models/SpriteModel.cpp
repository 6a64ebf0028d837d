/*
 * Shows and hides the textures of a set as visuals of one frame, with a flag per texture for what
 * is on the frame now. Load sizes the flags and works out the radius; the showing and hiding calls
 * go through SetVisual, which changes frame and flag together. An empty flag list means not
 * loaded, so Load refuses a filled one and Free an empty one.
 */
#include "render/models/SpriteModel.h"

#include "framework/core/FatalError.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/Animation.h"
#include "render/models/TextureAnimation.h"

#include <cmath>

SpriteModel::SpriteModel(int group, TextureSet* textureSet) : TexturedModel(group, textureSet) {
    if (!textureSet || textureSet->Count() == 0)
        FatalError("SpriteModels must have at least one texture");
}

SpriteModel::SpriteModel(SpriteModel& master) : TexturedModel(master), radius(master.radius) {}

SpriteModel::~SpriteModel() {
    // Without a frame there is nothing to take down, and SetVisual would demand one in the middle
    // of destruction.
    if (!shown.empty() && HasFrame())
        for (unsigned i = 0; i < shown.size(); ++i)
            SetVisual(i, false);
    shown.clear();
}

void SpriteModel::Load() {
    CreateFrame();
    if (!shown.empty()) FatalError("SpriteModel already loaded");
    float largest = 0.0f;
    for (unsigned i = 0; i < textureSet->Count(); ++i) {
        const float size = textureSet->GetTexture(i)->DecalSize();
        if (size > largest) largest = size;
    }
    if (largest < 1.0f) FatalError("bad max decal size in SpriteModel");
    const float half = largest * 0.5f;
    // Half the diagonal of the largest decal taken as a square, so its corners lie within the
    // radius: size 10 gives half 5 and the square root of 50, about 7.07.
    radius = std::sqrt(half * half * 2.0f);
    // The flags must be sized before SetVisual, which checks the index against them.
    shown.assign(textureSet->Count(), 0);
    SetVisual(0, true);
}

void SpriteModel::Free() {
    if (InstanceCount() != 0) FatalError("attempt to free instanced base record");
    if (shown.empty()) FatalError("SpriteModel already freed");
    // Hiding reads the flags and needs the frame, so it comes before both are dropped.
    HideAllVisuals();
    shown.clear();
    DeleteFrame();
}

unsigned SpriteModel::VisualCount() {
    return textureSet->Count();
}

void SpriteModel::CheckIndex(unsigned index) {
    if (index >= shown.size()) Fatal("visual index out of range: ", *this, ' ', index);
}

bool SpriteModel::IsVisualShown(unsigned index) {
    DemandFrame();
    CheckIndex(index);
    return shown[index] != 0;
}

bool SpriteModel::SetVisual(unsigned index, bool show) {
    DemandFrame();
    CheckIndex(index);
    const bool previous = shown[index] != 0;
    // Acts only on a change, so a texture is put on the frame once however often it is shown.
    if (show && !previous) {
        GetFrame()->AddVisual(textureSet->GetTexture(index)->GetRMTexture());
        shown[index] = 1;
    } else if (!show && previous) {
        GetFrame()->DeleteVisual(textureSet->GetTexture(index)->GetRMTexture());
        shown[index] = 0;
    }
    return previous;
}

void SpriteModel::ShowAllVisuals() {
    DemandFrame();
    for (unsigned i = 0; i < shown.size(); ++i)
        SetVisual(i, true);
}

void SpriteModel::HideAllVisuals() {
    DemandFrame();
    for (unsigned i = 0; i < shown.size(); ++i)
        SetVisual(i, false);
}

void SpriteModel::SelectVisual(unsigned index) {
    DemandFrame();
    CheckIndex(index);
    for (unsigned j = 0; j < shown.size(); ++j)
        SetVisual(j, j == index);
}

float SpriteModel::GetRadius() {
    if (shown.empty()) FatalError("SpriteModel GetRadius - data not loaded");
    return radius;
}

void SpriteModel::Animate(Animation* animation, float phase, std::int32_t passThrough) {
    animation->ApplyToSpriteModel(this, phase, passThrough);
}

void SpriteModel::ApplyTextureAnimation(TextureAnimation* animation, float phase, std::int32_t) {
    animation->AnimateTexture(TextureAnimationImage(*animation, phase, animation->ImageCount()));
}

Model* SpriteModel::Instance() {
    Demand();
    auto* instance = new SpriteModel(*this);
    // The copy takes the master's radius but not its flags, so an instance starts with just the
    // first texture, whatever the master shows.
    instance->shown.assign(textureSet->Count(), 0);
    instance->SetVisual(0, true);
    return instance;
}
