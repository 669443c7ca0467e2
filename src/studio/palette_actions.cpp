// Actions of the Controls and Display palettes and of the canvas labels.

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

// --- Controls palette ------------------------------------------------------------------------

void Studio::setIterationsBar(double n) {
  settleWait();
  // When setBarFromCode refuses the value, the state and the label stay unchanged.
  if (!setBarFromCode(controls.HSCiclos, n, "Iterations")) return;
  // The last pass index is zero-based: a bar of 5 stores 4.
  state.LastPassIndex = static_cast<int16_t>(controls.HSCiclos.Value - 1);
  controls.TextCiclos = "Iterations: " + std::to_string(controls.HSCiclos.Value);
}

void Studio::setSizeBar(double v) {
  settleWait();
  if (!setBarFromCode(controls.HSSize, v, "Size")) return;
  const int value = controls.HSSize.Value;
  // SizeTarget 1 writes sub-system A's size and 2 writes B's. Any other value sets both BaseSize
  // and the current Size.
  switch (state.SizeTarget) {
    case 1:
      state.Slot(SlotId::A).SubSize = value;
      controls.TextSize = "SizeA: " + std::to_string(value);
      break;
    case 2:
      state.Slot(SlotId::B).SubSize = value;
      controls.TextSize = "SizeB: " + std::to_string(value);
      break;
    default:
      state.BaseSize = value;
      state.Size = value;
      controls.TextSize = "Size: " + std::to_string(value);
      break;
  }
}

void Studio::setDecayBar(double v) {
  settleWait();
  if (!setBarFromCode(controls.HSDecay, v, "Decay")) return;
  // The decay is a third of the bar: a bar of 2 gives 0.666…, printed through NumberText.
  state.Decay = controls.HSDecay.Value / 3.0;
  controls.TextDecay = "Decay: " + NumberText(state.Decay);
}

void Studio::setAngleBar(double v) {
  settleWait();
  if (!setBarFromCode(controls.HSAngle, v, "Angle")) return;
  state.Angle = controls.HSAngle.Value;
  controls.TextAngle = "Angle: " + std::to_string(controls.HSAngle.Value);
}

// Loads the chosen target's size and angle onto the bars through setSizeBar and setAngleBar.
// Because SizeTarget is already set, setSizeBar writes the rounded size back into that target.
// setAngleBar always writes state.Angle, even for A or B, which is why setSubSystemSize restores
// the angle afterwards.
void Studio::selectSizeTarget(int16_t target) {
  controls.Selected = target;
  state.SizeTarget = target;
  const char* suffix = target == 1 ? "A" : target == 2 ? "B" : "";
  if (target == 0) {
    setSizeBar(RoundHalfEven(state.Size));
    setAngleBar(RoundHalfEven(state.Angle));
  } else {
    const SubSystemSlot& slot = state.Slot(target == 1 ? SlotId::A : SlotId::B);
    setSizeBar(RoundHalfEven(slot.SubSize));
    setAngleBar(RoundHalfEven(slot.SubAngle));
  }
  // The labels are rebuilt from the bar values, because setAngleBar wrote "Angle:" without the A
  // or B suffix and a refused bar keeps its old value.
  controls.TextSize = std::string("Size") + suffix + ": " + std::to_string(controls.HSSize.Value);
  controls.TextAngle = std::string("Angle") + suffix + ": " + std::to_string(controls.HSAngle.Value);
}

void Studio::pressLS() {
  settleWait();
  selectSizeTarget(0);
}
void Studio::pressA() {
  settleWait();
  selectSizeTarget(1);
}
void Studio::pressB() {
  settleWait();
  selectSizeTarget(2);
}

