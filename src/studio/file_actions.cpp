// The File menu's exports and the Redraw switches.

#include "common/number_text.h"
#include "export/scene_writers.h"
#include "studio/studio.h"

namespace veltrin {

Status Studio::reportWrite(Status written) {
  if (!written.ok()) {
    messages.BreakLine();
    messages.Beep();
    messages.PrintLine(" " + written.error());
  }
  return written;
}

Status Studio::saveStlCubes() {
  AtomicFile f;
  if (Status s = f.Open(home.Root() / "PruebaSTL.STL"); !s.ok()) return reportWrite(s);
  f.WriteLine("solid prueba");
  const double side = state.Size;
  const size_t n = RecordedCells(state);
  for (size_t i = 0; i < n; ++i) StlCellCube(f, {cells[i].x, cells[i].y, cells[i].z}, side);
  f.WriteLine("endsolid prueba");
  return reportWrite(f.Commit());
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
  AtomicFile f;
  if (Status s = f.Open(home.Root() / "PruebaRhinoPoints.rvb"); !s.ok()) return reportWrite(s);
  RhinoHead(f, cells, RecordedCells(state));
  f.WriteLine("End Sub");
  if (Status s = reportWrite(f.Commit()); !s.ok()) return s;
  messages.PrintLine("RhinoScript Points saved!!!");
  return {};
}

Status Studio::saveRhinoLines() {
  AtomicFile f;
  if (Status s = f.Open(home.Root() / "PruebaRhinoLines.rvb"); !s.ok()) return reportWrite(s);
  const size_t n = RecordedCells(state);
  RhinoHead(f, cells, n);
  for (size_t i = 0; i + 1 < n; ++i) {
    f.WriteLine("P=Rhino.AddLine(Points(" + NumberText(static_cast<double>(i)) + "),Points(" +
                NumberText(static_cast<double>(i + 1)) + "))");
  }
  f.WriteLine("End Sub");
  if (Status s = reportWrite(f.Commit()); !s.ok()) return s;
  messages.PrintLine("RhinoScript Lines saved!!!");
  return {};
}

Status Studio::saveNodes() {
  AtomicFile f;
  if (Status s = f.Open(home.Root() / "Prueba.buf"); !s.ok()) return reportWrite(s);
  const size_t n = RecordedCells(state);
  f.WriteLine(NumberText(static_cast<double>(n)));
  f.WriteLine("");
  for (size_t i = 0; i < n; ++i) {
    f.WriteLine(NumberText(cells[i].x));
    f.WriteLine(NumberText(cells[i].y));
    f.WriteLine(NumberText(cells[i].z));
    f.WriteLine("");
  }
  return reportWrite(f.Commit());
}

Status Studio::saveCanvas() {
  redrawOn();
  return reportWrite(surface.SaveSurfaceBitmap(home.Root() / "Canvas.bmp"));
}

}  // namespace veltrin
