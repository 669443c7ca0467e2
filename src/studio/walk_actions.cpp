// The walk as the studio runs it: its files, the centre boxes, the wait at symbol i.

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

class StudioWalkHost final : public WalkHost {
 public:
  StudioWalkHost(Studio& s, WalkFiles& files) : s_(s), files_(files) {}

  void OpenWalkFiles() override { Say(files_.Open(s_.state, s_.walkPaths())); }
  void CloseWalkFiles() override {
    std::vector<WrittenFile> written;
    Say(files_.Close(written));
    for (const WrittenFile& w : written) s_.noteWritten(w.path, w.what);
  }
  // The first file of the walk that could not be written, if any: the walk's action fails.
  const std::string& Failure() const { return failure_; }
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
  void Say(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
      s_.messages.BreakLine();
      s_.messages.Beep();
      s_.messages.PrintLine(problem);
      if (failure_.empty()) failure_ = problem;
    }
  }

  Studio& s_;
  WalkFiles& files_;
  std::string failure_;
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
  Status walked = InterpretSystem(text, context);
  if (walked.ok() && !host.Failure().empty()) return Status::Fail(host.Failure());
  return walked;
}

void Studio::pressInput() {
  state.InputWaitCounter = 900000000000.0;
}

}  // namespace veltrin
