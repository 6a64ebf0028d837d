/*
 * Keeps the texture set as a bare pointer beside the Model base; the set is shared, not owned, so
 * the destructor clears the pointer and deletes nothing.
 */
#include "render/TexturedModel.h"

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
