// The File menu's exports and the Redraw switches.

#include "common/number_text.h"
#include "export/scene_writers.h"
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

Status Studio::saveStlCubes() {
  settleWait();
  AtomicFile f;
  const auto path = home.Root() / "PruebaSTL.STL";
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  f.WriteLine("solid prueba");
  const double side = state.Size;
  const size_t n = RecordedCells(state);
  for (size_t i = 0; i < n; ++i) StlCellCube(f, {cells[i].x, cells[i].y, cells[i].z}, side);
  f.WriteLine("endsolid prueba");
  return reportWrite(f.Commit(), path, "STL, one cube per recorded cell");
}

namespace {

// The head of both RhinoScripts: the points of the placed objects.
void RhinoHead(AtomicFile& f, const CellBuffer& cells, size_t n) {
  f.WriteLine("Option Explicit");
  f.WriteLine("Call Main()");
  f.WriteLine("Sub Main()");
  f.WriteLine("Dim Points(" + NumberText(static_cast<double>(n)) + ")");
  f.WriteLine("Dim P");
  f.WriteLine("Dim L");
  for (size_t i = 0; i < n; ++i) {
    const Cell& c = cells[i];
    f.WriteLine("Points(" + NumberText(static_cast<double>(i)) + ") = array(" + NumberText(c.x) + "," +
                NumberText(c.y) + "," + NumberText(c.z) + ")");
  }
  for (size_t i = 0; i < n; ++i) f.WriteLine("P=Rhino.AddPoint(Points(" + NumberText(static_cast<double>(i)) + "))");
}

}  // namespace

Status Studio::saveRhinoPoints() {
  settleWait();
  AtomicFile f;
  const auto path = home.Root() / "PruebaRhinoPoints.rvb";
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  RhinoHead(f, cells, RecordedCells(state));
  f.WriteLine("End Sub");
  if (Status s = reportWrite(f.Commit(), path, "RhinoScript, the recorded cells as points"); !s.ok()) return s;
  messages.PrintLine("RhinoScript Points saved!!!");
  return {};
}

Status Studio::saveRhinoLines() {
  settleWait();
  AtomicFile f;
  const auto path = home.Root() / "PruebaRhinoLines.rvb";
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  const size_t n = RecordedCells(state);
  RhinoHead(f, cells, n);
  for (size_t i = 0; i + 1 < n; ++i) {
    f.WriteLine("P=Rhino.AddLine(Points(" + NumberText(static_cast<double>(i)) + "),Points(" +
                NumberText(static_cast<double>(i + 1)) + "))");
  }
  f.WriteLine("End Sub");
  if (Status s = reportWrite(f.Commit(), path, "RhinoScript, the recorded cells joined by lines"); !s.ok()) return s;
  messages.PrintLine("RhinoScript Lines saved!!!");
  return {};
}

Status Studio::saveNodes() {
  settleWait();
  AtomicFile f;
  const auto path = home.Root() / "Prueba.buf";
  if (Status s = f.Open(path); !s.ok()) return reportWrite(s, path, "");
  const size_t n = RecordedCells(state);
  f.WriteLine(NumberText(static_cast<double>(n)));
  f.WriteLine("");
  for (size_t i = 0; i < n; ++i) {
    f.WriteLine(NumberText(cells[i].x));
    f.WriteLine(NumberText(cells[i].y));
    f.WriteLine(NumberText(cells[i].z));
    f.WriteLine("");
  }
  return reportWrite(f.Commit(), path, "node list of the recorded cells");
}

Status Studio::saveCanvas() {
  settleWait();
  redrawOn();
  const auto path = home.Root() / "Canvas.bmp";
  return reportWrite(surface.SaveSurfaceBitmap(path), path, "BMP picture of the persistent canvas");
}

}  // namespace veltrin
