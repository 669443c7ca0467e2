// FEjemplos, "Ejemplos": the tree example, and a button that does nothing.

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeExamplesPalette(double dpi, Actor act) {
  auto* p = new Palette("FEjemplos", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddButton("Command12", "VonCoch Shape", {120, 240, 375, 2055}, "does nothing",
               [](Studio& s) { s.pressVonCoch(); });
  p->AddButton("Command4", "Arbol/Tree", {600, 240, 375, 2055}, "draws a tree from a small grammar of its own",
               [](Studio& s) { s.pressTree(); });
  return p;
}

}  // namespace veltrin::ui
