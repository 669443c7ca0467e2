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

// One rotation stage: its axis letter ('P', 'T', 'D', 'n' for entry 0, or 0 when never
// written) and the three turns stored when the entry was last written.
struct RotationStage {
  char letter = 0;
  double turnX = 0;
  double turnY = 0;
  double turnZ = 0;
  // The component that belongs to the letter: Z for P, Y for T, X for D.
  double Turn() const { return letter == 'P' ? turnZ : letter == 'T' ? turnY : turnX; }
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

struct TurtleFrame {
  Vec3 position;
  Vec3 stepOrigin;
  Vec3 tipX, tipY, tipZ;
  Vec3 lastTipX, lastTipY, lastTipZ;
  AxisLine axisX, axisY, axisZ;
  TurtleBox box{};
  Heading heading = Heading::X;
  int16_t directionSign = 1;
  double stepCorrection = 0;
  int16_t stageCount = 0;
  bool firstStageStep = true;
};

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
