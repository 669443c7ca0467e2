// The node tools: the Edit palette and the Data window.

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

// A cancelled check returns before anything is assigned, so the previous intersections and
// SystemString stay as they were. Otherwise every close position in SystemString becomes 'F', the
// surface is cleared, and the changed string is walked again.
Status Studio::checkIntersections() {
  settleWait();
  messages.Clear();
  messages.PrintLine(state.SystemString);
  const double s = state.Size;
  IntersectionResult found = FindIntersections(cells, RecordedCells(state), s, watcher);
  if (found.cancelled) {
    const std::string said = " The intersection check was cancelled; nothing was changed.";
    messages.BreakLine();
    messages.PrintLine(said);
    return Status::Fail(said);
  }
  intersections = std::move(found);
  // The count is converted to double so that PrintedNumber prints it like every other number on
  // the strip.
  std::string line = "  Intersecciones: " + PrintedNumber(static_cast<double>(intersections.count)) + " Objects: ";
  for (int32_t p : intersections.listed) line += PrintedNumber(p) + " ";
  messages.Print(line);
  // Every close object becomes a plain step; marks show them in the listing.
  std::string changed = state.SystemString;
  for (int32_t p : intersections.closePositions) {
    // Positions are 1-based: p = 1 replaces changed[0]. A position of zero, a negative one or one
    // past the end of the string is skipped.
    if (p >= 1 && static_cast<size_t>(p) <= changed.size()) changed[static_cast<size_t>(p) - 1] = 'F';
  }
  messages.PrintLine(" " + changed);
  surface.ClearSurface();
  state.SystemString = std::move(changed);
  lastWasDeterministic_ = true;
  Status walked = walkOn(state.SystemString, {});
  // listed holds at most kIntersectionListSize positions while count is the full total, so this
  // message appears only when the list was cut short.
  if (intersections.listed.size() < intersections.count) {
    // The walk cleared the strip: say where the list was cut once it is done.
    messages.BreakLine();
    messages.PrintLine(" The intersection list keeps the first " + std::to_string(kIntersectionListSize) + " of " +
                       std::to_string(intersections.count) + " positions; every close object was turned into F.");
  }
  return walked;
}

void Studio::listIntersections() {
  settleWait();
  std::string line = " ";
  for (int32_t p : intersections.listed) line += PrintedNumber(p);
  messages.PrintLine(line);
  canvas.Text1 = state.SystemString;
}

Status Studio::markNode() {
  settleWait();
  // The box's leading number is rounded half to even, so "12.5" gives cell 12. The negated test
  // also refuses NaN, and both 0 and 90000 are accepted.
  const double index = RoundHalfEven(LeadingNumber(progress.Text1));
  if (!(index >= 0 && index <= 90000)) {
    messages.BreakLine();
    messages.PrintLine(" There is no cell " + progress.Text1 + ": cells are numbered 0 to 90000.");
    return Status::Fail(messages.LastLine());
  }
  const Cell& c = cells[static_cast<size_t>(index)];
  const Rgb green{0, 255, 0};
  // Two concentric circles of radius 2 and 1 are drawn at the cell's offset from the view centre.
  surface.DrawCircle(view.CenterX + c.x, view.CenterY + c.y, 2, green);
  surface.DrawCircle(view.CenterX + c.x, view.CenterY + c.y, 1, green);
  return {};
}

Status Studio::listCells() {
  data.Text1.clear();
  const double from = RoundHalfEven(LeadingNumber(data.Text2));
  const double to = RoundHalfEven(LeadingNumber(data.Text3));
  // A reversed range is checked before the bounds, so it returns success with an empty Text1 even
  // when its ends lie outside 0 to 90000.
  if (from > to) return {};
  if (from < 0 || to > 90000) {
    messages.BreakLine();
    messages.PrintLine(" Cells are numbered 0 to 90000: list from " + NumberText(from) + " to " + NumberText(to) +
                       " is outside them.");
    return Status::Fail(messages.LastLine());
  }
  data.Text1 = ListCellsText(cells, static_cast<int>(from), static_cast<int>(to));
  return {};
}

void Studio::clearData() {
  data.Text1.clear();
}

}  // namespace veltrin
