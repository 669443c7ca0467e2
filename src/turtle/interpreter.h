#pragma once
// The turtle interpreter: walks an expanded string with a three-dimensional turtle, draws an
// object for every object symbol and records it in the cell buffer.

#include <array>
#include <string>

#include "common/message_strip.h"
#include "common/progress.h"
#include "common/random_source.h"
#include "common/view.h"
#include "common/result.h"
#include "grammar/design_state.h"
#include "turtle/cell_buffer.h"
#include "turtle/geometry.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// What the interpreter keeps from one walk to the next.
struct TurtleMemory {
  TurtleFrame frame;  // heading, sign and step correction carry over; the rest is reset
  StageTable stages;  // entries above 0 carry over
  double branchCount = 0;
  char contextSymbol = 0;  // the last object symbol, f, A or B met; 0 for none
  double randomFactor = 0;
  // The line that ended the last walk: its object count, or why it stopped.
  std::string resultLine;
};

// The program around a walk.
class WalkHost {
 public:
  virtual ~WalkHost() = default;
  // Opens the scene file (when an export is on) and the STL file; says so when one cannot be
  // written. Closes them again at the end of a walk.
  virtual void OpenWalkFiles() = 0;
  virtual void CloseWalkFiles() = 0;
  // A walk ends any request to save the next sub-system; the front end clears its tick.
  virtual void SaveSubSystemEnded() = 0;
};

// What the front end set for the walk, read when it was pressed.
struct WalkSettings {
  double centreX = 0, centreY = 0;  // the canvas centre a walk from the start draws around
  double restingAngle = 30;         // the angle the design keeps once a walk ends
  bool plain = false;               // symbol by symbol, without the block fast path
};

struct WalkContext {
  DesignState& state;
  TurtleMemory& memory;
  CellBuffer& cells;
  TextPane& info;  // FInfo
  MessageStrip& messages;
  RandomSource& random;
  WalkSink& sink;  // the marks and objects of the walk
  WalkHost& host;
  ViewSettings& view;  // takes the centre when a walk starts from the beginning
  WalkSettings settings;
  size_t symbolLimit;
  ProgressObserver* progress = nullptr;  // may stop the walk at any symbol
};

// Branch stack sizes: 151 open branches in the main walk, 51 inside a sub-system.
inline constexpr int kMainBranches = 151;
inline constexpr int kSubBranches = 51;

// How a walk ended: at the end of its string, stopped (why), waiting at the symbol i (its
// position from 1), or cancelled through its progress observer (before the symbol at
// position; its files are still open for the caller to abandon). A waiting walk keeps its files open; it goes on with
// ResumeSystem or ends with StopWaitingSystem, and nothing may change the design or the view between.
struct WalkEnd {
  enum class Kind { Done, Stopped, Waiting, Cancelled };
  Kind kind = Kind::Done;
  std::string message;
  size_t position = 0;
};

// Walks text until its end or its first i.
WalkEnd InterpretSystem(std::string& text, WalkContext& context);
// The answer to a wait: every i of text becomes answer, and the walk starts again from the
// beginning of the changed text (it stops when that would pass the symbol limit).
WalkEnd ResumeSystem(std::string& text, const std::string& answer, WalkContext& context);
// Ends a waiting walk that gets no answer: the end of walk steps, with the reason.
WalkEnd StopWaitingSystem(size_t position, WalkContext& context);

// The number of cells the last walk recorded: its object count, at most the buffer's size.
size_t RecordedCells(const DesignState& state);

}  // namespace veltrin
