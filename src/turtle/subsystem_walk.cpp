/*
 * Walks a sub-system copy placed by A or B. ApplyStarRules first fills its stars from the rule of
 * the last context symbol. InterpretSubSystem then steps a turtle of its own through the result.
 * Each step and each ] write the copy's axis lines back into the main frame, so the main walk goes
 * on with them. Objects go to the sink flagged as from a sub-system, and a long copy asks the
 * progress observer whether to go on.
 */
#include "turtle/subsystem_walk.h"

#include "turtle/walk_core.h"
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
    // Case picks the rule: a takes ParamRuleA, but A takes ParamRuleSubA. With no rule each * is
    // dropped, so "F*F" becomes "FF".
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

SubSystemEnd InterpretSubSystem(SubSystemWalk& w, WalkSink& sink, DesignState& state) {
  TurtleFrame& main = w.main;
  // The copy's own turtle, starting where the main one stands.
  TurtleFrame f = main;
  // Steps are measured from the main turtle's position. The current and last tips both start at
  // the main axes' tips.
  f.stepOrigin = main.position;
  f.tipX = f.lastTipX = main.axisX.tip;
  f.tipY = f.lastTipY = main.axisY.tip;
  f.tipZ = f.lastTipZ = main.axisZ.tip;
  // ScaleBox gets the ratio of the slot size to the design size, for example 0.5 for a slot of 5
  // in a design of 10.
  ScaleBox(main.position, w.size / state.Size, f.box);
  // Whatever the main heading is, the copy starts heading along X with a positive sign.
  f.heading = Heading::X;
  f.directionSign = 1;
  sink.Mark({f.position, main.axisX.tip, 0, 255, 0});

  // The copy's axis lines are the main walk's, so the pose saved at a [ holds them too.
  BranchStack<TurtlePose> branches(kSubBranches);
  double savedCorrection = 0;
  bool saidBranches = false, saidUnopened = false;

  for (size_t j = 1; j <= w.text.size(); ++j) {
    // Because j counts from 1, the first check falls at symbol 65536. A cancel returns the
    // position reached so far with cancelled set.
    if (j % 65536 == 0 && w.progress && !w.progress->Continue(w.done)) return {f.position, f.stepOrigin, true};
    const char c = w.text[j - 1];
    switch (c) {
      case 'a':
      case 'b':
      case 'p':
      case 'F': {
        // The pending correction is used by this one step and cleared after it.
        f.stepCorrection = w.subCorrection;
        f.stageCount = main.stageCount;
        // Only the copy's first symbol takes the turn in front of A or B. Every later step turns
        // by nothing.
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
        MarkTips(sink, f);
        // F only moves. Symbols a, b and p also place an object of the slot's kind 0, 1 or 5, at
        // string position 0 and flagged as from a sub-system.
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
      case 'Y':
      case 'Z':
      case '$':
        HeadingSymbol(c, f);
        break;
      case '[':
        if (TurtlePose* saved = branches.Open()) {
          *saved = f.Pose();
        } else {
          if (!saidBranches && w.note)
            w.note(" More than 51 branches open in a sub-system: the [ beyond them and their ] are ignored.");
          saidBranches = true;
          // Leaving here skips saving the correction, so the matching ] of an ignored [ restores
          // nothing.
          break;
        }
        // One correction is kept for all branches, so a nested [ overwrites it and each ] restores
        // the value saved at the last [.
        savedCorrection = w.subCorrection;
        break;
      case ']': {
        BranchStack<TurtlePose>::Closed why{};
        const TurtlePose* saved = branches.Close(why);
        if (!saved) {
          // Only a ] with no branch open is reported. A ] closing an ignored [ stays silent.
          if (why == BranchStack<TurtlePose>::Closed::NoneOpen && !saidUnopened && w.note)
            w.note(" A ] with no branch open in a sub-system is ignored.");
          if (why == BranchStack<TurtlePose>::Closed::NoneOpen) saidUnopened = true;
          break;
        }
        w.subCorrection = savedCorrection;
        // The restored pose holds the axis lines saved at the [. They are copied back so the main
        // frame matches the copy again.
        f.Pose() = *saved;
        main.axisX = f.axisX;
        main.axisY = f.axisY;
        main.axisZ = f.axisZ;
        break;
      }
      default:
        break;
    }
  }
  return {f.position, f.stepOrigin};
}

}  // namespace veltrin
