#pragma once
// Project files (.vlt): everything needed to draw a design again exactly, as plain text that
// reads well in a diff. The first line names the format and its version; then one field per
// line, "key = value", in a fixed order:
//
//   Veltrin project 1
//   grammar.TextAxioma = aaaaaaa
//   state.RulesA.StochasticRule.3 = a[+a]
//   controls.HSAngle = 30
//
// Texts are kept byte for byte: a backslash is written "\\" and any byte outside printable
// ASCII as "\xHH", so blanks at either end of a value stay and the file is plain ASCII. Numbers
// are written in their shortest exact form, ticks as 0 or 1. Lines end in CR LF (LF is read
// too); blank lines and lines that begin with "#" are skipped. Reading is all or nothing: an
// unknown, repeated or missing key, a bad value or a value out of its range is refused with
// its line and the reason.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "common/view.h"
#include "grammar/design_state.h"
#include "studio/windows.h"

namespace veltrin {

inline constexpr int kProjectVersion = 1;
inline constexpr std::string_view kProjectHeader = "Veltrin project";

// What a project holds: the design, the windows' boxes that a press or a launch reads, the
// view, the random seed and the input image's path.
struct ProjectParts {
  DesignState state;  // its expanded string is not kept: a press makes it again
  GrammarWindow grammar;
  ControlsPalette controls;
  DisplayPalette display;
  DesignPalette design;
  OptionsWindow options;
  MainMenu menu;
  ViewSettings view;
  uint64_t seed = 0;
  std::string imagePath;  // empty when no input image was loaded
};

std::string WriteProjectText(const ProjectParts& parts);

// Reads a project over base: the fields a project keeps are replaced, the rest of base (what
// the windows show beside them) is kept.
Result<ProjectParts> ReadProjectText(std::string_view text, ProjectParts base);

// The "Open Recent" list: path first, once, at most kRecentProjects entries.
inline constexpr size_t kRecentProjects = 10;
std::vector<std::string> RememberRecent(std::vector<std::string> list, const std::string& path);

}  // namespace veltrin
