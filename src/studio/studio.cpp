/*
 * Builds the studio's start state and holds the small pieces of bookkeeping the actions share. The
 * constructor shows the palettes, resets the design, lists the grammar files and takes that start
 * as the saved project and the base of undo. setBarFromCode clamps and rounds values set by code
 * onto a scroll bar. bringUp, bringBack and refreshRevisions hand out stacking and revision
 * counters, which a front end reads to order and redraw windows.
 */
#include "studio/studio.h"

#include <cmath>

#include "common/number_text.h"

namespace veltrin {

Studio::Studio(StudioOptions options)
    : random(options.seed), home(std::move(options.home)), seed_(options.seed), symbolLimit_(options.symbolLimit) {
  // Start-up layout: the canvas view with the Controls, Display and Design palettes.
  controls.Visible = controls.Enabled = true;
  display.Visible = display.Enabled = true;
  design.Visible = design.Enabled = true;
  canvas.Visible = canvas.Enabled = true;
  notes.Visible = notes.Enabled = true;
  InitDesignState();
  refreshFileLists();
  // markProjectSaved and the undo reset run last, so the fully initialised start counts as
  // unmodified and is the state undo returns to.
  markProjectSaved();
  undo_.Reset(undoFields());
}

void Studio::InitDesignState() {
  state = DesignState{};
  // Decay starts from the Decay bar's current value, not from DesignState's default.
  state.Decay = controls.HSDecay.Value;
  view = ViewSettings{};
  canvas.MarkerLeft = 390 - 3;
  canvas.MarkerTop = 300 - 3;
  turtle = TurtleMemory{};
  grammar.MText.clear();
  showObjectKinds();
  messages.Clear();
  messages.PrintLine("Open Grammar window to begin. (Abrir la ventana Grammar para comenzar).");
}

const std::string& Studio::LastExpandedString() const {
  return lastWasDeterministic_ ? state.SystemString : lastOtherString_;
}

bool Studio::setBarFromCode(ScrollBar& bar, double value, const char* name) {
  // Rounding is half-to-even before the range check. Example: 2.5 gives 2 and 3.5 gives 4. On a
  // 0..100 bar, 150.4 rounds to 150, is said to be out of range and is set to 100. A NaN goes to
  // Min.
  double v = RoundHalfEven(value);
  if (!std::isfinite(v) || v < bar.Min || v > bar.Max) {
    int clamped = !std::isfinite(v) ? bar.Min : v < bar.Min ? bar.Min : bar.Max;
    messages.BreakLine();
    messages.PrintLine(std::string(" ") + name + " " + NumberText(value) + " is outside " + std::to_string(bar.Min) +
                       " to " + std::to_string(bar.Max) + "; set to " + std::to_string(clamped) + ".");
    v = clamped;
  }
  int next = static_cast<int>(v);
  // The result is true only when the bar actually moves, so a clamped value equal to the current
  // one runs no change handling.
  if (next == bar.Value) return false;
  bar.Value = next;
  return true;
}

namespace {
template <class Window>
void Track(Window& now, Window& seen) {
  if (now == seen) return;
  // The snapshot is taken after the increment, so the next call compares equal and does not bump
  // the revision again.
  ++now.Revision;
  seen = now;
}
}  // namespace

void Studio::showObjectKinds() {
  auto show = [](int kind, int& row, std::string& caption) {
    // A kind outside the list leaves both the row and the caption as they were.
    if (kind < 0 || kind >= kObjectKinds) return;
    row = kind;
    caption = kObjectCaptions[static_cast<size_t>(kind)];
  };
  show(state.RulesA.ObjectKind, grammar.List1, grammar.TextPa);
  show(state.RulesB.ObjectKind, grammar.List2, grammar.Text5);
}

void Studio::bringUp(WindowState& w) {
  w.Visible = w.Enabled = true;
  // BroughtUp only grows, so a higher value means a window nearer the front.
  w.BroughtUp = ++broughtUp_;
}

void Studio::bringBack(WindowState& w) {
  w.Enabled = true;
  // A hidden window is enabled again but keeps its place in the order.
  if (w.Visible) w.BroughtUp = ++broughtUp_;
}

void Studio::refreshRevisions() {
  SeenWindows& s = seen_;
  Track(grammar, s.grammar);
  Track(controls, s.controls);
  Track(display, s.display);
  Track(design, s.design);
  Track(canvas, s.canvas);
  Track(options, s.options);
  Track(progress, s.progress);
  Track(data, s.data);
  Track(loadImage, s.loadImage);
  Track(saveImage, s.saveImage);
  Track(infoWindow, s.infoWindow);
  Track(examples, s.examples);
  Track(help, s.help);
  Track(ruleEditor, s.ruleEditor);
  Track(contextEditor, s.contextEditor);
  Track(menu, s.menu);
  Track(view3d, s.view3d);
  Track(whereFrom, s.whereFrom);
  Track(generations, s.generations);
}

}  // namespace veltrin
