/*
 * Implements one turtle step and the vector operations behind it: moving points along a heading,
 * turning points and boxes about a line, and reading the turn characters before a step. TakeStep
 * chooses among four cases by how many rotation stages are open, moves the position, the axis tips
 * and the box, then re-aims the axis lines from the new position to the tips. Every Rotation on a
 * thread shares a memo of the last axis and of recent angles, so repeated set-ups skip the square
 * root, cosine and sine. Any result that is not finite falls back to the input point. Callers run
 * EndStep after TakeStep so the next step starts where this one ended.
 */
#include "turtle/geometry.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace veltrin {

namespace {
// Every degree-to-radian conversion below uses this value, so changing it changes every turned
// coordinate.
constexpr double kPi = 3.1415926535;  // the value of pi every rotation uses

const AxisLine* StageLine(const TurtleFrame& f, char letter) { return f.Line(StageAxis(letter)); }

// Only the heading's coordinate changes; an overflowing or NaN result returns p unchanged.
inline Vec3 Move(Heading heading, const Vec3& p, double d) {
  Vec3 r = p;
  switch (heading) {
    case Heading::X:
      r.x += d;
      break;
    case Heading::Y:
      r.y += d;
      break;
    case Heading::Z:
      r.z += d;
      break;
  }
  return IsFinite(r) ? r : p;
}

// Later turns go about these lines, so they must start at the current position, not where the step
// began.
void ReAim(TurtleFrame& f) {
  f.axisX = {f.position, f.tipX};
  f.axisY = {f.position, f.tipY};
  f.axisZ = {f.position, f.tipZ};
}
}  // namespace

// A non-finite size counts as 0; size 10 puts the tips at 5 along each axis.
void HomeFrame(TurtleFrame& f, double s) {
  if (!std::isfinite(s)) s = 0;
  f.position = f.stepOrigin = Vec3{};
  f.tipX = f.lastTipX = Vec3{s / 2, 0, 0};
  f.tipY = f.lastTipY = Vec3{0, s / 2, 0};
  f.tipZ = f.lastTipZ = Vec3{0, 0, s / 2};
  f.axisX = {Vec3{}, f.tipX};
  f.axisY = {Vec3{}, f.tipY};
  f.axisZ = {Vec3{}, f.tipZ};
  f.box = AxisAlignedBox(Vec3{}, s);
}

namespace {

// Bitwise equality: NaN can match itself and 0 differs from -0, so a cached value is reused only
// for an exact repeat.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The last axis direction and angle a rotation was set up for: a walk turns by the same angle
// about axes that only move along, so most set-ups repeat the last one bit for bit and can take
// its unit vector, cosine and sine without working them out again.
struct RotationMemo {
  // NaN makes the first set-up on each thread miss and compute.
  Vec3 axis{std::nan(""), 0, 0};
  Vec3 unit;
  bool axisValid = false;
  // The turns of a walk take few distinct values (multiples of its angles), so a small table
  // indexed by the angle's bits holds them.
  struct Angle {
    // NaN never equals a finite angle's bits, so an unfilled slot always misses.
    double degrees = std::nan("");
    double cos = 1, sin = 0;
  };
  std::array<Angle, 64> angles;
  // Multiplies the bits by a constant and keeps the top 6 bits, giving 0..63; two angles sharing a
  // slot just overwrite each other and recompute on a miss.
  static size_t Slot(double degrees) {
    const uint64_t bits = std::bit_cast<uint64_t>(degrees);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 58);
  }
};
// Per thread, so walks on different threads do not share cached values.
thread_local RotationMemo memo;

// One turn about a line, set up once and applied to any number of points.
class Rotation {
 public:
  // The rotation is the identity when the axis has length 0 or a non-finite length, or the angle
  // is not finite.
  Rotation(const AxisLine& line, double degrees) : base_(line.base) {
    const Vec3 axis = line.tip - line.base;
    if (!SameBits(axis, memo.axis)) {
      const double length = std::sqrt(Dot(axis, axis));
      memo.axis = axis;
      memo.axisValid = length > 0 && std::isfinite(length);
      if (memo.axisValid) memo.unit = (1 / length) * axis;
    }
    valid_ = memo.axisValid && std::isfinite(degrees);
    if (!valid_) return;
    u_ = memo.unit;
    RotationMemo::Angle* angle = &memo.angles[RotationMemo::Slot(degrees)];
    if (!SameBits(degrees, angle->degrees)) {
      // For 90 degrees theta is close to pi/2, so cos is near 0 and sin near 1.
      const double theta = degrees * kPi / 180;
      *angle = {degrees, std::cos(theta), std::sin(theta)};
    }
    cos_ = angle->cos;
    sin_ = angle->sin;
  }
  Vec3 operator()(const Vec3& p) const {
    if (!valid_) return p;
    const Vec3 v = p - base_;
    const Vec3 along = Dot(u_, v) * u_;
    // Rodrigues' formula: the part along the axis is kept; the perpendicular part turns by cos and
    // sin.
    const Vec3 result = base_ + along + cos_ * (v - along) + sin_ * Cross(u_, v);
    return IsFinite(result) ? result : p;
  }
  void operator()(TurtleBox& box) const {
    for (Vec3& c : box) c = (*this)(c);
  }

