#include "turtle/subsystem_walk.h"

#include <vector>

#include "turtle/interpreter.h"

namespace veltrin {

std::string ApplyStarRules(const std::string& text, char contextSymbol, const DesignState& s) {
  const std::string* rule = nullptr;
  switch (contextSymbol) {
    case 'a':
      rule = &s.ParamRuleA;
      break;
    case 'b':
      rule = &s.ParamRuleB;
      break;
    case 'p':
    case 'g':
      rule = &s.ParamRulePG;
      break;
    case 'A':
      rule = &s.ParamRuleSubA;
      break;
    case 'B':
      rule = &s.ParamRuleSubB;
      break;
    default:
      break;
  }
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '*')
      out += c;
    else if (rule)
      out += *rule;
  }
  return out;
}

namespace {

struct SubFrame {
  Vec3 stepOrigin, position;
  Vec3 lastTipX, lastTipY, lastTipZ, tipX, tipY, tipZ;
  TurtleBox box;
  Heading heading;
  AxisLine axisX, axisY, axisZ;  // the main walk's
  int16_t directionSign;
};

}  // namespace

SubSystemEnd InterpretSubSystem(SubSystemWalk& w, WalkSink& sink, DesignState& state) {
  TurtleFrame& main = w.main;
  // The copy's own turtle, starting where the main one stands.
  TurtleFrame f = main;
  f.stepOrigin = main.position;
  f.tipX = f.lastTipX = main.axisX.tip;
  f.tipY = f.lastTipY = main.axisY.tip;
  f.tipZ = f.lastTipZ = main.axisZ.tip;
  ScaleBox(main.position, w.size / state.Size, f.box);
  f.heading = Heading::X;
  f.directionSign = 1;
  sink.Mark({f.position, main.axisX.tip, 0, 255, 0});

  std::vector<SubFrame> stack;
  stack.reserve(kSubBranches);
  int ignoredOpen = 0;
  double savedCorrection = 0;
  bool saidBranches = false, saidUnopened = false;

  for (size_t j = 1; j <= w.text.size(); ++j) {
    const char c = w.text[j - 1];
    switch (c) {
      case 'a':
      case 'b':
      case 'p':
      case 'F': {
        f.stepCorrection = w.subCorrection;
        f.stageCount = main.stageCount;
        FrameTurn turn = j == 1 ? w.turnBefore : FrameTurn{};
        TakeStep(f, w.size, w.stages, turn);
        // The axis lines and the first-step flag are the main walk's.
        main.axisX = f.axisX;
        main.axisY = f.axisY;
        main.axisZ = f.axisZ;
        main.firstStageStep = f.firstStageStep;
        sink.Mark({main.axisX.base, main.axisX.tip, 120, 255, 120});
        sink.Mark({main.axisY.base, main.axisY.tip, 255, 120, 120});
        sink.Mark({main.axisZ.base, main.axisZ.tip, 120, 120, 255});
        sink.Mark({f.position, f.tipX, 0, 255, 0});
        sink.Mark({f.position, f.tipY, 255, 0, 0});
        sink.Mark({f.position, f.tipZ, 0, 0, 255});
        if (c != 'F') {
          sink.Object({c,
                       w.kinds[c == 'a'   ? 0
                               : c == 'b' ? 1
                                          : 5],
                       f.stepOrigin, f.position, f.box, w.size, w.turnX, w.turnY, w.turnZ, 0, true});
        }
        EndStep(f);
        w.subCorrection = 0;
        break;
      }
      case 'X':
        f.heading = Heading::X;
        break;
      case 'Y':
        f.heading = Heading::Y;
        break;
      case 'Z':
        f.heading = Heading::Z;
        break;
      case '$':
        f.directionSign = static_cast<int16_t>(-f.directionSign);
        break;
      case '[':
        if (stack.size() >= static_cast<size_t>(kSubBranches)) {
          ++ignoredOpen;
          if (!saidBranches && w.note)
            w.note(" More than 51 branches open in a sub-system: the [ beyond them and their ] are ignored.");
          saidBranches = true;
          break;
        }
        stack.push_back({f.stepOrigin, f.position, f.lastTipX, f.lastTipY, f.lastTipZ, f.tipX, f.tipY, f.tipZ, f.box,
                         f.heading, main.axisX, main.axisY, main.axisZ, f.directionSign});
        savedCorrection = w.subCorrection;
        break;
      case ']':
        if (ignoredOpen > 0) {
          --ignoredOpen;
          break;
        }
        if (stack.empty()) {
          if (!saidUnopened && w.note) w.note(" A ] with no branch open in a sub-system is ignored.");
          saidUnopened = true;
          break;
        }
        w.subCorrection = savedCorrection;
        {
          const SubFrame& b = stack.back();
          f.stepOrigin = b.stepOrigin;
          f.position = b.position;
          f.lastTipX = b.lastTipX;
          f.lastTipY = b.lastTipY;
          f.lastTipZ = b.lastTipZ;
          f.tipX = b.tipX;
          f.tipY = b.tipY;
          f.tipZ = b.tipZ;
          f.box = b.box;
          f.heading = b.heading;
          main.axisX = f.axisX = b.axisX;
          main.axisY = f.axisY = b.axisY;
          main.axisZ = f.axisZ = b.axisZ;
          f.directionSign = b.directionSign;
        }
        stack.pop_back();
        break;
      default:
        break;
    }
  }
  return {f.position, f.stepOrigin};
}

}  // namespace veltrin