Status Studio::setSubSystemSize(SlotId slot, int size) {
  settleWait();
  const bool a = slot == SlotId::A;
  // Refuses while the palette's A or B button is disabled, leaving the bars and the state
  // untouched.
  if (!(a ? controls.CommandAEnabled : controls.CommandBEnabled)) {
    return refuse(Strip::Kept, std::string(" The Controls palette's ") + (a ? "A" : "B") +
                                   " button is disabled until a sub-system is loaded into it.");
  }
  // Choosing A or B puts the sub-system's angle on the angle bar; it is put back, so that only
  // the sub-system's size changes.
  const int angleBar = controls.HSAngle.Value;
  // Selecting the slot copies its angle into state.Angle. Reselecting 0 then puts state.Size and
  // that changed angle back on the bars, so the angle bar must be set back to the value saved
  // earlier.
  selectSizeTarget(a ? 1 : 2);
  setSizeBar(size);
  selectSizeTarget(0);
  setAngleBar(angleBar);
  return {};
}

// --- Display palette -------------------------------------------------------------------------

void Studio::pressViewAxis(char axis) {
  settleWait();
  // Any letter other than X, Y or Z is ignored, including lowercase letters.
  if (axis != 'X' && axis != 'Y' && axis != 'Z') return;
  view.ViewAxis = axis;
  display.SelectedAxis = axis;
}

void Studio::pressParallel() {
  settleWait();
  // ProjectionMode 1 is parallel and 0 is perspective; fitDrawing passes this mode to
  // ProjectPoint.
  state.ProjectionMode = 1;
  display.ParallelSelected = true;
}

void Studio::pressPerspective() {
  settleWait();
  state.ProjectionMode = 0;
  display.ParallelSelected = false;
}

void Studio::pressAxisOn() {
  settleWait();
  state.ShowAxes = true;
  display.AxisOnSelected = true;
}

void Studio::pressAxisOff() {
  settleWait();
  state.ShowAxes = false;
  display.AxisOnSelected = false;
}

void Studio::setViewPointBar(double v) {
  settleWait();
  if (!setBarFromCode(display.HSViewPoint, v, "ViewPoint")) return;
  view.ViewPoint = display.HSViewPoint.Value;
  display.TextVP = "View Point: " + std::to_string(display.HSViewPoint.Value);
}

void Studio::pressCenter() {
  settleWait();
  // Sets fixed centre values both in the text boxes and on the marker.
  display.TextcY = "337";
  display.TextCx = "417";
  canvas.MarkerTop = 337;
  canvas.MarkerLeft = 417;
}