 private:
  Vec3 base_, u_;
  double cos_ = 1, sin_ = 0;
  bool valid_ = false;
};

}  // namespace

Vec3 RotateAboutAxis(const AxisLine& line, const Vec3& p, double degrees) {
  return Rotation(line, degrees)(p);
}

void RotateBox(const AxisLine& line, TurtleBox& box, double degrees) {
  Rotation(line, degrees)(box);
}

// Moves p by to - from: from (0,0,0), to (1,2,0) and p (5,0,0) give (6,2,0).
Vec3 OffsetPoint(const Vec3& from, const Vec3& to, const Vec3& p) {
  Vec3 r = p + (to - from);
  return IsFinite(r) ? r : p;
}

void TranslateBox(const Vec3& from, const Vec3& to, TurtleBox& box) {
  for (Vec3& c : box) c = OffsetPoint(from, to, c);
}

Vec3 MoveAlongHeading(Heading heading, const Vec3& p, double d) {
  return Move(heading, p, d);
}

void ShiftBoxAlongHeading(Heading heading, TurtleBox& box, double length) {
  for (Vec3& c : box) c = Move(heading, c, length);
}

bool HeadingSymbol(char c, TurtlePose& pose) {
  switch (c) {
    case 'X':
      pose.heading = Heading::X;
      return true;
    case 'Y':
      pose.heading = Heading::Y;
      return true;
    case 'Z':
      pose.heading = Heading::Z;
      return true;
    case '$':
      // Flips 1 to -1 and back; TakeStep multiplies the step length by it.
      pose.directionSign = static_cast<int16_t>(-pose.directionSign);
      return true;
    default:
      return false;
  }
}

// '>' and '<' turn by a fixed 90 whatever the values hold; '@' scales the random angle by the
// factor drawn last.
bool TurnValue(char c, const TurnValues& v, double* turn) {
  switch (c) {
    case '+':
      *turn = v.angle;
      return true;
    case '-':
      *turn = -v.angle;
      return true;
    case '/':
      *turn = v.fixedAngle;
      return true;
    case '\\':
      *turn = -v.fixedAngle;
      return true;
    case '>':
      *turn = 90;
      return true;
    case '<':
      *turn = -90;
      return true;
    case '@':
      *turn = v.randomFactor * v.randomAngle;
      return true;
    default:
      return false;
  }
}

// Positions are from 1, so text[i - 3] is position i - 2. Stops at the first character that is not
// a turn, adding at most three turns beyond t. With angle 30, "++a" and i = 3 give 30 + 30 = 60.
double LookBackTurn(const std::string& text, size_t i, double t, const TurnValues& values) {
  if (i <= 2 || i > text.size()) return 0;
  double value = 0;
  if (!TurnValue(text[i - 3], values, &value)) return t;  // the character at i - 2
  double sum = t + value;
  if (i == 3 || !TurnValue(text[i - 4], values, &value)) return sum;  // at i - 3
  sum += value;
  if (i > 4 && TurnValue(text[i - 5], values, &value)) sum += value;  // at i - 4
  return sum;
}

void EndStep(TurtleFrame& f) {
  f.stepOrigin = f.position;
  f.lastTipX = f.tipX;
  f.lastTipY = f.tipY;
  f.lastTipZ = f.tipZ;
  f.stepCorrection = 0;
}

FrameTurn FrameTurnBefore(const std::string& text, size_t i, const TurnValues& values) {
  FrameTurn turn;
  double t = 0;
  // Follows only when the character right before the step, text[i - 2], is a turn character.
  if (i >= 2 && i <= text.size() + 1 && TurnValue(text[i - 2], values, &t)) {
    turn.follows = true;
    turn.degrees = LookBackTurn(text, i, t, values);
  }
  return turn;
}

