#pragma once
// The drawn objects' solids as Wavefront OBJ with its material library, and the two files put
// in place together.

#include <filesystem>
#include <string>

#include "common/result.h"
#include "common/text_file.h"
#include "export/mesh_solids.h"

namespace veltrin {

// Wavefront OBJ, y up, one object per solid, and its material library (mtlName, beside it).
void WriteObj(const MeshSolids& solids, const std::string& mtlName, TextSink& obj, TextSink& mtl);
struct ObjText {
  std::string obj, mtl;
};
ObjText EncodeObj(const MeshSolids& solids, const std::string& mtlName);

// Writes path and its MTL file (same name, extension .mtl) beside it: both are put in place,
// or neither is and the old ones stay. The files put in place are added to written.
Status WriteObjFiles(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written);

}  // namespace veltrin
