/*
 * Writes the solids as OBJ text and a material library in one pass. Each solid becomes a named
 * object whose vertices are turned y up, and its faces are numbered from 1 across the whole file.
 * A colour's material is appended to the MTL text the first time that colour is seen.
 * WriteObjFiles opens both files, writes them and commits them together.
 */
#include "export/mesh_obj.h"

#include <cmath>

#include "export/mesh_blocks.h"

namespace veltrin {

using namespace mesh_detail;

void WriteObj(const MeshSolids& solids, const std::string& mtlName, TextSink& objSink, TextSink& mtlSink) {
  Chunks obj(objSink);
  std::string text = "# Veltrin 2.4 mesh: " + std::to_string(solids.Count()) + " solids, " +
                     std::to_string(solids.Triangles()) + " triangles, y up\r\nmtllib " + mtlName + "\r\n";
  std::string mtl = "# Veltrin 2.4 materials: the canvas colours\r\n";
  ColourGroups groups;
  size_t named = 0;
  size_t index = 0;  // solids written
  size_t first = 1;  // the OBJ number of the solid's first vertex
  bool anyColour = false;
  size_t colour = 0;
  solids.ForEach([&](const SolidView& s) {
    const size_t g = groups.Of(s.colour);
    // A colour seen for the first time gets index named, the count of materials written so far, so
    // each material is defined only once.
    if (g == named) {
      const Rgb c = s.colour;
      mtl += "\r\nnewmtl " + MaterialName(c) + "\r\nKa 0 0 0\r\nKd ";
      const uint8_t parts[3] = {c.r, c.g, c.b};
      for (size_t i = 0; i < 3; ++i) {
        if (i) mtl += ' ';
        // Kd holds the plain channel fraction, not glTF's linear value: 128 gives 0.501961.
        Append(mtl, std::round(parts[i] / 255.0 * 1e6) / 1e6);
      }
      mtl += "\r\nKs 0 0 0\r\nd 1\r\nillum 1\r\n";
      ++named;
    }
    text += "o ";
    text += PartName(s.part);
    text += "_" + std::to_string(++index) + "\r\n";
    // usemtl is written only when the colour differs from the previous solid's.
    if (!anyColour || g != colour) {
      text += "usemtl " + MaterialName(s.colour) + "\r\n";
      anyColour = true;
      colour = g;
    }
    const SolidPointList points(s);
    for (size_t i = 0; i < points.n; ++i) {
      const Point q = YUp(points.p[i]);
      text += "v ";
      Append(text, q[0]);
      text += ' ';
      Append(text, q[1]);
      text += ' ';
      Append(text, q[2]);
      text += "\r\n";
    }
    SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
      text += "f " + std::to_string(first + a) + " " + std::to_string(first + b) + " " + std::to_string(first + c) +
              "\r\n";
    });
    first += points.n;
    // Text is handed to Chunks once per solid, so it never grows past one solid's lines. The
    // header goes out with the first solid, or by itself below when there are no solids.
    obj.Write(text);
    text.clear();
  });
  obj.Write(text);
  mtlSink.Write(mtl);
}

ObjText EncodeObj(const MeshSolids& solids, const std::string& mtlName) {
  StringSink obj, mtl;
  WriteObj(solids, mtlName, obj, mtl);
  return {std::move(obj.text), std::move(mtl.text)};
}

Status WriteObjFiles(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written) {
  std::filesystem::path mtl = path;
  mtl.replace_extension(".mtl");
  // Both files are made in full before either is put in place.
  AtomicFile objFile, mtlFile;
  if (Status s = objFile.Open(path); !s.ok()) return s;
  if (Status s = mtlFile.Open(mtl); !s.ok()) return s;
  WriteObj(solids, mtl.filename().string(), objFile, mtlFile);
  // Both entries are added only after the joint commit succeeds.
  if (Status s = CommitTogether(mtlFile, objFile); !s.ok()) return s;
  written.push_back({mtl, "materials of the OBJ mesh"});
  written.push_back({path, "Wavefront OBJ mesh of the drawn objects"});
  return {};
}

}  // namespace veltrin
