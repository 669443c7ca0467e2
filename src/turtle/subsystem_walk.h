#pragma once
// Sub-system instancing: the symbols A and B place a copy of a loaded sub-system string at the
// turtle's position, walked by a turtle of its own that shares the main walk's axis lines and
// rotation stages.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/progress.h"
#include "grammar/design_state.h"
#include "turtle/geometry.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// Every * of text replaced by the star rule of the context symbol: a, b, p or g, A, B; with
// any other context symbol (or none) each * is dropped.
std::string ApplyStarRules(const std::string& text, char contextSymbol, const DesignState& state);

struct SubSystemWalk {
  const std::string& text;              // the string after ApplyStarRules
  const std::array<int16_t, 6>& kinds;  // the slot's kinds: 0 for a, 1 for b, 5 for p
  double size;                          // the walk-local slot size
  TurtleFrame& main;                    // its axis lines and firstStageStep are shared
  const StageTable& stages;
  double turnX, turnY, turnZ;  // the main walk's turns
  double& subCorrection;
  FrameTurn turnBefore;                          // the turn in front of A or B
  std::function<void(const std::string&)> note;  // says a limit once (more than 51 branches, a stray ])
  ProgressObserver* progress = nullptr;           // asked every 65536 symbols of a long copy
  uint64_t done = 0;                              // the main walk's position, for the observer
};

struct SubSystemEnd {
  Vec3 lastPosition;
  Vec3 lastStepOrigin;
  bool cancelled = false;  // the observer stopped the copy part way
};

// Walks the copy and draws its objects; no cell is recorded and nothing is counted.
SubSystemEnd InterpretSubSystem(SubSystemWalk& walk, WalkSink& sink, DesignState& state);

}  // namespace veltrin
