// The sub-system file loader, fed any bytes as a file; a loaded sub-system is then placed by a
// short walk, since its string and kinds come straight from the file.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  Studio& s = fuzz::LoaderStudio(1 << 16);  // the real limit code, with a small limit so a run stays fast
  const auto path = fuzz::WriteInput("input.sub", data, size);
  s.pressSubA();
  if (!s.loadSubSystemFrom(path).ok()) return 0;
  std::string text = "aA[A]:A";
  (void)s.walk(text);
  return 0;
}