void TakeStep(TurtleFrame& f, double L, const StageTable& stages, const FrameTurn& frameTurn) {
  // With L = 10, correction 2 and sign -1 the step is -12.
  const double d = (f.stepCorrection + L) * f.directionSign;
  // Case B is the first step after a single stage opened.
  if (f.stageCount == 0 || (f.stageCount == 1 && f.firstStageStep)) {
    // Cases A and B: carry the frame along the heading.
    f.position = Move(f.heading, f.stepOrigin, d);
    // The tips start from where they stood at the step's start, like the position from stepOrigin.
    f.tipX = Move(f.heading, f.lastTipX, d);
    f.tipY = Move(f.heading, f.lastTipY, d);
    f.tipZ = Move(f.heading, f.lastTipZ, d);
    ShiftBoxAlongHeading(f.heading, f.box, d);
    if (f.stageCount == 0) {
      // Without stages the axes become world-aligned lines of half the step; a non-finite L gives
      // zero-length lines, which later rotations treat as no turn.
      const double h = std::isfinite(L) ? L / 2 : 0;
      f.axisX = {f.position, f.position + Vec3{h, 0, 0}};
      f.axisY = {f.position, f.position + Vec3{0, h, 0}};
      f.axisZ = {f.position, f.position + Vec3{0, 0, h}};
      return;
    }
    const RotationStage& stage = stages[1];
    // Null for a letter other than P, T or D: the frame is moved but not turned.
    if (const AxisLine* line = StageLine(f, stage.letter)) {
      const Rotation turn(*line, stage.Turn());
      f.position = turn(f.position);
      f.tipX = turn(f.tipX);
      f.tipY = turn(f.tipY);
      f.tipZ = turn(f.tipZ);
      turn(f.box);
    }
    ReAim(f);
    // Later steps with this one stage go to case C.
    f.firstStageStep = false;
    return;
  }

  if (f.stageCount == 1) {
    // Case C: the direction follows the stage's whole turn; the frame turns only by the turn
    // characters found right before the step.
    f.position = Move(f.heading, f.stepOrigin, d);
    const RotationStage& stage = stages[1];
    const AxisLine* line = StageLine(f, stage.letter);
    const double t = frameTurn.degrees;
    if (!frameTurn.follows) {
      // Without a turn character only the position turns; the tips and box keep their orientation
      // and are carried by the offset below.
      if (line) f.position = Rotation(*line, stage.Turn())(f.position);
    } else {
      if (line) {
        const AxisLine about = *line;
        f.position = Rotation(about, stage.Turn())(f.position);
        const Rotation frameTurn(about, t);
        f.tipX = frameTurn(f.tipX);
        f.tipY = frameTurn(f.tipY);
        f.tipZ = frameTurn(f.tipZ);
        frameTurn(f.box);
      }
    }
    f.tipX = OffsetPoint(f.stepOrigin, f.position, f.tipX);
    f.tipY = OffsetPoint(f.stepOrigin, f.position, f.tipY);
    f.tipZ = OffsetPoint(f.stepOrigin, f.position, f.tipZ);
    TranslateBox(f.stepOrigin, f.position, f.box);
    ReAim(f);
    return;
  }

  // Case D: rebuild the frame from the whole stage list, each stage turning about the axes as
  // the earlier ones left them.
  f.position = Move(f.heading, f.stepOrigin, d);
  // Fresh world-aligned axes at the step origin, half the step long, which the stages turn one
  // after another.
  const Vec3 o = f.stepOrigin;
  const double h = std::isfinite(L) ? L / 2 : 0;
  Vec3 wX = o + Vec3{h, 0, 0}, wY = o + Vec3{0, h, 0}, wZ = o + Vec3{0, 0, h};
  AxisLine lx{o, wX}, ly{o, wY}, lz{o, wZ};
  TurtleBox box = AxisAlignedBox(o, std::isfinite(L) ? L : 0);
  for (int k = 1; k <= f.stageCount; ++k) {
    // From the second stage on, each line points at the tips the earlier stages turned, while its
    // base stays at o.
    if (k >= 2) {
      lx.tip = wX;
      ly.tip = wY;
      lz.tip = wZ;
    }
    const RotationStage& stage = stages[k];
    const Axis axis = StageAxis(stage.letter);
    if (axis == Axis::None) continue;
    const AxisLine& line = axis == Axis::Z ? lz : axis == Axis::Y ? ly : lx;
    const Rotation turn(line, stage.Turn());
    f.position = turn(f.position);
    // The tip on the turning axis is left untouched.
    if (axis != Axis::X) wX = turn(wX);
    if (axis != Axis::Y) wY = turn(wY);
    if (axis != Axis::Z) wZ = turn(wZ);
    turn(box);
  }
  f.tipX = OffsetPoint(o, f.position, wX);
  f.tipY = OffsetPoint(o, f.position, wY);
  f.tipZ = OffsetPoint(o, f.position, wZ);
  TranslateBox(o, f.position, box);
  // The rebuilt box replaces the old one, so earlier box orientation does not carry into case D.
  f.box = box;
  ReAim(f);
}

}  // namespace veltrin
