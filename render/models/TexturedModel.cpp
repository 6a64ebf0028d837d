/*
 * Keeps the texture set for derived models, reports it as their requirement and turns an animation
 * phase into a picture number. The set is not owned: the destructor only clears the pointer.
 */
#include "render/models/TexturedModel.h"

#include "framework/core/FatalError.h"
#include "render/images/TextureSet.h"
#include "render/models/Animation.h"

TexturedModel::TexturedModel(int group, TextureSet* textureSet_)
    : Model(group), textureSet(textureSet_) {}

TexturedModel::TexturedModel(int group, const char* directory, const char* name,
                             TextureSet* textureSet_)
    : Model(group, directory, name), textureSet(textureSet_) {}

TexturedModel::TexturedModel(TexturedModel& master)
    : Model(master), textureSet(master.textureSet) {}

TexturedModel::~TexturedModel() {
    textureSet = nullptr;
}

std::uint32_t TexturedModel::TextureAnimationImage(const Animation& animation, float phase,
                                                   std::uint32_t count) {
    // Written as a negated range test so that a NaN phase, which fails both comparisons, is fatal
    // too.
    if (!(phase >= 0.0f && phase <= 1.0f))
        FatalErrorWithValue("animation index out of range:", phase);
    if (animation.BaseModel() != BaseModel())
        Fatal("TextureAnimation applied to the wrong model: ", animation, ' ', *this);
    DemandFrame();
    return Animation::PhaseIndex(phase, count);
}

int TexturedModel::Requirements(GameData* const*& list) {
    if (!textureSet || textureSet == &EmptyTextureSet()) {
        list = nullptr;
        return 0;
    }
    // The list handed out points at this member, not at a local, so it stays valid after the
    // return.
    requirement = textureSet;
    list = &requirement;
    return 1;
}

TextureSet& EmptyTextureSet() {
    // Never deleted, so the address that Requirements compares with stays valid until the program
    // ends.
    static TextureSet* const set = new TextureSet(0);
    return *set;
}
