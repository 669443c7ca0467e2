#include "export/walk_files.h"

#include <cerrno>
#include <cstring>

#include "common/number_text.h"

namespace veltrin {

SpillBuffer::~SpillBuffer() {
  Reset();
}

void SpillBuffer::Reset() {
  if (spill_) std::fclose(spill_);
  spill_ = nullptr;
  memory_.clear();
  memory_.shrink_to_fit();
  noSpill_ = failed_ = false;
  error_ = 0;
}

void SpillBuffer::Write(std::string_view bytes) {
  if (failed_) return;
  memory_.append(bytes);
  if (memory_.size() < spillAt_ || noSpill_) return;
  if (!spill_) {
    spill_ = open_ ? open_() : nullptr;
    if (!spill_) {
      noSpill_ = true;
      return;
    }
  }
  // A short write leaves part of the text in the file and part in memory: neither can be
  // trusted any more, so the whole kept text is given up.
  if (std::fwrite(memory_.data(), 1, memory_.size(), spill_) != memory_.size() || std::fflush(spill_) != 0) {
    error_ = errno;
    failed_ = true;
    std::fclose(spill_);
    spill_ = nullptr;
    memory_.clear();
    memory_.shrink_to_fit();
    return;
  }
  memory_.clear();
}

Status SpillBuffer::MoveTo(TextSink& target) {
  if (!failed_ && spill_) {
    std::rewind(spill_);
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, spill_)) > 0) target.Write(std::string_view(chunk, got));
    if (std::ferror(spill_)) {
      error_ = errno;
      failed_ = true;
    }
  }
  if (!failed_) target.Write(memory_);
  const bool failed = failed_;
  const int error = error_;
  Reset();
  if (failed) {
    return Status::Fail(std::string("the objects kept aside for the end of the scene could not be stored (") +
                        (error ? std::strerror(error) : "write failed") + ")");
  }
  return {};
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
  afterBlob_.Reset();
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
  if (paths.stl.empty()) {
    // No STL file wanted: none is opened.
  } else if (Status s = stl_.Open(paths.stl); !s.ok()) {
    problems.push_back(" " + s.error() + "; the STL file is not written.");
  } else {
    stl_.WriteLine("solid prueba");
  }
  return problems;
}

void WalkFiles::Abandon() {
  stl_.Abandon();
  scene_.Abandon();
  afterBlob_.Reset();
  kind_ = SceneKind::None;
  blob_ = false;
}

std::vector<std::string> WalkFiles::Close(std::vector<WrittenFile>& written) {
  std::vector<std::string> problems;
  if (scene_.IsOpen()) {
    Status kept;
    if (kind_ == SceneKind::Pov && blob_) {
      scene_.WriteLine("  finish {phong 1}");
      scene_.WriteLine("}");
      kept = afterBlob_.MoveTo(scene_);
    }
    if (!kept.ok()) {
      scene_.Abandon();
      problems.push_back(" Cannot write " + scene_.Target().string() + ": " + kept.error() +
                         "; the previous scene is kept.");
    } else if (Status s = scene_.Commit(); !s.ok()) {
      problems.push_back(" " + s.error());
    } else {
      written.push_back({scene_.Target(), kind_ == SceneKind::Pov ? "POV-Ray scene" : "MaxScript"});
    }
  }
  if (stl_.IsOpen()) {
    stl_.WriteLine("endsolid prueba");
    if (Status s = stl_.Commit(); !s.ok()) {
      problems.push_back(" " + s.error());
    } else {
      written.push_back({stl_.Target(), "STL, one cube per object of the walk"});
    }
  }
  kind_ = SceneKind::None;
  blob_ = false;
  return problems;
}

}  // namespace veltrin
