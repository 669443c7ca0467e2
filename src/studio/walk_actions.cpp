// The walk as the studio runs it: its sinks and files, the settings read from the palettes,
// the wait at symbol i.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "common/number_text.h"
#include "export/walk_writers.h"
#include "render/canvas_painter.h"
#include "studio/studio.h"

namespace veltrin {

class StudioWalkHost final : public WalkHost {
 public:
  StudioWalkHost(Studio& s, WalkFiles& files) : s_(s), files_(files) {}

  void OpenWalkFiles() override { Say(files_.Open(s_.state, s_.walkPaths())); }
  void CloseWalkFiles() override {
    std::vector<WrittenFile> written;
    const bool pov = files_.Scene() == SceneKind::Pov;
    Say(files_.Close(written));
    for (const WrittenFile& w : written) {
      s_.noteWritten(w.path, w.what);
      if (pov && w.path == s_.walkPaths().pov) s_.lastScene_ = w.path;
    }
  }
  void SaveSubSystemEnded() override {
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
      if (s_.walkFailure_.empty()) s_.walkFailure_ = problem;
    }
  }

  Studio& s_;
  WalkFiles& files_;
};

WalkFiles::Paths Studio::walkPaths() const {
  return {writeWalkStl ? home.Root() / "PruebaSTL.STL" : std::filesystem::path(),
          HomeFolder::In(home.Objects(), grammar.ExportNameText2 + ".pov"),
          HomeFolder::In(home.MaxScripts(), grammar.ExportNameText + ".ms")};
}

template <class Step>
WalkEnd Studio::walkStep(Step step) {
  StudioWalkHost host(*this, *walkFiles_.files);
  // The walk's outputs: the canvas always, the STL file unless it is left out, the scene file
  // of the export that is on (POV-Ray wins when both are).
  WalkFiles& files = *walkFiles_.files;
  const ImageLift lift(state, view, &inputImage);
  CanvasPainter painter(state, view, surface, lift);
  WalkStlWriter stl(lift, files);
  PovSceneWriter pov(lift, files);
  MaxScriptWriter max(lift, files);
  // The objects handed out start at the first whole number in the drawing range.
  const double first = std::ceil(std::max(0.0, state.DrawFrom));
  MeshSink mesh(lift, walkMesh_, first < 4e9 ? static_cast<uint32_t>(first) : UINT32_MAX);
  SinkFanOut sinks;
  sinks.Add(painter);
  if (writeWalkStl) sinks.Add(stl);
  if (keepMesh) sinks.Add(mesh);
  if (state.ExportPov) {
    sinks.Add(pov);
  } else if (state.ExportMaxScript) {
    sinks.Add(max);
  }
  const WalkSettings settings{LeadingNumber(display.TextCx), LeadingNumber(display.TextcY), static_cast<double>(controls.HSAngle.Value), plainWalk};
  WalkContext context{state, turtle, cells, info, messages, random, sinks, host, view, settings, symbolLimit_, watcher};
  return step(context);
}

Status Studio::walkOn(std::string& text, PendingRun pending) {
  settleWait();
  walkText_ = &text;
  walkMesh_.Clear();
  lastScene_.clear();
  pending_ = std::move(pending);
  walkFailure_.clear();
  return afterWalk(walkStep([&](WalkContext& c) { return InterpretSystem(text, c); }));
}

Status Studio::walk(const std::string& text) {
  settleWait();  // before the copy: the waiting walk may be walking directWalk_
  directWalk_ = text;
  return walkOn(directWalk_, {});
}

Status Studio::afterWalk(const WalkEnd& end) {
  drew_ = true;
  if (end.kind == WalkEnd::Kind::Waiting) {
    waitingAt_ = end.position;
    design.WaitingAtI = true;
    return {};
  }
  waitingAt_ = 0;
  design.WaitingAtI = false;
  std::swap(drawnMesh_, walkMesh_);
  walkMesh_.Clear();
  drawnRange_ = {end.kind == WalkEnd::Kind::Cancelled, state.DrawFrom, state.DrawTo, state.ObjectCounter};
  if (end.kind == WalkEnd::Kind::Cancelled) {
    pressCancelled_ = true;
    drawnMesh_.Clear();
    view3dAfterWalk();
    walkFiles_.files->Abandon();
    std::string said = " The walk was cancelled before symbol " + std::to_string(end.position) + " of " +
                       std::to_string(walkText_ ? walkText_->size() : 0) + "; no file was written";
    if (pending_.backup) {
      restore(*pending_.backup);
      said += " and the design is as it was before the press";
    }
    pending_ = {};
    messages.BreakLine();
    messages.PrintLine(said + ".");
    return Status::Fail(said + ".");
  }
  view3dAfterWalk();
  Status walked = end.kind == WalkEnd::Kind::Stopped ? Status::Fail(end.message) : Status{};
  // A file the walk could not write fails the press, though the walk itself went on.
  if (walked.ok() && !walkFailure_.empty()) walked = Status::Fail(walkFailure_);
  noteLengthCuts(pending_.lengthCuts);
  if (!pending_.subSystemSaved.ok()) {
    // The walk cleared the strip: say it again where it stays.
    messages.BreakLine();
    messages.PrintLine(pending_.subSystemSaved.error());
    walked = pending_.subSystemSaved;
  }
  pending_ = {};
  return walked;
}

Status Studio::pressInput() {
  state.InputWaitCounter = 900000000000.0;
  if (!Waiting()) return {};
  waitingAt_ = 0;  // the walk goes on: actions it runs itself must not end it
  const std::string answer = design.Text1;
  notePressAnswer(answer);
  walkMesh_.Clear();  // the answered string is walked from its beginning
  return afterWalk(walkStep([&](WalkContext& c) { return ResumeSystem(*walkText_, answer, c); }));
}

Status Studio::stopWaiting() {
  if (!Waiting()) return {};
  const size_t position = std::exchange(waitingAt_, 0);
  return afterWalk(walkStep([&](WalkContext& c) { return StopWaitingSystem(position, c); }));
}

void Studio::settleWait() {
  if (Waiting()) (void)stopWaiting();
}

}  // namespace veltrin
