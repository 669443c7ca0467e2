#pragma once
// The Examples palette's tree: a two-symbol grammar of its own, rewritten seven times and drawn
// as a branching tree straight onto the canvas, with its own turtle and stack.

#include <functional>
#include <string>

#include "common/raster.h"

namespace veltrin {

inline constexpr int kTreeCycles = 7;

// The tree's string after its seven rewritings; afterCycle(i) runs after rewriting i (0..6).
std::string TreeString(const std::function<void(int)>& afterCycle = {});

struct TreeLine {
  double x1, y1, x2, y2;
  Rgb colour;
};

// Walks the tree string, handing out each line in canvas pixels; returns the deepest nesting.
int WalkTree(const std::string& s, const std::function<void(const TreeLine&)>& draw);

}  // namespace veltrin
