// The File menu's exports and the Redraw switches.

#include "export/cell_writers.h"
#include "image/png.h"
#include "studio/studio.h"

namespace veltrin {

Status Studio::reportWrite(Status written, const std::filesystem::path& path, const char* what) {
  if (!written.ok()) {
    messages.BreakLine();
    messages.Beep();
    messages.PrintLine(" " + written.error());
  } else {
    noteWritten(path, what);
  }
  return written;
}

void Studio::noteWritten(const std::filesystem::path& path, std::string what) {
  std::erase_if(filesWritten, [&](const WrittenFile& w) { return w.path == path; });
  filesWritten.push_back({path, std::move(what)});
}

Status Studio::writeCellFile(const char* name, const char* what,
                             const std::function<void(TextSink&, const CellBuffer&, size_t)>& write) {
  settleWait();
  AtomicFile f;
  const auto path = home.Root() / name;
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  write(f, cells, RecordedCells(state));
  return reportWrite(f.Commit(), path, what);
}

Status Studio::saveStlCubes() {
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
  Status written = bytes.ok() ? WriteFileAtomically(path, bytes.value())
                              : Status::Fail("Cannot write " + path.string() + ": " + bytes.error() + ".");
  if (!reportWrite(written, path, "picture of the visible canvas").ok()) return written;
  messages.BreakLine();
  messages.PrintLine(" The canvas was written to " + path.string() + ".");
  return written;
}

Status Studio::saveCanvas() {
  settleWait();
  redrawOn();
  const auto path = home.Root() / "Canvas.bmp";
  return reportWrite(surface.SaveSurfaceBitmap(path), path, "BMP picture of the persistent canvas");
}

}  // namespace veltrin
