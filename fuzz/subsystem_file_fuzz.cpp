// The sub-system file loader, fed any bytes as a file; a loaded sub-system is then placed by a
// short walk, since its string and kinds come straight from the file.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  static Studio* studio = [] {
    StudioOptions o;
    o.home = fuzz::ScratchHome() / "home";
    o.symbolLimit = 1 << 16;  // the real limit code, with a small limit so a run stays fast
    auto* s = new Studio(o);
    s->home.Prepare();
    s->grammar.TextAxioma = "aAa";
    if (!s->launchSystem().ok()) std::abort();
    return s;
  }();
  studio->messages.Clear();  // one input's lines at a time, as a press clears the strip
  const auto path = fuzz::WriteInput("input.sub", data, size);
  studio->pressSubA();
  if (!studio->loadSubSystemFrom(path).ok()) return 0;
  std::string text = "aA[A]:A";
  (void)studio->walk(text);
  return 0;
}
