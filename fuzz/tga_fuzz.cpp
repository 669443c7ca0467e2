// The TGA loader, fed any bytes as a file; a loaded image is shown and used as a height field.

#include "fuzz/scratch_home.h"
#include "studio/studio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace veltrin;
  static Studio* studio = [] {
    StudioOptions o;
    o.home = fuzz::ScratchHome() / "home";
    auto* s = new Studio(o);
    s->home.Prepare();
    s->openLoadImage();
    return s;
  }();
  studio->messages.Clear();  // one input's lines at a time, as a press clears the strip
  const auto path = fuzz::WriteInput("input.tga", data, size);
  const int width = studio->inputImage.width();
  studio->loadImage.Text1 = path.string();
  if (!studio->loadInputImage().ok()) {
    if (studio->inputImage.width() != width) std::abort();  // a refused file changes nothing
    return 0;
  }
  studio->showInputImage();
  studio->options.ZCheck = true;
  studio->clickOptionsZCheck();
  studio->state.BitmapZBuffer = studio->state.AffectZBuffer = studio->state.AffectSize = true;
  studio->grammar.TextAxioma = "aYaZa";
  studio->grammar.List1 = 11;
  if (!studio->launchSystem().ok()) std::abort();
  (void)studio->pressDeterministic();
  return 0;
}
