/*
 * Turns the first n recorded cells into text files: STL cubes around each cell, RhinoScript that
 * adds points and may join consecutive ones with lines, and a plain node list. The two Rhino
 * writers share one head that declares and fills the Points array, and each writer closes its own
 * script.
 */
#include "export/cell_writers.h"

#include "common/number_text.h"
#include "export/scene_writers.h"

namespace veltrin {

namespace {

std::string Count(size_t i) { return NumberText(static_cast<double>(i)); }

// The head of both RhinoScripts: the points of the placed objects.
void RhinoHead(TextSink& out, const CellBuffer& cells, size_t n) {
  out.WriteLine("Option Explicit");
  out.WriteLine("Call Main()");
  out.WriteLine("Sub Main()");
  // In VBScript Dim Points(n) declares indices 0 to n, one more than the loop fills.
  out.WriteLine("Dim Points(" + Count(n) + ")");
  out.WriteLine("Dim P");
  out.WriteLine("Dim L");
  // One string is reused for every line and written whole with its own CR LF, rather than two
  // writes per point.
  std::string line;
  for (size_t i = 0; i < n; ++i) {
    const Cell& c = cells[i];
    line.assign("Points(");
    AppendNumberText(line, static_cast<double>(i));
    line.append(") = array(");
    AppendNumberText(line, c.x);
    line.push_back(',');
    AppendNumberText(line, c.y);
    line.push_back(',');
    AppendNumberText(line, c.z);
    line.append(")\r\n");
    out.Write(line);
  }
  for (size_t i = 0; i < n; ++i) {
    line.assign("P=Rhino.AddPoint(Points(");
    AppendNumberText(line, static_cast<double>(i));
    line.append("))\r\n");
    out.Write(line);
  }
}

}  // namespace

void WriteStlCubes(TextSink& out, const CellBuffer& cells, size_t n, double side) {
  out.WriteLine("solid prueba");
  for (size_t i = 0; i < n; ++i) StlCellCube(out, {cells[i].x, cells[i].y, cells[i].z}, side);
  out.WriteLine("endsolid prueba");
}

void WriteRhinoPoints(TextSink& out, const CellBuffer& cells, size_t n) {
  RhinoHead(out, cells, n);
  out.WriteLine("End Sub");
}

void WriteRhinoLines(TextSink& out, const CellBuffer& cells, size_t n) {
  RhinoHead(out, cells, n);
  for (size_t i = 0; i + 1 < n; ++i) out.WriteLine("P=Rhino.AddLine(Points(" + Count(i) + "),Points(" + Count(i + 1) + "))");
  out.WriteLine("End Sub");
}

void WriteNodeList(TextSink& out, const CellBuffer& cells, size_t n) {
  out.WriteLine(Count(n));
  out.WriteLine("");
  std::string node;  // one write per node: its three lines and the empty one
  for (size_t i = 0; i < n; ++i) {
    node.clear();
    AppendNumberText(node, cells[i].x);
    node.append("\r\n");
    AppendNumberText(node, cells[i].y);
    node.append("\r\n");
    AppendNumberText(node, cells[i].z);
    node.append("\r\n\r\n");
    out.Write(node);
  }
}

}  // namespace veltrin
