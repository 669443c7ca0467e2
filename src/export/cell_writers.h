#pragma once
// The File menu's files of the recorded cells: STL cubes, the two RhinoScripts and the node
// list. Each writes whole lines (CR LF) of the first n cells to an open text sink.

#include <cstddef>

#include "common/text_file.h"
#include "turtle/cell_buffer.h"

namespace veltrin {

// One axis-aligned cube of side `side` around every cell ("Save STL Cubes").
void WriteStlCubes(TextSink& out, const CellBuffer& cells, size_t n, double side);
// The cells as Rhino points.
void WriteRhinoPoints(TextSink& out, const CellBuffer& cells, size_t n);
// The cells as Rhino points, each joined to the next by a line.
void WriteRhinoLines(TextSink& out, const CellBuffer& cells, size_t n);
// The node file: the count, then x, y and z of every cell, each group ended by an empty line.
void WriteNodeList(TextSink& out, const CellBuffer& cells, size_t n);

}  // namespace veltrin
