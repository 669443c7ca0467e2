#pragma once
// The drawn design as real geometry for modellers, slicers and viewers: the solids the walk
// keeps (mesh_solids.h, filled by MeshSink), written afterwards as Wavefront OBJ + MTL, binary
// STL or glTF binary, one writer per format.

#include <filesystem>
#include <optional>
#include <vector>

#include "common/result.h"
#include "common/text_file.h"
#include "export/mesh_gltf.h"
#include "export/mesh_obj.h"
#include "export/mesh_sink.h"
#include "export/mesh_solids.h"
#include "export/mesh_stl.h"

namespace veltrin {

enum class MeshFormat { Obj, Glb, Stl };
// By the file's extension (any case): .obj, .glb, .stl.
std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path);

// Writes the mesh in the format of the path's extension, atomically; an OBJ file takes its MTL
// file (same name, extension .mtl) beside it. The files put in place are added to written.
Status WriteMesh(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written);

}  // namespace veltrin
