#include "turtle/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/number_text.h"
#include "turtle/bracket_blocks.h"
#include "turtle/walk_core.h"
#include "turtle/subsystem_walk.h"

namespace veltrin {

size_t RecordedCells(const DesignState& state) {
  if (!(state.ObjectCounter > 0)) return 0;
  return static_cast<size_t>(std::min(state.ObjectCounter, static_cast<double>(CellBuffer::kCells)));
}

namespace {

// The turns of the open rotation stage, and which of them the turn symbols change.
struct StageTurns {
  double x = 0, y = 0, z = 0;
  Axis axis = Axis::None;

  double* Selected() { return axis == Axis::X ? &x : axis == Axis::Y ? &y : axis == Axis::Z ? &z : nullptr; }
};

// What "[" saves and "]" brings back in the main walk.
struct BranchFrame {
  TurtlePose pose;
  StageTurns turns;
  int16_t stageCount = 0;
  bool firstStageStep = true;
  double angle = 0;
  double size = 0;
};

constexpr std::array<double, 8> kRandomFactors = {1, -1, 0.75, -0.75, 0.5, -0.5, 0.25, -0.25};

class Walker {
 public:
  explicit Walker(WalkContext& c) : c_(c), s_(c.state), m_(c.memory), f_(c.memory.frame), branches_(kMainBranches) {}

  // Walks text from its start, until its end or an i.
  WalkEnd Run(std::string& text) {
    Start();
    const size_t n = text.size();
    ProgressGate gate(c_.progress);
    gate.Phase("Walking", n);
    // Until the first symbol that acts, only the brackets matter: they are counted in blocks.
    // Automatic sizes and angles change at every [, so they walk symbol by symbol.
    size_t from = 1;
    if (!c_.settings.plain && !s_.AutoSize && !s_.AutoAngle) {
      from = WalkUntouched(text, gate);
      if (gate.WasCancelled()) return {WalkEnd::Kind::Cancelled, {}, from};
    }
    for (size_t i = from; i <= n; ++i) {
      if (gate.Cancelled(i)) return {WalkEnd::Kind::Cancelled, {}, i};
      const char c = text[i - 1];
      switch (c) {
        case 'a':
        case 'b':
        case 'c':
        case 'd':
        case 'e':
        case 'p':
        case 'g':
        case 'F':
          ObjectStep(c, text, i);
          break;
        case 'f':
          SpaceStep(text, i);
          break;
        case 'X':
        case 'Y':
        case 'Z':
        case '$':
          HeadingSymbol(c, f_);
          break;
        case 'P':
        case 'T':
        case 'D':
          OpenStage(c);
          break;
        case '+':
        case '-':
        case '/':
        case '\\':
        case '<':
        case '>':
        case '@':
        case '!':
          Turn(c);
          break;
        case 'O':
          Restart();
          break;
        case '[':
          OpenBranch();
          break;
        case ']':
          CloseBranch(i < n ? text[i] : '\0');
          break;
        case ':':
          Decrease();
          break;
        case '|':
          Increase();
          break;
        case '#':
          BackToBaseSize();
          break;
        case 'A':
        case 'B':
          if (!SubSystem(c, text, i)) return {WalkEnd::Kind::Cancelled, {}, i};
          break;
        case 'i':
          // The walk waits here; the files stay open until it goes on or stops.
          c_.messages.Beep();
          s_.InputWaitCounter = 0;
          return {WalkEnd::Kind::Waiting, {}, i};
        default:
          break;
      }
    }
    End({});
    return {};
  }

