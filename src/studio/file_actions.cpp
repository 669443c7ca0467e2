// The File menu's exports and the Redraw switches.

#include <cmath>

#include "common/number_text.h"
#include "export/cell_writers.h"
#include "image/png.h"
#include "studio/studio.h"

namespace veltrin {

Status Studio::refuse(Strip strip, const std::string& message) {
  // Cleared wipes the message strip before the message; Kept only starts a new line below what is
  // already there.
  if (strip == Strip::Cleared) {
    messages.Clear();
  } else {
    messages.BreakLine();
  }
  messages.Beep();
  messages.PrintLine(message);
  return Status::Fail(message);
}

Status Studio::reportWrite(Status written, const std::filesystem::path& path, const char* what) {
  if (!written.ok()) {
    messages.BreakLine();
    messages.Beep();
    messages.PrintLine(" " + written.error());
  } else {
    // Only a successful write is listed in filesWritten.
    noteWritten(path, what);
  }
  return written;
}

void Studio::noteWritten(const std::filesystem::path& path, std::string what) {
  // A path written again drops its earlier entry and is added at the end, so each path is listed
  // once.
  std::erase_if(filesWritten, [&](const WrittenFile& w) { return w.path == path; });
  filesWritten.push_back({path, std::move(what)});
}

Status Studio::writeCellFile(const char* name, const char* what,
                             const std::function<void(TextSink&, const CellBuffer&, size_t)>& write) {
  settleWait();
  // The writer fills the AtomicFile, and Commit decides the reported status; a failed Open returns
  // before the writer runs.
  AtomicFile f;
  const auto path = home.Root() / name;
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  // The writer gets the cell buffer and the count RecordedCells gives for the current design.
  write(f, cells, RecordedCells(state));
  return reportWrite(f.Commit(), path, what);
}

Status Studio::saveStlCubes() {
  // The cube side is the design's Size when the export runs, captured by value into the writer.
  const double side = state.Size;
  return writeCellFile("PruebaSTL.STL", "STL, one cube per recorded cell",
                       [side](TextSink& out, const CellBuffer& c, size_t n) { WriteStlCubes(out, c, n, side); });
}

Status Studio::saveRhinoPoints() {
  Status s = writeCellFile("PruebaRhinoPoints.rvb", "RhinoScript, the recorded cells as points", WriteRhinoPoints);
  if (s.ok()) messages.PrintLine("RhinoScript Points saved!!!");
  return s;
}

Status Studio::saveRhinoLines() {
  Status s = writeCellFile("PruebaRhinoLines.rvb", "RhinoScript, the recorded cells joined by lines", WriteRhinoLines);
  if (s.ok()) messages.PrintLine("RhinoScript Lines saved!!!");
  return s;
}

Status Studio::saveNodes() { return writeCellFile("Prueba.buf", "node list of the recorded cells", WriteNodeList); }

Status Studio::exportCanvas(const std::filesystem::path& path) {
  settleWait();
  Result<std::string> bytes = EncodePictureFile(surface.Visible(), path);
  // An encoding failure becomes a Status naming the path, so it is reported like a failed write.
  Status written = bytes.ok() ? WriteFileAtomically(path, bytes.value())
                              : Status::Fail("Cannot write " + path.string() + ": " + bytes.error() + ".");
  // Any extension other than .png is described as a BMP picture.
  const char* what =
      LowercaseExtension(path) == ".png" ? "PNG picture of the visible canvas" : "BMP picture of the visible canvas";
  if (!reportWrite(written, path, what).ok()) return written;
  messages.BreakLine();
  messages.PrintLine(" The canvas was written to " + path.string() + ".");
  return written;
}

Status Studio::exportMesh(const std::filesystem::path& path) {
  settleWait();
  if (!MeshFormatOf(path)) {
    return refuse(Strip::Kept,
                  " Cannot export the mesh to " + path.string() + ": the name must end in .obj, .glb or .stl.");
  }
  // After a cancelled walk the export is refused until the design is walked again.
  if (drawnRange_.cancelled) {
    return refuse(Strip::Kept, " The last walk was cancelled: walk the design again to export its mesh.");
  }
  const MeshSolids& mesh = drawnMesh_;
  if (mesh.PastLimit()) {
    // With 1200 objects, 1000 of them within the limit and 5 refused, the message reports 1000
    // kept and 205 more.
    const size_t within = mesh.WithinLimit();
    return refuse(Strip::Kept, " Cannot export the mesh: the objects the last walk drew come to more than " +
                                   std::to_string(mesh.Limit()) + " triangles (" + std::to_string(within) +
                                   " objects kept, " + std::to_string(mesh.Count() - within + mesh.Refused()) +
                                   " more); narrow the drawing range (FROM and TO) and walk again.");
  }
  std::vector<WrittenFile> written;
  Status s = WriteMesh(path, mesh, written);
  // Files the writer produced are noted even when it then fails, so they still show in
  // filesWritten.
  for (const WrittenFile& w : written) noteWritten(w.path, w.what);
  if (!s.ok()) return refuse(Strip::Kept, " " + s.error());
  messages.BreakLine();
  if (mesh.Count() == 0) {
    messages.PrintLine(" No objects were drawn: " + path.string() + " holds an empty mesh.");
  } else {
    messages.PrintLine(" The mesh of " + std::to_string(mesh.Count()) + " objects (" +
                       std::to_string(mesh.Triangles()) + " triangles) was written to " + path.string() + ".");
  }
  if (mesh.Skipped() > 0) {
    messages.PrintLine(" " + std::to_string(mesh.Skipped()) +
                       " objects of no size (or beyond the range of a float) were left out of it.");
  }
  // Objects numbered 0 .. placed - 1; those outside FROM..TO were not drawn.
  const DrawnRange& r = drawnRange_;
  // The drawn count is the whole numbers of FROM..TO inside the placed span. FROM 2.5 and TO 7.2
  // with 10 placed give low 3, high 7 and 5 drawn, so 5 are reported as left out.
  const double low = std::max(0.0, std::ceil(r.from)), high = std::min(r.placed - 1, std::floor(r.to));
  // A range that misses every object gives high below low and 0 drawn.
  const double drawn = high >= low ? high - low + 1 : 0;
  if (drawn < r.placed) {
    messages.PrintLine(" The drawing range (FROM " + NumberText(r.from) + ", TO " + NumberText(r.to) + ") left out " +
                       NumberText(r.placed - drawn) + " of the " + NumberText(r.placed) +
                       " objects the walk placed: the mesh holds only the drawn ones.");
  }
  return s;
}

Status Studio::saveCanvas() {
  settleWait();
  redrawOn();
  const auto path = home.Root() / "Canvas.bmp";
  return reportWrite(surface.SaveSurfaceBitmap(path), path, "BMP picture of the persistent canvas");
}

}  // namespace veltrin
