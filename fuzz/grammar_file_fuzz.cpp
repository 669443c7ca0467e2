// The grammar file loader, fed any bytes as a file. A loaded grammar is saved and loaded again:
// what the program saved it must read back unchanged.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  // One studio for the whole run: a load changes only what the file holds.
  static Studio* studio = [] {
    StudioOptions o;
    o.home = fuzz::ScratchHome() / "home";
    auto* s = new Studio(o);
    s->home.Prepare();
    return s;
  }();
  studio->messages.Clear();  // one input's lines at a time, as a press clears the strip
  const auto path = fuzz::WriteInput("input.cad", data, size);
  if (!studio->loadGrammarFrom(path).ok()) return 0;
  const GrammarWindow loaded = studio->grammar;
  studio->grammar.Text11 = "again.cad";
  if (!studio->saveGrammar().ok()) return 0;  // a text with a line break is refused
  if (!studio->loadGrammarFrom(studio->home.Grammars() / "again.cad").ok()) std::abort();
  if (studio->grammar.TextAxioma != loaded.TextAxioma || studio->grammar.TextA != loaded.TextA ||
      studio->grammar.TextB != loaded.TextB || studio->grammar.MText != loaded.MText) {
    std::abort();
  }
  return 0;
}
