// A glTF 2.0 model (a .gltf file with its buffers beside it) read into one mesh: every triangle
// primitive of every node of the default scene, placed by the node transforms. The model's own
// materials are not read: the MeshRenderer's material colours the whole model.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "render/mesh_data.h"

namespace br::app::render {

// The mesh, or why the file cannot be used (naming the file and what is wrong in it). Buffers the
// file names are read only from inside `allowedFolder` (the content folder's models).
std::variant<MeshData, std::string> readGltfModel(const std::filesystem::path& file,
                                                  const std::filesystem::path& allowedFolder);

}  // namespace br::app::render
