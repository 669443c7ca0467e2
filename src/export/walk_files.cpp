/*
 * Keeps and writes the files of a walk. SpillBuffer holds text in memory and pushes all of it to a
 * temporary file each time it reaches spillAt_; MoveTo replays the file, then memory, into a
 * target. CubeWriter collects cube corners in blocks of kBlock and hands full blocks through a
 * bounded queue to one writing thread, reusing written blocks. WalkFiles opens the STL and scene
 * files. While a blob block is open it keeps the other objects in afterBlob_, and Close appends
 * them after the block before committing.
 */
#include "export/walk_files.h"

#include <cerrno>
#include <cstring>

#include "common/number_text.h"
#include "export/scene_writers.h"

namespace veltrin {

SpillBuffer::~SpillBuffer() {
  Reset();
}

// Called by the destructor and at the end of MoveTo. It also clears noSpill_, failed_ and error_,
// so the buffer can serve the next walk.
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
  // Once noSpill_ is set, every later write stays in memory however large the text grows.
  if (memory_.size() < spillAt_ || noSpill_) return;
  if (!spill_) {
    // A null opener counts as a failed open, so the text stays in memory.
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
  // The file now holds everything so far, in order. Memory starts empty again, so with the 4 MiB
  // default each later spill appends about 4 MiB after the last.
  memory_.clear();
}

Status SpillBuffer::MoveTo(TextSink& target) {
  if (!failed_ && spill_) {
    // The file part is replayed first because it holds the earliest text; memory holds only what
    // came after the last spill.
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
  // Copied because Reset clears both before the status is built.
  const bool failed = failed_;
  const int error = error_;
  Reset();
  if (failed) {
    return Status::Fail(std::string("the objects kept aside for the end of the scene could not be stored (") +
                        (error ? std::strerror(error) : "write failed") + ")");
  }
  return {};
}

void CubeWriter::Add(AtomicFile& file, const TurtleBox& corners) {
  file_ = &file;
  // Blocks taken back from spare_ keep their capacity, so the reserve happens about once per
  // block.
  if (filling_.capacity() < kBlock) filling_.reserve(kBlock);
  filling_.push_back(corners);
  if (filling_.size() < kBlock) return;
  // The thread starts only when the first block fills. The flags are reset because a previous
  // walk's Finish or Cancel may have left them set.
  if (!thread_.joinable()) {
    done_ = false;
    cancel_ = false;
    failed_ = false;
    thread_ = std::thread(&CubeWriter::Run, this, file_, CurrentWriteFaultInjector());
  }
  Hand(filling_);
}

void CubeWriter::Hand(Block& block) {
  std::unique_lock lock(mutex_);
  // With kQueued blocks waiting, the walk blocks here. That caps it at 8 × 512 = 4096 queued
  // cubes, plus the block being written and the one being filled.
  changed_.wait(lock, [&] { return queue_.size() < kQueued; });
  queue_.push_back(std::move(block));
  if (!spare_.empty()) {
    block = std::move(spare_.back());
    spare_.pop_back();
  } else {
    block = Block();
  }
  changed_.notify_all();
}

void CubeWriter::Run(AtomicFile* file, WriteFaultInjector* faults) {
  SetWriteFaultInjector(faults);
  try {
    while (true) {
      Block block;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty() || done_ || cancel_; });
        // When done_ is set, the loop still drains every queued block and stops only once the
        // queue is empty.
        if (cancel_ || queue_.empty()) break;
        block = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();  // room for the walk's next block
      }
      for (const TurtleBox& corners : block) {
        // Cancellation is checked per cube, so Cancel does not wait for a whole block to be
        // written.
        if (cancel_) break;
        StlWalkCube(*file, corners);
      }
      block.clear();
      std::lock_guard lock(mutex_);
      spare_.push_back(std::move(block));
    }
  } catch (...) {
    // Any exception from writing ends the thread; Finish then returns false.
    failed_ = true;
  }
  SetWriteFaultInjector(nullptr);
}

bool CubeWriter::Finish() {
  if (thread_.joinable()) {
    // The partly filled last block goes through the same queue, so the cubes keep their order.
    if (!filling_.empty()) Hand(filling_);
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  } else if (file_) {
    // No thread ran because the walk gave fewer than kBlock cubes; they are written here, on the
    // calling thread.
    for (const TurtleBox& corners : filling_) StlWalkCube(*file_, corners);
  }
  const bool ok = !failed_;
  filling_.clear();
  queue_.clear();
  file_ = nullptr;
  failed_ = false;
  return ok;
}

void CubeWriter::Cancel() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      cancel_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // With no thread, the cubes still in filling_ are dropped unwritten.
  filling_.clear();
  queue_.clear();
  file_ = nullptr;
  failed_ = false;
}

bool UsesBlobs(const DesignState& s) {
  for (int16_t kind : {s.RulesA.ObjectKind, s.RulesB.ObjectKind, s.ObjectKindP, s.ObjectKindG}) {
    if (kind >= 6 && kind <= 10) return true;
  }
  return false;
}

std::vector<std::string> WalkFiles::Open(const DesignState& state, const Paths& paths) {
  std::vector<std::string> problems;
  // Anything left by an earlier walk is dropped first, so the buffer, the thread and both files
  // start fresh.
  cubes_.Cancel();
  stl_.Abandon();
  scene_.Abandon();
  afterBlob_.Reset();
  // When both exports are on, POV-Ray is chosen.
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
  cubes_.Cancel();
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
    // The blob block is closed before the kept objects are appended, since only blob components
    // may stand inside it.
    if (kind_ == SceneKind::Pov && blob_) {
      scene_.WriteLine("  finish {phong 1}");
      scene_.WriteLine("}");
      kept = afterBlob_.MoveTo(scene_);
    }
    // kept stays ok when there was no blob block and nothing was kept aside.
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
  // Finish runs even when no STL file is open, so the thread is always joined. It must end before
  // the last line and the commit, because the thread writes into stl_.
  if (!cubes_.Finish() && stl_.IsOpen()) {
    problems.push_back(" Cannot write " + stl_.Target().string() +
                       ": out of memory while writing its cubes; the previous file is kept.");
    stl_.Abandon();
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
