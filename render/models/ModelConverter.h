#pragma once
// The converters from the artists' 3D Studio scenes to the model data files: ".sim" (a list of
// meshes), ".ful" (meshes and the tree of subframes that shows them, each mesh in its own
// coordinates) and ".anm" (a keyframe animation of a full model, sampled once per step). The
// game reads only the data files; these run in the tool chain, as the assets' Convert
// operations and from tvek-convert.
//
// Every fault is fatal with the converters' texts. A data file is written whole once the
// conversion has succeeded (the stream replaces the file atomically when it closes), so a
// failed conversion leaves the file that was there.
#include "data/convert/ArtistModel.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"
#include "render/models/ModelMaterial.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class TextureSet;

struct ModelTotals {
    int faces = 0;
    int vertices = 0;
    int subframes = 0; // full models only
};

struct KeyframeTotals {
    std::uint32_t memorySize = 0;
    std::uint32_t steps = 0;
};

// The textures a model may draw with: true and the texture's index in the model's texture set
// for a name the set holds. An empty lookup holds no texture.
using TextureLookup = std::function<bool(std::string_view name, unsigned& index)>;
// The lookup of a texture set; an empty one for none and for EmptyTextureSet.
TextureLookup TexturesOf(TextureSet* textureSet);

// The game's materials of the scene: textures are found by name (fatal "The texture name was
// not provided to model" when there is no such texture), unless ignored.
void ReadArtistMaterials(const std::vector<ArtistMaterial>& source, const TextureLookup& textures,
                         std::vector<ModelMaterial>& materials, std::vector<std::string>& names,
                         bool ignoreTextures);

// The payload of a ".sim" (SIMPLE) or ".ful" (FULL) from a loaded scene, which it converts to the
// game's axes. Corners equal in all 36 bytes of their vertex record share one record.
ModelFile BuildModelFile(ArtistModel& model, ModelFile::Kind kind, const TextureLookup& textures,
                         bool ignoreTextures, ModelTotals& totals);
// The key set of one animation ("*name" interval node) of a loaded scene, converted to the
// game's axes.
KeySet BuildKeySet(ArtistModel& model, const std::string& animation);

// One radius per mesh: the largest distance of a vertex from the origin.
void GenerateRadiiArray(const std::vector<std::unique_ptr<MeshRecord>>& meshes,
                        std::vector<float>& radii);

// The converters proper, from a ".3ds" path to a data path. A log stream, when given, receives
// ArtistModel::Dump.
ModelTotals WriteSimpleModelFile(const std::string& sourcePath, const std::string& dataPath,
                                 const TextureLookup& textures, bool ignoreTextures,
                                 std::ostream* log);
ModelTotals WriteFullModelFile(const std::string& sourcePath, const std::string& dataPath,
                               const TextureLookup& textures, bool ignoreTextures,
                               std::ostream* log);
KeyframeTotals WriteKeyframeFile(const std::string& animation, const std::string& sourcePath,
                                 const std::string& dataPath);

// The log the models' Convert operations write beside the data file, replaced whole.
void WriteConversionLog(const std::string& path, const std::string& text);
