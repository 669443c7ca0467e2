// FProgress, "Edit": the node tools. The intersection check, the list of what it found, and a
// mark on one cell.

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeNodeToolsPalette(double dpi, Actor act) {
  auto* p = new Palette("FProgress", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddButton("Command1", "Controlar intersecciones", {120, 120, 375, 2400},
               "turns objects that sit too close into F steps and redraws",
               [](Studio& s) { (void)s.checkIntersections(); });
  p->AddButton("Command2", "Eliminar nodos", {600, 120, 375, 2400}, "lists the string positions the check found",
               [](Studio& s) { s.listIntersections(); });
  p->AddText(
      "Text1", {1080, 120, 330, 800}, "the cell to mark", [](const Studio& s) { return s.progress.Text1; },
      [](Studio& s) -> std::string& { return s.progress.Text1; });
  p->AddButton("Command3", "Dibujar nodo", {1080, 1000, 375, 1520}, "marks the cell on the canvas",
               [](Studio& s) { (void)s.markNode(); });
  return p;
}

}  // namespace veltrin::ui
