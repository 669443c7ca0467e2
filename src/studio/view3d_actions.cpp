// The 3D view: its camera follows the user's drags and the walks, a click picks an object, and
// its picture is written as the canvas's is.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/number_text.h"
#include "image/png.h"
#include "studio/studio.h"

namespace veltrin {

namespace {

// A sphere's centre is its first three values. Any other solid is the mean of the eight points
// stored as x, y, z triples in v[0..23].
Vec3 SolidCentre(const SolidView& s) {
  if (s.sphere) return {s.v[0], s.v[1], s.v[2]};
  Vec3 sum{0, 0, 0};
  for (int k = 0; k < 8; ++k) sum = sum + Vec3{s.v[3 * k], s.v[3 * k + 1], s.v[3 * k + 2]};
  return (1.0 / 8) * sum;
}

// The solid at index (in the store's order).
bool SolidAt(const MeshSolids& solids, long index, SolidView& found) {
  // Walks the whole store on every call, even after the hit, so each lookup costs time in
  // proportion to the number of solids. found is written only on a hit.
  long at = 0;
  bool hit = false;
  solids.ForEach([&](const SolidView& s) {
    if (at++ == index) {
      found = s;
      hit = true;
    }
  });
  return hit;
}

// Two decimals, so 3.14159 becomes "3.14".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// Removes leading spaces only; trailing ones stay.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Puts a comma before each group of three digits counted from the right. For 1234567, commas go
// before k=1 and k=4, giving "1,234,567".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

}  // namespace

// Splits at the first x or X. Each side must be wholly digits that from_chars consumes, and must
// lie within 1..kMaxViewPicture. So "800x600" gives (800, 600), while "800 x 600", "1x2x3" and
// "0x5" fail.
Result<std::pair<int, int>> ParseViewSize(const std::string& text) {
  const size_t x = text.find_first_of("xX");
  auto number = [](std::string_view t, int& v) {
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty() && v >= 1 && v <= kMaxViewPicture;
  };
  int w = 0, h = 0;
  if (x == std::string::npos || !number(std::string_view(text).substr(0, x), w) ||
      !number(std::string_view(text).substr(x + 1), h)) {
    return Result<std::pair<int, int>>::Fail("a size WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxViewPicture));
  }
  return std::pair<int, int>{w, h};
}

Result<ViewAxis3> ParseViewAxis(const std::string& text) {
  // The match is exact and lowercase only; "X" or "Iso" fail.
  if (text == "x") return ViewAxis3::X;
  if (text == "y") return ViewAxis3::Y;
  if (text == "z") return ViewAxis3::Z;
  if (text == "iso") return ViewAxis3::Iso;
  return Result<ViewAxis3>::Fail("x, y, z or iso");
}

double Studio::viewAspect() const {
  // Falls back to 1.0 when Height is not positive, so no division by zero reaches Fit.
  return view3d.Height > 0 ? static_cast<double>(view3d.Width) / view3d.Height : 1.0;
}

void Studio::openView3D() {
  bringUp(view3d);
  describeView3D();
}

void Studio::closeView3D() {
  // Clears both Visible and Enabled.
  view3d.Visible = view3d.Enabled = false;
}

void Studio::resizeView3D(int width, int height) {
  // Clamps each side into 1..kMaxViewPicture.
  view3d.Width = std::clamp(width, 1, kMaxViewPicture);
  view3d.Height = std::clamp(height, 1, kMaxViewPicture);
}

void Studio::fitView3D() {
  view3d.Camera = Fit(view3d.Camera, SolidBounds(drawnMesh_), viewAspect());
}

void Studio::lookAlong3D(ViewAxis3 axis) {
  // Starts from a fresh camera along the axis and carries over only the perspective flag before
  // fitting.
  view3d.Camera = Fit(AxisCamera(axis, view3d.Camera.perspective), SolidBounds(drawnMesh_), viewAspect());
}

void Studio::setPerspective3D(bool on) {
  // Returns early when nothing changes, so the camera is not recomputed.
  if (view3d.Camera.perspective == on) return;
  // The new projection frames what the old one did: the height seen at the target stays.
  Camera3& c = view3d.Camera;
  if (on) {
    // For example, halfHeight 10 with fovY of pi/2 gives tan = 1 and a distance of 10. The 1e-6
    // floor keeps the value positive.
    c.distance = std::max(c.halfHeight / std::tan(c.fovY / 2), 1e-6);
  } else {
    c.halfHeight = std::max(c.distance * std::tan(c.fovY / 2), 1e-6);
  }
  c.perspective = on;
}

void Studio::setFitAfterWalk3D(bool on) {
  view3d.FitAfterWalk = on;
}

void Studio::orbitView3D(double dx, double dy) {
  view3d.Camera = Orbit(view3d.Camera, dx, dy);
}

void Studio::panView3D(double dx, double dy) {
  // Pan takes the view height so a drag in pixels maps to a camera move.
  view3d.Camera = Pan(view3d.Camera, dx, dy, view3d.Height);
}

void Studio::zoomView3D(double factor, double px, double py) {
  // The zoom centres on the pixel (px, py), so it needs both view sides.
  view3d.Camera = Zoom(view3d.Camera, factor, px, py, view3d.Width, view3d.Height);
}

void Studio::pickIn3D(double px, double py) {
  const long index = PickSolid(drawnMesh_, PixelRay(view3d.Camera, px, py, view3d.Width, view3d.Height));
  view3d.Picked = index;
  view3d.Panel.clear();
  SolidView s{};
  // A miss, or an index the store no longer holds, leaves Picked at -1 and the panel empty.
  if (index < 0 || !SolidAt(drawnMesh_, index, s)) {
    view3d.Picked = -1;
    return;
  }
  view3d.Panel = describeSolid(index);
}

std::vector<std::string> Studio::describeSolid(long index) const {
  std::vector<std::string> p;
  SolidView s{};
  if (index < 0 || !SolidAt(drawnMesh_, index, s)) return p;
  const std::vector<SolidOrigin>& origins = drawnMesh_.Origins();
  const Vec3 c = SolidCentre(s);
  // Origins are matched to solids by index. A solid past the end of the list gets only its centre.
  if (static_cast<size_t>(index) < origins.size()) {
    const SolidOrigin& o = origins[static_cast<size_t>(index)];
    p.push_back("Object " + std::to_string(o.number));
    p.push_back(std::string("Symbol ") + (o.symbol ? std::string(1, o.symbol) : std::string("?")));
    p.push_back(std::string("Kind ") +
                (o.kind >= 0 && o.kind < kObjectKinds ? kObjectCaptions[static_cast<size_t>(o.kind)] : "?"));
    p.push_back("Centre " + Number(c.x) + ", " + Number(c.y) + ", " + Number(c.z));
    p.push_back("Size " + Number(o.size));
    // A solid inside a sub-system copy has no string position to show.
    p.push_back(o.fromSubSystem ? std::string("String position: inside a sub-system copy")
                                : "String position " + std::to_string(o.position));
    p.push_back(o.fromSubSystem ? "From a sub-system copy: yes" : "From a sub-system copy: no");
  } else {
    p.push_back("Object: not known");
    p.push_back("Centre " + Number(c.x) + ", " + Number(c.y) + ", " + Number(c.z));
  }
  return p;
}

std::optional<ScreenPoint> Studio::canvasMark() const {
  // The object asked about on the canvas, else the one picked in the 3D view.
  const long picked = whereFrom.Visible && whereFrom.Picked >= 0 ? whereFrom.Picked : view3d.Picked;
  if (picked < 0) return std::nullopt;
  SolidView s{};
  if (!SolidAt(drawnMesh_, picked, s)) return std::nullopt;
  return ProjectPoint(view, state.ProjectionMode, SolidCentre(s));
}

Status Studio::pickOnCanvas(double x, double y) {
  // Runs settleWait before walking drawnMesh_.
  settleWait();
  long nearest = -1, at = 0;
  // Squared distances are compared, so no square root is needed. Because the test is <=, an
  // equally near later solid replaces an earlier one.
  double best = kCanvasPickRadius * kCanvasPickRadius;
  drawnMesh_.ForEach([&](const SolidView& v) {
    const ScreenPoint p = ProjectPoint(view, state.ProjectionMode, SolidCentre(v));
    const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (d <= best) {
      best = d;
      nearest = at;
    }
    ++at;
  });
  if (nearest < 0) {
    return refuse(Strip::Kept, " No drawn object lies within 6 pixels of that point.");
  }
  whereFrom.Picked = nearest;
  whereFrom.Lines = describeSolid(nearest);
  const std::vector<SolidOrigin>& origins = drawnMesh_.Origins();
  const SolidOrigin* origin =
      static_cast<size_t>(nearest) < origins.size() ? &origins[static_cast<size_t>(nearest)] : nullptr;
  // A blank line separates the description from the account of the object's origin.
  whereFrom.Lines.push_back("");
  if (!origin) {
    whereFrom.Lines.push_back("Where it came from is not known.");
  } else if (origin->fromSubSystem) {
    whereFrom.Lines.push_back("It belongs to a copy of a sub-system, whose objects have no chain of their own.");
  } else if (Result<Explanation> e = objectFor(static_cast<long>(origin->number)); e.ok()) {
    whereFrom.Lines.insert(whereFrom.Lines.end(), e->lines.begin(), e->lines.end());
  } else {
    // The error text may start with spaces, which Trimmed removes.
    whereFrom.Lines.push_back(std::string(Trimmed(e.error())));
  }
  bringUp(whereFrom);
  return {};
}

void Studio::openGenerations() {
  settleWait();
  // With no press yet there are 0 passes.
  generations.Passes = press_ ? press_->LastPassIndex + 1 : 0;
  bringUp(generations);
}

Status Studio::showGeneration(int k) {
  settleWait();
  if (!press_ || pressCancelled_) {
    return refuse(Strip::Kept, " There are no generations to show: press a rewriting button first.");
  }
  const int passes = std::max(press_->LastPassIndex + 1, 0);
  generations.Passes = passes;
  // Generation k ranges from 0 up to passes inclusive.
  if (k < 0 || k > passes) {
    return refuse(Strip::Kept, " There is no generation " + std::to_string(k) + ": the last press made 0 to " +
                                   std::to_string(passes) + ".");
  }
  // What the generation's press changes and the design keeps, put back after it.
  DesignState keptState = state;
  const ControlsPalette keptControls = controls;
  const DisplayPalette keptDisplay = display;
  const std::string keptInfoBox = canvas.Text1;
  const std::string keptOther = lastOtherString_, keptToByPress = toByPress_;
  const bool keptDeterministic = lastWasDeterministic_, keptCancelled = pressCancelled_, keptStl = writeWalkStl;
  const CellBuffer keptCells = cells;
  const TurtleMemory keptTurtle = turtle;
  const RandomSource keptRandom = random;
  std::optional<PressRecord> keptPress = press_;
  // The mesh is moved aside and replaced by a fresh store, so the replay never builds onto the
  // kept solids. The moved-from object is not relied on.
  MeshSolids keptMesh = std::move(drawnMesh_);
  drawnMesh_ = MeshSolids();
  const DrawnRange keptRange = drawnRange_;
  const std::vector<WrittenFile> keptWritten = filesWritten;

  // Starts from the press's own random state, so a stochastic replay repeats its choices.
  random = press_->random;
  // Sets LastPassIndex to k - 1 before the replay.
  state.LastPassIndex = static_cast<int16_t>(k - 1);
  // The export flags and writeWalkStl are cleared for the replay.
  state.ExportPov = state.ExportMaxScript = state.SaveSubSystem = false;
  writeWalkStl = false;
  pressClear();
  Status drawn = press_->mode == ExpansionMode::Stochastic ? pressStochastic()
                 : press_->mode == ExpansionMode::Context  ? pressContext()
                                                           : pressDeterministic();
  // If the replay is still waiting, the result of stopping it replaces drawn.
  if (Waiting()) drawn = stopWaiting();

  state = std::move(keptState);
  controls = keptControls;
  display = keptDisplay;
  canvas.Text1 = keptInfoBox;
  lastOtherString_ = keptOther;
  toByPress_ = keptToByPress;
  lastWasDeterministic_ = keptDeterministic;
  pressCancelled_ = keptCancelled;
  writeWalkStl = keptStl;
  cells = keptCells;
  turtle = keptTurtle;
  random = keptRandom;
  // Restores drawnMesh_, so the 3D view keeps the solids it had before the replay.
  press_ = std::move(keptPress);
  drawnMesh_ = std::move(keptMesh);
  drawnRange_ = keptRange;
  filesWritten = keptWritten;
  // Called after the restore, so it refits and describes the kept mesh and clears the old picks.
  view3dAfterWalk();
  generations.Passes = passes;
  generations.Shown = k;
  // A failed replay returns its error only after all state is back.
  if (!drawn.ok()) return drawn;
  messages.BreakLine();
  messages.PrintLine(" Generation " + std::to_string(k) + " of " + std::to_string(passes) + ".");
  return {};
}

void Studio::closeWhereFrom() {
  whereFrom.Visible = false;
  // Clearing Picked lets canvasMark fall back to the 3D view's pick.
  whereFrom.Picked = -1;
}

void Studio::view3dAfterWalk() {
  // Picks are cleared because their indices refer to the previous solids.
  ++view3d.SolidsRevision;
  view3d.Picked = -1;
  whereFrom.Picked = -1;
  view3d.Panel.clear();
  if (view3d.FitAfterWalk) {
    const bool perspective = view3d.Camera.perspective;
    view3d.Camera = Fit(view3d.Camera, SolidBounds(drawnMesh_), viewAspect());
    // Restoring the flag after Fit keeps the refit from changing the projection.
    view3d.Camera.perspective = perspective;
  }
  describeView3D();
}

void Studio::describeView3D() {
  const MeshSolids& m = drawnMesh_;
  if (m.Count() == 0 && m.Refused() == 0) {
    view3d.Status = "No objects: the last walk drew nothing the view can show.";
  } else if (m.Refused() > 0) {
    view3d.Status = "Showing the first " + Grouped(m.Count()) + " objects; " + Grouped(m.Refused()) +
                    " more are left out (past the " + Grouped(MeshSolids::kDefaultKeepBytes >> 20) + " MB the view may take).";
  } else {
    view3d.Status = Grouped(m.Count()) + (m.Count() == 1 ? " object." : " objects.");
  }
}

Result<Raster> Studio::renderView3D(int width, int height, const Camera3& camera, long outlined) {
  if (width < 1 || height < 1 || width > kMaxViewPicture || height > kMaxViewPicture) {
    return Result<Raster>::Fail("the picture must be from 1 x 1 to " + std::to_string(kMaxViewPicture) + " x " +
                                std::to_string(kMaxViewPicture) + " pixels");
  }
  // viewRenderer may be empty, so the check is needed before it is called.
  if (!viewRenderer) return Result<Raster>::Fail("this program cannot draw the 3D view");
  ViewPictureRequest request;
  // The request points at drawnMesh_ rather than holding its own solids, so the mesh must stay
  // alive for the call.
  request.solids = &drawnMesh_;
  request.camera = camera;
  request.width = width;
  request.height = height;
  request.outlined = outlined;
  return viewRenderer(request);
}

Status Studio::writeViewPicture(const std::filesystem::path& path, int width, int height, const Camera3& camera) {
  settleWait();
  // Compares the lowercased extension, so ".PNG" passes as well.
  if (LowercaseExtension(path) != ".png") {
    return refuse(Strip::Kept, " Cannot save the view as " + path.string() + ": the name must end in .png.");
  }
  // The 3D view's picked solid, if any, is passed as the outlined one.
  Result<Raster> picture = renderView3D(width, height, camera, view3d.Picked);
  if (!picture.ok()) {
    return refuse(Strip::Kept, " Cannot save the view as " + path.string() + ": " + picture.error() + ".");
  }
  Result<std::string> bytes = EncodePng(picture.value());
  // An encoding failure goes through reportWrite as a failed write.
  Status written = bytes.ok() ? WriteFileAtomically(path, bytes.value())
                              : Status::Fail("Cannot write " + path.string() + ": " + bytes.error() + ".");
  // Returns the write status itself when reportWrite reports a failure.
  if (!reportWrite(written, path, "PNG picture of the 3D view").ok()) return written;
  messages.BreakLine();
  messages.PrintLine(" The 3D view was written to " + path.string() + ".");
  return written;
}

Status Studio::setViewPictureSize(const std::string& text) {
  // A blank or all-space entry sets both sides to 0, and the save functions then fall back to
  // their default sizes.
  if (text.find_first_not_of(' ') == std::string::npos) {
    view3d.PictureWidth = view3d.PictureHeight = 0;
    return {};
  }
  const Result<std::pair<int, int>> size = ParseViewSize(text);
  // A bad entry leaves the previous size in place.
  if (!size.ok()) return refuse(Strip::Kept, " Cannot save the view at \"" + text + "\": the size must be " + size.error() + ".");
  view3d.PictureWidth = size->first;
  view3d.PictureHeight = size->second;
  return {};
}

Status Studio::saveViewPicture(const std::filesystem::path& path) {
  // Uses the current camera. With no set size, the picture matches the view's own size.
  const int w = view3d.PictureWidth > 0 ? view3d.PictureWidth : view3d.Width;
  const int h = view3d.PictureHeight > 0 ? view3d.PictureHeight : view3d.Height;
  return writeViewPicture(path, w, h, view3d.Camera);
}

Status Studio::saveFittedViewPicture(const std::filesystem::path& path) {
  const int w = view3d.PictureWidth > 0 ? view3d.PictureWidth : 1280;
  const int h = view3d.PictureHeight > 0 ? view3d.PictureHeight : 800;
  // Fits a fresh axis camera to the picture's aspect, which for the 1280 x 800 default is 1.6.
  const Camera3 camera = Fit(AxisCamera(view3d.PictureAxis, view3d.Camera.perspective), SolidBounds(drawnMesh_),
                             static_cast<double>(w) / h);
  return writeViewPicture(path, w, h, camera);
}

}  // namespace veltrin
