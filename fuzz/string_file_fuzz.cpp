// The string file and the text reader under every loader: any bytes as a file are read with
// each loader's limits, and a string saved with "Save LSystem string" reads back as it was.

#include "common/text_file.h"
#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  Studio& s = fuzz::LoaderStudio();
  const auto path = fuzz::WriteInput("input.lsy", data, size);
  for (size_t line : {size_t{1} << 20, size_t{64}, size_t{1}}) {
    TextLimits limits;
    limits.maxLineBytes = line;
    limits.maxFirstLineBytes = line * 2;
    limits.maxFileBytes = line * 8;
    auto lines = ReadTextLines(path, limits);
    if (lines.ok()) {
      size_t total = 0;
      for (const std::string& l : *lines) total += l.size();
      if (total > size) std::abort();
    }
  }
  // The string file: one line, the string and CR LF.
  s.state.SystemString.assign(reinterpret_cast<const char*>(data), size);
  s.grammar.Text3 = "LSystem.lsy";
  if (!s.saveLSystemString().ok()) return 0;  // refused: a line break in the string
  TextLimits limits;
  limits.maxFirstLineBytes = limits.maxFileBytes = size + 2;
  auto back = ReadTextLines(s.home.Grammars() / "LSystem.lsy", limits);
  if (back.ok() && (back->size() != 1 || (*back)[0] != s.state.SystemString)) std::abort();
  return 0;
}
