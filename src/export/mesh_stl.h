#pragma once
// The drawn objects' solids as binary STL.

#include <string>

#include "common/text_file.h"
#include "export/mesh_solids.h"

namespace veltrin {

// Binary STL in the design's own axes (z up), one facet per triangle with its true normal.
void WriteStl(const MeshSolids& solids, TextSink& sink);
std::string EncodeStl(const MeshSolids& solids);

}  // namespace veltrin