  // The answer to a wait at i: every i becomes the answer and the walk starts again.
  WalkEnd Resume(std::string& text, const std::string& answer) {
    const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), 'i'));
    const size_t length = text.size() - count + count * answer.size();
    if (length > c_.symbolLimit) {
      return Stop(" The walk stopped: replacing every i by the input would pass " + std::to_string(c_.symbolLimit) +
                  " symbols.");
    }
    std::string replaced;
    replaced.reserve(length);
    for (char ch : text) {
      if (ch == 'i')
        replaced += answer;
      else
        replaced += ch;
    }
    text = std::move(replaced);
    f_.heading = Heading::X;
    f_.stageCount = 0;
    f_.firstStageStep = true;
    m_.stages[0] = {'n', 0, 0, 0};
    c_.host.CloseWalkFiles();
    return Run(text);
  }

  // Ends a walk that waits, or cannot go on, with the reason in the strip.
  WalkEnd Stop(const std::string& reason) {
    End(reason);
    return {WalkEnd::Kind::Stopped, reason, 0};
  }

 private:
  TurnValues Values() const { return {s_.Angle, s_.FixedAngle, s_.RandomAngle, m_.randomFactor}; }

  void Note(bool& said, const std::string& text) {
    if (said) return;
    said = true;
    c_.messages.BreakLine();
    c_.messages.PrintLine(text);
  }

  // --- Start and end ---------------------------------------------------------------------

  void Start() {
    c_.messages.Clear();
    c_.host.OpenWalkFiles();
    c_.view.CenterX = c_.settings.centreX;
    c_.view.CenterY = c_.settings.centreY;
    HomeFrame(f_, s_.Size);
    turns_ = {};
    f_.stageCount = 0;
    m_.stages[0] = {'n', 0, 0, 0};
    f_.firstStageStep = true;
    s_.ObjectCounter = 0;
    branches_.Clear();
    framed_ = 0;
    pastRange_ = 0;
    subSizeA_ = s_.Slot(SlotId::A).SubSize;
    subSizeB_ = s_.Slot(SlotId::B).SubSize;
    subCorrection_ = 0;
  }

  void End(const std::string& stopReason) {
    if (stopReason.empty()) {
      m_.resultLine =
          NumberText(s_.ObjectCounter) + " objects" + " " + "ramas: " + PrintedNumber(m_.branchCount) + " " + "OK!";
      c_.messages.PrintLine(m_.resultLine);
    } else {
      m_.resultLine = stopReason;
      c_.messages.BreakLine();
      c_.messages.PrintLine(stopReason);
    }
    if (pastRange_ > 0) {
      // The drawing range is the user's choice, but objects beyond it must not vanish unsaid.
      c_.messages.BreakLine();
      c_.messages.PrintLine(" " + NumberText(pastRange_) + " objects after number " + NumberText(s_.DrawTo) +
                            " were not drawn or exported; set TO to " + NumberText(s_.ObjectCounter - 1) +
                            " or more to draw them.");
    }
    f_.heading = Heading::X;
    s_.Size = s_.BaseSize;
    s_.Angle = c_.settings.restingAngle;
    f_.directionSign = 1;
    m_.branchCount = 0;
    s_.SaveSubSystem = false;
    c_.host.SaveSubSystemEnded();
    c_.host.CloseWalkFiles();
  }

  // --- Steps -------------------------------------------------------------------------------

  void ListInfo(char symbol) {
    TextPane& info = c_.info;
    if (!info.Accepting()) return;
    info.EndLine();
    info.PrintLine(std::string(1, symbol));
    for (int k = 0; k <= f_.stageCount && info.Accepting(); ++k) {
      const RotationStage& st = m_.stages[k];
      std::string line = "   ";
      if (st.letter) line += st.letter;
      line += PrintedNumber(st.turnX) + " " + PrintedNumber(st.turnY) + " " + PrintedNumber(st.turnZ);
      info.PrintLine(line);
    }
  }

  void Markers() {
    WalkSink& sink = c_.sink;
    sink.Mark({f_.stepOrigin, f_.position, 20, 20, 20});
    if (s_.ShowAxes) MarkTips(sink, f_);
  }

  int KindOf(char symbol) const {
    switch (symbol) {
      case 'a':
        return s_.RulesA.ObjectKind;
      case 'b':
        return s_.RulesB.ObjectKind;
      case 'g':
        return s_.ObjectKindG;
      case 'p':
        return s_.ObjectKindP;
      default:
        return -1;  // c, d, e: a marker and an STL cube, no object of their own
    }
  }

  void FinishStep(char symbol) {
    EndStep(f_);
    m_.contextSymbol = symbol;
  }

  void ObjectStep(char symbol, const std::string& text, size_t i) {
    ListInfo(symbol);
    TakeStep(f_, s_.Size, m_.stages, FrameTurnBefore(text, i, Values()));
    Markers();
    if (symbol != 'F') {
      if (s_.DrawFrom <= s_.ObjectCounter && s_.ObjectCounter <= s_.DrawTo) {
        c_.sink.Object(
            {symbol, KindOf(symbol), f_.stepOrigin, f_.position, f_.box, s_.Size, turns_.x, turns_.y, turns_.z, i, false});
      } else if (s_.ObjectCounter > s_.DrawTo) {
        pastRange_ += 1;
      }
      if (s_.ObjectCounter < static_cast<double>(CellBuffer::kCells)) {
        Cell& cell = c_.cells[static_cast<size_t>(s_.ObjectCounter)];
        cell.x = f_.position.x;
        cell.y = f_.position.y;
        cell.z = f_.position.z;
        cell.stringPosition = i <= 0x7fffffff ? static_cast<int32_t>(i) : 0x7fffffff;
      } else {
        Note(saidCellsFull_,
             " The cell buffer is full: objects after number 90000 are counted but not recorded for "
             "the exports and node tools.");
      }
      s_.ObjectCounter += 1;
    }
    FinishStep(symbol);
  }

  void SpaceStep(const std::string& text, size_t i) {
    if (c_.info.Accepting()) {
      c_.info.EndLine();
      c_.info.PrintLine("f");
    }
    const double kept = s_.Size;
    s_.Size = s_.SpaceValue;
    TakeStep(f_, s_.SpaceValue, m_.stages, FrameTurnBefore(text, i, Values()));
    Markers();
    FinishStep('f');
    s_.Size = kept;
  }

  void Restart() {
    const Vec3 keep = f_.position;
    HomeFrame(f_, s_.Size);
    f_.position = keep;
  }

  // --- Turns and stages ------------------------------------------------------------------

  void StoreTurns() {
    RotationStage& st = m_.stages[f_.stageCount];
    st.turnX = turns_.x;
    st.turnY = turns_.y;
    st.turnZ = turns_.z;
  }

  void Turn(char c) {
    if (c == '@') {
      const int k = std::min(static_cast<int>(c_.random.Next() * 8.0f) + 1, 8);
      m_.randomFactor = kRandomFactors[static_cast<size_t>(k - 1)];
    }
    if (double* turn = turns_.Selected()) {
      double value = 0;
      if (c == '!') {
        *turn = -*turn;
      } else if (TurnValue(c, Values(), &value)) {
        *turn += value;
      }
    }
    StoreTurns();
  }

  void OpenStage(char letter) {
    if (f_.stageCount >= StageTable::kLast) {
      Note(saidStages_,
           " More than 1500 rotation stages open: further P, T and D are ignored until a ] closes "
           "some.");
      return;
    }
    ++f_.stageCount;
    turns_.axis = StageAxis(letter);
    m_.stages[f_.stageCount].letter = letter;
    *turns_.Selected() = 0;
    StoreTurns();
  }

  // --- Branches and sizes ----------------------------------------------------------------

  void ChangeSize(double newSize) {
    const double before = s_.Size;
    s_.Size = newSize;
    f_.stepCorrection = (before - s_.Size) / 2;
    ScaleBox(f_.position, s_.Size / before, f_.box);
  }

  void AutoSizeChange() { ChangeSize(s_.Size + s_.Size / 100 * 25 * s_.AutoSizeDirection); }

  // Walks the symbols before the first that acts, counting the brackets of whole blocks at once
  // where it can. Returns the position of that symbol (past the end when there is none), or
  // where the progress observer stopped the walk.
  __attribute__((noinline)) size_t WalkUntouched(const std::string& text, ProgressGate& gate) {
    const size_t n = text.size();
    size_t plainUntil = 0;  // a block that could not be counted at once is walked plainly
    for (size_t i = 1; i <= n; ++i) {
      if (gate.Cancelled(i)) return i;
      if (i > plainUntil) {
        // No block passes the position where the progress observer is asked next.
        const uint64_t ask = gate.NextAsk();
        const size_t skipped = CountBlocks(text, i, ask == 0 ? 0 : std::min<uint64_t>(n, ask - 1));
        if (skipped > 0) {
          i += skipped - 1;
          continue;
        }
        // The plain walk restores frames at ]: the branches the blocks opened get theirs.
        plainUntil = i + kBracketBlock - 1;
        branches_.FillFrom(framed_, SavedFrame());
        framed_ = std::max(framed_, branches_.Depth());
      }
      const char c = text[i - 1];
      switch (kSymbolClass[static_cast<unsigned char>(c)]) {
        case kOpens:
          OpenBranch();
          break;
        case kCloses:
          CloseBranch(i < n ? text[i] : '\0');
          break;
        case kActs:
          return i;  // every branch open has its frame by now
        default:
          // No stage is open: the turn symbols store turns of zero.
          if (c == '+' || c == '-' || c == '/' || c == '\\' || c == '<' || c == '>' || c == '!') Turn(c);
          break;
      }
    }
    return n + 1;
  }

  BranchFrame SavedFrame() const { return {f_.Pose(), turns_, f_.stageCount, f_.firstStageStep, s_.Angle, s_.Size}; }

  // Counts the brackets of whole blocks from position i while no block holds a symbol that acts
  // or takes the branch stack past its limits, and ends no later than position last. The
  // branches they open get their frame only when the walk goes plain again.
  // Returns how many symbols were counted.
  size_t CountBlocks(const std::string& text, size_t i, size_t last) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t done = 0;
    while (i + done + kBracketBlock - 1 <= last) {
      const BracketBlock b = CountBrackets(s + i - 1 + done);
      if (b.acts || !branches_.Fits(b.lowest, b.highest)) break;
      branches_.Shift(b.depth);
      m_.branchCount += b.opens;
      done += kBracketBlock;
    }
    return done;
  }

  void OpenBranch() {
    BranchFrame* saved = branches_.Open();
    if (!saved) {
      Note(saidBranches_, " More than 151 branches open: the [ beyond them and their ] are ignored.");
      return;
    }
    saved->pose = f_.Pose();
    saved->turns = turns_;
    saved->stageCount = f_.stageCount;
    saved->firstStageStep = f_.firstStageStep;
    saved->angle = s_.Angle;
    saved->size = s_.Size;
    m_.branchCount += 1;
    if (s_.AutoSize) AutoSizeChange();
    if (s_.AutoAngle) {
      if (s_.Angle > 0 && s_.AutoAngleDirection == -1) s_.Angle = s_.Angle - s_.Angle / 100 * 5;
      if (s_.Angle < 180 && s_.AutoAngleDirection == 1) s_.Angle = s_.Angle + s_.Angle / 100 * 5;
    }
  }

  void CloseBranch(char next) {
    BranchStack<BranchFrame>::Closed why{};
    const BranchFrame* saved = branches_.Close(why);
    if (!saved) {
      if (why == BranchStack<BranchFrame>::Closed::NoneOpen) Note(saidUnopened_, " A ] with no branch open is ignored.");
      return;
    }
    const BranchFrame& b = *saved;
    f_.Pose() = b.pose;
    turns_ = b.turns;
    f_.stageCount = b.stageCount;
    f_.firstStageStep = b.firstStageStep;
    s_.Angle = b.angle;
    s_.Size = b.size;
    const bool objectFollows = next == 'a' || next == 'b' || next == 'c' || next == 'd' || next == 'e' || next == 'p';
    if (objectFollows && s_.AutoSize) AutoSizeChange();
  }

  void Decrease() {
    subSizeA_ -= s_.Slot(SlotId::A).SubSize * s_.Decay / 100;
    subSizeB_ -= s_.Slot(SlotId::B).SubSize * s_.Decay / 100;
    ChangeSize(s_.Size - s_.Size * s_.Decay / 100);
  }

  void Increase() { ChangeSize(s_.Size + s_.Size * s_.Decay / 100); }

  void BackToBaseSize() { ChangeSize(s_.BaseSize); }

  // --- Sub-systems -----------------------------------------------------------------------

  // False when the progress observer stopped the copy.
  bool SubSystem(char letter, const std::string& text, size_t i) {
    const SubSystemSlot& slot = s_.Slot(letter == 'A' ? SlotId::A : SlotId::B);
    const double local = letter == 'A' ? subSizeA_ : subSizeB_;
    const double other = letter == 'A' ? subSizeB_ : subSizeA_;
    if (m_.contextSymbol != letter) subCorrection_ = (s_.Size - local) / 2;
    if (m_.contextSymbol == (letter == 'A' ? 'B' : 'A')) subCorrection_ = (other - local) / 2;
    const FrameTurn turn = FrameTurnBefore(text, i, Values());

    std::string expanded = ApplyStarRules(slot.SubSystemString, m_.contextSymbol, s_);
    if (expanded.size() > c_.symbolLimit) {
      Note(saidSubTooLong_, " A sub-system with its star rules would pass " + std::to_string(c_.symbolLimit) +
                                " symbols: it is not drawn.");
      expanded.clear();
    }
    c_.messages.Clear();
    c_.messages.Print("SubSystem= " + expanded + " ");
    SubSystemWalk walk{expanded,
                       slot.SubObjectKinds,
                       local,
                       f_,
                       m_.stages,
                       turns_.x,
                       turns_.y,
                       turns_.z,
                       subCorrection_,
                       turn,
                       [this](const std::string& text) { Note(saidSubLimits_, text); },
                       c_.progress,
                       i};
    const SubSystemEnd end = InterpretSubSystem(walk, c_.sink, s_);
    if (end.cancelled) return false;

    f_.position = end.lastPosition;
    for (Vec3* p : {&f_.tipX, &f_.tipY, &f_.tipZ, &f_.lastTipX, &f_.lastTipY, &f_.lastTipZ}) {
      *p = OffsetPoint(f_.stepOrigin, f_.position, *p);
    }
    TranslateBox(f_.stepOrigin, f_.position, f_.box);
    if (turn.follows) {
      if (const AxisLine* line = f_.Line(StageAxis(m_.stages[f_.stageCount].letter))) {
        const AxisLine about = *line;
        f_.tipX = RotateAboutAxis(about, f_.tipX, turn.degrees);
        f_.tipY = RotateAboutAxis(about, f_.tipY, turn.degrees);
        f_.tipZ = RotateAboutAxis(about, f_.tipZ, turn.degrees);
        RotateBox(about, f_.box, turn.degrees);
      }
    }
    f_.stepOrigin = end.lastStepOrigin;
    f_.stepCorrection = (slot.SubSize - s_.Size) / 2;
    m_.contextSymbol = letter;
    subCorrection_ = 0;
    return true;
  }

  WalkContext& c_;
  DesignState& s_;
  TurtleMemory& m_;
  TurtleFrame& f_;
  StageTurns turns_;
  BranchStack<BranchFrame> branches_;
  // Until the first symbol acts every frame saved is the same: the stack's first framed_
  // entries hold it.
  size_t framed_ = 0;
  double pastRange_ = 0;  // objects numbered beyond TO
  double subSizeA_ = 0, subSizeB_ = 0;
  double subCorrection_ = 0;
  bool saidCellsFull_ = false, saidStages_ = false, saidBranches_ = false, saidUnopened_ = false;
  bool saidSubTooLong_ = false, saidSubLimits_ = false;
};

}  // namespace

WalkEnd InterpretSystem(std::string& text, WalkContext& context) {
  return Walker(context).Run(text);
}

WalkEnd ResumeSystem(std::string& text, const std::string& answer, WalkContext& context) {
  return Walker(context).Resume(text, answer);
}

WalkEnd StopWaitingSystem(size_t position, WalkContext& context) {
  return Walker(context).Stop(" The walk stopped at the interactive symbol i (position " + std::to_string(position) +
                              "): no input was given.");
}

}  // namespace veltrin
