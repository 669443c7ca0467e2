// The TGA loader, fed any bytes as a file; a loaded image is shown and used as a height field.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  Studio& s = fuzz::LoaderStudio();
  const auto path = fuzz::WriteInput("input.tga", data, size);
  const int width = s.inputImage.width();
  s.openLoadImage();
  s.loadImage.Text1 = path.string();
  if (!s.loadInputImage().ok()) {
    if (s.inputImage.width() != width) std::abort();  // a refused file changes nothing
    return 0;
  }
  s.showInputImage();
  s.options.ZCheck = true;
  s.clickOptionsZCheck();
  s.state.BitmapZBuffer = s.state.AffectZBuffer = s.state.AffectSize = true;
  s.grammar.TextAxioma = "aYaZa";
  s.grammar.List1 = 11;
  if (!s.launchSystem().ok()) std::abort();
  (void)s.pressDeterministic();
  return 0;
}
