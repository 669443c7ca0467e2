#pragma once
// The Grammar window's help strip: fifteen labels, each printing its lines into the help box.

#include <array>
#include <string_view>
#include <vector>

namespace veltrin {

struct HelpLabel {
  const char* name;     // Label31 ...
  const char* caption;  // "a,e" ...
  std::vector<std::string_view> lines;
};

// Left to right along the strip.
const std::array<HelpLabel, 15>& GrammarHelpLabels();

}  // namespace veltrin
