#pragma once
// The Help menu's topics: each prints its lines, exactly as written, into the help window.

#include <array>
#include <string_view>
#include <vector>

namespace veltrin {

struct HelpTopic {
  const char* item;     // the Help menu item: MQuick ...
  const char* caption;  // the help window's caption while the topic shows
  std::vector<std::string_view> lines;  // "" is an empty line
};

// In menu order. "Common mistakes" and "Avoiding problems" are greyed items with no text.
const std::array<HelpTopic, 9>& HelpTopics();

}  // namespace veltrin
