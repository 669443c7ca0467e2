#pragma once
// The turtle's frame: position, the tips of its own axes, the lines it turns about and the box
// that gives an object its extent and orientation; the rotation stages a step reads; the one
// step procedure; and the vector operations behind them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vec3.h"

namespace veltrin {

enum class Heading : uint8_t { X, Y, Z };

enum class Axis : uint8_t { None, X, Y, Z };

// The axis a rotation stage letter turns about: P about Z, T about Y, D about X.
constexpr Axis StageAxis(char letter) {
  return letter == 'P' ? Axis::Z : letter == 'T' ? Axis::Y : letter == 'D' ? Axis::X : Axis::None;
}

// One rotation stage: its axis letter ('P', 'T', 'D', 'n' for entry 0, or 0 when never
// written) and the three turns stored when the entry was last written.
struct RotationStage {
  char letter = 0;
  double turnX = 0;
  double turnY = 0;
  double turnZ = 0;
  // The component of the stage's own axis (X for an entry that has none).
  double Turn() const {
    const Axis axis = StageAxis(letter);
    return axis == Axis::Z ? turnZ : axis == Axis::Y ? turnY : turnX;
  }
};

class StageTable {
 public:
  static constexpr int kLast = 1500;  // indexes 0..1500
  StageTable() : entries_(kLast + 1) {}
  RotationStage& operator[](int i) { return entries_[static_cast<size_t>(i)]; }
  const RotationStage& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }

 private:
  std::vector<RotationStage> entries_;
};

// Where the turtle stands and how it is turned: what a branch saves and brings back.
struct TurtlePose {
  Vec3 position;
  Vec3 stepOrigin;
  Vec3 tipX, tipY, tipZ;
  Vec3 lastTipX, lastTipY, lastTipZ;
  AxisLine axisX, axisY, axisZ;
  TurtleBox box{};
  Heading heading = Heading::X;
  int16_t directionSign = 1;

  // The line a turn about the axis goes about; nullptr for Axis::None.
  const AxisLine* Line(Axis axis) const {
    return axis == Axis::X ? &axisX : axis == Axis::Y ? &axisY : axis == Axis::Z ? &axisZ : nullptr;
  }
};

// The pose and what the next step needs of the rotation stages.
struct TurtleFrame : TurtlePose {
  double stepCorrection = 0;
  int16_t stageCount = 0;
  bool firstStageStep = true;

  TurtlePose& Pose() { return *this; }
  const TurtlePose& Pose() const { return *this; }
};

// The symbols that set the heading (X, Y, Z) and reverse the direction ($); false for any other.
bool HeadingSymbol(char c, TurtlePose& pose);

// Puts the home frame for size s into the frame; heading, sign, correction and the stage
// fields are not part of it.
void HomeFrame(TurtleFrame& frame, double s);

// The values of the turn characters at the moment of a step.
struct TurnValues {
  double angle = 30;       // + and -
  double fixedAngle = 90;  // / and backslash
  double randomAngle = 5;  // @, times the factor the last @ drew
  double randomFactor = 0;
};
// The turn in degrees of a turn character; false for any other character (! included).
bool TurnValue(char c, const TurnValues& values, double* turn);
// Adds up the turns standing right before a step: text is the walked string, i the index
// (from 1) of the step symbol, t the value of the turn character at i - 1.
double LookBackTurn(const std::string& text, size_t i, double t, const TurnValues& values);

// The turn that the turn characters right before a step give the frame: whether the step
// follows a turn character, and the sum LookBackTurn finds.
struct FrameTurn {
  bool follows = false;
  double degrees = 0;
};
// The frame turn of the step symbol at index i (from 1) of text.
FrameTurn FrameTurnBefore(const std::string& text, size_t i, const TurnValues& values);

// Moves the frame by one step of length L. The frame turn is used only when exactly one stage
// is open (case C).
void TakeStep(TurtleFrame& frame, double L, const StageTable& stages, const FrameTurn& turn);

// What the caller of TakeStep does after every step: the step origin and the last tips move
// to where the step ended, and the step correction is used up.
void EndStep(TurtleFrame& frame);

// Vector operations. A rotation about a line of length 0, or by an angle that is not finite,
// leaves the point as it is; no operation lets a value that is not finite into its result.
Vec3 RotateAboutAxis(const AxisLine& line, const Vec3& p, double degrees);
void RotateBox(const AxisLine& line, TurtleBox& box, double degrees);
Vec3 OffsetPoint(const Vec3& from, const Vec3& to, const Vec3& p);
void TranslateBox(const Vec3& from, const Vec3& to, TurtleBox& box);
void ShiftBoxAlongHeading(Heading heading, TurtleBox& box, double length);
Vec3 MoveAlongHeading(Heading heading, const Vec3& p, double d);

}  // namespace veltrin
