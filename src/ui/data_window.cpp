// FData, "Data": a range of cells listed as text.

#include "ui/palettes.h"

namespace veltrin::ui {

// The first and last boxes and the listing are all bound both ways to strings in s.data, so the
// studio reads the range typed there.
Palette* MakeDataWindow(double dpi, Actor act) {
  auto* p = new Palette("FData", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  p->AddText(
      "Text2", {120, 120, 330, 700}, "the first cell listed", [](const Studio& s) { return s.data.Text2; },
      [](Studio& s) -> std::string& { return s.data.Text2; });
  p->AddText(
      "Text3", {120, 900, 330, 700}, "the last cell listed", [](const Studio& s) { return s.data.Text3; },
      [](Studio& s) -> std::string& { return s.data.Text3; });
  // The value listCells returns is discarded here.
  p->AddButton("Command1", "Print ", {120, 1680, 330, 900}, "lists the cells from the first to the last",
               [](Studio& s) { (void)s.listCells(); });
  p->AddButton("Command2", "clear", {540, 1680, 330, 900}, "empties the listing", [](Studio& s) { s.clearData(); });
  QPlainTextEdit* listing = p->AddArea(
      "Text1", {960, 120, 5280, 2460}, "the cell listing", [](const Studio& s) { return s.data.Text1; },
      [](Studio& s) -> std::string& { return s.data.Text1; });
  // NoWrap keeps each listed line whole; a long line scrolls sideways instead of folding onto the
  // next.
  listing->setLineWrapMode(QPlainTextEdit::NoWrap);
  return p;
}

}  // namespace veltrin::ui
