#include "export/walk_files.h"

#include "common/number_text.h"

namespace veltrin {

SpillBuffer::~SpillBuffer() {
  if (spill_) std::fclose(spill_);
}

void SpillBuffer::Write(std::string_view bytes) {
  memory_.append(bytes);
  if (memory_.size() < (size_t{4} << 20)) return;
  if (!spill_) spill_ = std::tmpfile();
  if (spill_ && std::fwrite(memory_.data(), 1, memory_.size(), spill_) == memory_.size()) memory_.clear();
}

void SpillBuffer::MoveTo(TextSink& target) {
  if (spill_) {
    std::rewind(spill_);
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, spill_)) > 0) target.Write(std::string_view(chunk, got));
    std::fclose(spill_);
    spill_ = nullptr;
  }
  target.Write(memory_);
  memory_.clear();
}

bool UsesBlobs(const DesignState& s) {
  for (int16_t kind : {s.RulesA.ObjectKind, s.RulesB.ObjectKind, s.ObjectKindP, s.ObjectKindG}) {
    if (kind >= 6 && kind <= 10) return true;
  }
  return false;
}

std::vector<std::string> WalkFiles::Open(const DesignState& state, const Paths& paths) {
  std::vector<std::string> problems;
  stl_.Abandon();
  scene_.Abandon();
  kind_ = state.ExportPov ? SceneKind::Pov : state.ExportMaxScript ? SceneKind::Max : SceneKind::None;
  blob_ = false;
  if (kind_ == SceneKind::Pov) {
    if (Status s = scene_.Open(paths.pov); !s.ok()) {
      problems.push_back(" " + s.error() + "; the POV-Ray scene is not written.");
    } else {
      scene_.WriteLine("#include \"Mylib2.Inc\"");
      blob_ = UsesBlobs(state);
      if (blob_) {
        scene_.WriteLine("");
        scene_.WriteLine("blob");
        scene_.WriteLine("{");
        scene_.WriteLine("  threshold " + NumberText(state.Size / 5 * 5));
      }
    }
  } else if (kind_ == SceneKind::Max) {
    if (Status s = scene_.Open(paths.max); !s.ok()) {
      problems.push_back(" " + s.error() + "; the MaxScript is not written.");
    } else {
      scene_.WriteLine("include \"functAndamioR.ms\"");
    }
  }
  if (Status s = stl_.Open(paths.stl); !s.ok()) {
    problems.push_back(" " + s.error() + "; the STL file is not written.");
  } else {
    stl_.WriteLine("solid prueba");
  }
  return problems;
}

std::vector<std::string> WalkFiles::Close() {
  std::vector<std::string> problems;
  if (scene_.IsOpen()) {
    if (kind_ == SceneKind::Pov && blob_) {
      scene_.WriteLine("  finish {phong 1}");
      scene_.WriteLine("}");
      afterBlob_.MoveTo(scene_);
    }
    if (Status s = scene_.Commit(); !s.ok()) problems.push_back(" " + s.error());
  }
  if (stl_.IsOpen()) {
    stl_.WriteLine("endsolid prueba");
    if (Status s = stl_.Commit(); !s.ok()) problems.push_back(" " + s.error());
  }
  kind_ = SceneKind::None;
  blob_ = false;
  return problems;
}

}  // namespace veltrin