// Takes the screen bounding box of every drawn solid, with the first point seeding all four
// bounds. It then moves the centre by the gap between the canvas middle and the box middle:
// CenterX 400, half a canvas width of 400 and a box from 100 to 300 give 400 + 400 − 200 = 600.
Status Studio::fitDrawing() {
  settleWait();
  double left = 0, right = 0, top = 0, bottom = 0;
  bool any = false;
  auto take = [&](const ScreenPoint& p) {
    if (!any) {
      left = right = p.x;
      top = bottom = p.y;
      any = true;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  };
  drawnMesh_.ForEach([&](const SolidView& v) {
    if (v.sphere) {
      // The sphere's outline: its centre's place, widened by its radius at that depth.
      const Vec3 c{v.v[0], v.v[1], v.v[2]};
      const ScreenPoint m = ProjectPoint(view, state.ProjectionMode, c);
      // The radius is offset along an axis other than the view axis, so its projected length gives
      // the sphere's radius on screen.
      const Vec3 side = view.ViewAxis == 'Z' ? Vec3{v.v[3], 0, 0} : view.ViewAxis == 'Y' ? Vec3{0, 0, v.v[3]} : Vec3{0, v.v[3], 0};
      const ScreenPoint e = ProjectPoint(view, state.ProjectionMode, c + side);
      const double r = std::hypot(e.x - m.x, e.y - m.y);
      take({m.x - r, m.y - r});
      take({m.x + r, m.y + r});
    } else {
      // Every other solid is bounded by its eight corners, stored as 24 consecutive coordinates in
      // v.
      for (int k = 0; k < 8; ++k) take(ProjectPoint(view, state.ProjectionMode, {v.v[3 * k], v.v[3 * k + 1], v.v[3 * k + 2]}));
    }
  });
  if (!any) return refuse(Strip::Kept, " There is nothing to fit: the last walk drew no objects.");
  const double width = DrawingSurface::kWidth, height = DrawingSurface::kHeight;
  const double cx = std::round(view.CenterX + width / 2 - (left + right) / 2);
  const double cy = std::round(view.CenterY + height / 2 - (top + bottom) / 2);
  display.TextCx = NumberText(cx);
  display.TextcY = NumberText(cy);
  // The values are clamped before the int conversion, so a huge centre cannot overflow the marker
  // position.
  canvas.MarkerLeft = static_cast<int>(std::clamp(cx, -1e6, 1e6));
  canvas.MarkerTop = static_cast<int>(std::clamp(cy, -1e6, 1e6));
  messages.BreakLine();
  messages.PrintLine(" CENTER is now " + display.TextCx + ", " + display.TextcY +
                     ": the drawing lies in the middle of the canvas at the next press.");
  // This is only a warning: the centre has already been moved even when the drawing cannot fit.
  if (right - left > width || bottom - top > height) {
    messages.PrintLine(" The drawing is larger than the canvas in this view (" + NumberText(std::ceil(right - left)) +
                       " x " + NumberText(std::ceil(bottom - top)) + " pixels); a smaller size or a farther "
                       "viewpoint shows it whole.");
  }
  return {};
}

Status Studio::pressCurrentMode() {
  // Standard mode and any mode not listed here press the deterministic walk.
  switch (menu.Mode) {
    case RewritingMode::Stochastic:
      return pressStochastic();
    case RewritingMode::Context:
      return pressContext();
    default:
      return pressDeterministic();
  }
}

void Studio::pressClear() {
  settleWait();
  // Clears the surface, the info text, the message strip, the info and the output image in one
  // press.
  surface.ClearSurface();
  canvas.Text1.clear();
  messages.Clear();
  info.Clear();
  clearOutputImage();
}

// --- Canvas labels ---------------------------------------------------------------------------

Status Studio::releaseCanvasLabel(int label, bool leftButton) {
  settleWait();
  if (label < 1 || label > 8) return Status::Fail("no such canvas label");
  const CanvasLabel& l = kCanvasLabels[static_cast<size_t>(label - 1)];
  // The right button jumps the origin to the label's fixed point without reading the boxes.
  if (!leftButton) {
    display.TextCx = std::to_string(l.jumpX);
    display.TextcY = std::to_string(l.jumpY);
    canvas.MarkerLeft = l.jumpX;
    canvas.MarkerTop = l.jumpY;
    return {};
  }
  // Prints why a box was refused and returns an empty value; the caller then fails with that
  // printed line.
  auto numberIn = [&](const std::string& box, const char* name) -> std::optional<double> {
    auto v = ExactNumber(box);
    if (!v) {
      messages.BreakLine();
      messages.PrintLine(std::string(" The origin box ") + name + " holds \"" + box +
                         "\", which is not a number; type a number or press CENTER.");
    }
    return v;
  };
  // y is handled before x.
  if (l.dy != 0) {
    auto y = numberIn(display.TextcY, "Y");
    if (!y) return Status::Fail(messages.LastLine());
    // Each step moves the origin by 10, and the marker is placed 3 before it: a Y of 337 with dy =
    // -1 gives 327 and a marker top of 324.
    const double moved = *y + 10 * l.dy;
    display.TextcY = NumberText(moved);
    canvas.MarkerTop = static_cast<int>(RoundHalfEven(std::clamp(moved - 3, -1e6, 1e6)));
  }
  // Since Y is moved first, a bad X box fails after a good Y has already been changed.
  if (l.dx != 0) {
    auto x = numberIn(display.TextCx, "X");
    if (!x) return Status::Fail(messages.LastLine());
    const double moved = *x + 10 * l.dx;
    display.TextCx = NumberText(moved);
    canvas.MarkerLeft = static_cast<int>(RoundHalfEven(std::clamp(moved - 3, -1e6, 1e6)));
  }
  return {};
}

}  // namespace veltrin
