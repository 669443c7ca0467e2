#pragma once
// The drawn objects' solids as glTF binary.

#include <string>

#include "common/text_file.h"
#include "export/mesh_solids.h"

namespace veltrin {

// glTF 2.0 binary, y up: one node, one mesh, one primitive and one material per colour.
void WriteGlb(const MeshSolids& solids, TextSink& sink);
std::string EncodeGlb(const MeshSolids& solids);

}  // namespace veltrin
