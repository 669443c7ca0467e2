/*
 * Picks a mesh format from a path's extension and hands the design's solids to the matching
 * writer. STL and glTF binary are each written through one AtomicFile here; OBJ needs a companion
 * MTL file, so it goes to WriteObjFiles.
 */
#include "export/mesh.h"

namespace veltrin {

std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path) {
  const std::string ext = LowercaseExtension(path);
  if (ext == ".obj") return MeshFormat::Obj;
  if (ext == ".glb") return MeshFormat::Glb;
  if (ext == ".stl") return MeshFormat::Stl;
  return std::nullopt;
}

Status WriteMesh(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written) {
  const std::optional<MeshFormat> format = MeshFormatOf(path);
  if (!format) {
    return Status::Fail("Cannot write " + path.string() + ": a mesh file name ends in .obj, .glb or .stl.");
  }
  if (*format != MeshFormat::Obj) {
    AtomicFile file;
    if (Status s = file.Open(path); !s.ok()) return s;
    if (*format == MeshFormat::Stl) {
      WriteStl(solids, file);
    } else {
      WriteGlb(solids, file);
    }
    // The file is recorded in written only after Commit succeeds, so a failed write leaves the
    // list unchanged.
    Status s = file.Commit();
    if (s.ok()) {
      written.push_back({path, *format == MeshFormat::Stl ? "binary STL mesh of the drawn objects"
                                                          : "glTF binary mesh of the drawn objects"});
    }
    return s;
  }
  return WriteObjFiles(path, solids, written);
}

}  // namespace veltrin
