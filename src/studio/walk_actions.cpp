// The walk as the studio runs it: its files, the centre boxes, the wait at symbol i.

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

class StudioWalkHost final : public WalkHost {
 public:
  StudioWalkHost(Studio& s, WalkFiles& files) : s_(s), files_(files) {}

  void OpenWalkFiles() override {
    for (const std::string& problem : files_.Open(s_.state, s_.walkPaths())) {
      s_.messages.BreakLine();
      s_.messages.PrintLine(problem);
    }
  }
  void CloseWalkFiles() override {
    for (const std::string& problem : files_.Close()) {
      s_.messages.BreakLine();
      s_.messages.PrintLine(problem);
    }
  }
  void ReadCentre() override {
    s_.view.CenterX = LeadingNumber(s_.display.TextCx);
    s_.view.CenterY = LeadingNumber(s_.display.TextcY);
  }
  bool WaitForInput() override {
    if (!s_.inputProvider) return false;
    return s_.inputProvider(s_) && s_.state.InputWaitCounter >= 900000000000.0;
  }
  std::string InputText() override { return s_.design.Text1; }
  double AngleBarValue() override { return s_.controls.HSAngle.Value; }
  void UntickSaveSubSystem() override {
    if (!s_.grammar.Check3) return;
    s_.grammar.Check3 = false;
    s_.clickCheck3();
  }

 private:
  Studio& s_;
  WalkFiles& files_;
};

WalkFiles::Paths Studio::walkPaths() const {
  return {home.Root() / "PruebaSTL.STL", HomeFolder::In(home.Objects(), grammar.ExportNameText2 + ".pov"),
          HomeFolder::In(home.MaxScripts(), grammar.ExportNameText + ".ms")};
}

Status Studio::walk(std::string& text) {
  WalkFiles files;
  StudioWalkHost host(*this, files);
  ObjectDrawer drawer(state, view, surface, &files, &inputImage);
  WalkContext context{state, turtle, cells, info, messages, random, drawer, host, symbolLimit_};
  return InterpretSystem(text, context);
}

void Studio::pressInput() {
  state.InputWaitCounter = 900000000000.0;
}

}  // namespace veltrin
