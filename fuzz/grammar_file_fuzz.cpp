// The grammar file loader, fed any bytes as a file. A loaded grammar is saved and loaded again:
// what the program saved it must read back unchanged.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  // One studio for the whole run: a load changes only what the file holds.
  Studio& s = fuzz::LoaderStudio();
  const auto path = fuzz::WriteInput("input.cad", data, size);
  if (!s.loadGrammarFrom(path).ok()) return 0;
  const GrammarWindow loaded = s.grammar;
  s.grammar.Text11 = "again.cad";
  // A text with a line break is refused; the file of the previous input is replaced.
  if (!s.saveGrammar().ok() || !s.answerReplaceGrammar(true).ok()) return 0;
  if (!s.loadGrammarFrom(s.home.Grammars() / "again.cad").ok()) std::abort();
  if (s.grammar.TextAxioma != loaded.TextAxioma || s.grammar.TextA != loaded.TextA || s.grammar.TextB != loaded.TextB ||
      s.grammar.MText != loaded.MText) {
    std::abort();
  }
  return 0;
}
