#pragma once
// The files a walk writes while it runs: the STL file of cubes (unless left out) and the
// POV-Ray scene or the MaxScript (when that export is on). They are built beside their
// targets and put in place when the walk ends, so a failed write never leaves half a file.

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "common/text_file.h"
#include "common/vec3.h"
#include "grammar/design_state.h"

namespace veltrin {

enum class SceneKind { None, Pov, Max };

// Text kept aside until the end of a walk: in memory, then in a temporary file once large.
// A write to the temporary file that fails is remembered and later text is dropped, so
// MoveTo can refuse rather than hand on a scene with objects missing or doubled.
class SpillBuffer : public TextSink {
 public:
  // Where the spill goes; a test can hand in a file that fails.
  using SpillOpener = std::FILE* (*)();
  explicit SpillBuffer(size_t spillAt = size_t{4} << 20, SpillOpener open = &std::tmpfile)
      : spillAt_(spillAt), open_(open) {}
  SpillBuffer(const SpillBuffer&) = delete;
  SpillBuffer& operator=(const SpillBuffer&) = delete;
  ~SpillBuffer() override;
  void Write(std::string_view bytes) override;
  // Appends everything kept to target and empties the buffer; fails, appending nothing, when
  // part of the kept text was lost.
  Status MoveTo(TextSink& target);
  // Forgets everything kept.
  void Reset();

 private:
  std::string memory_;
  std::FILE* spill_ = nullptr;
  size_t spillAt_;
  SpillOpener open_;
  bool noSpill_ = false;  // no temporary file could be made: keep everything in memory
  int error_ = 0;
  bool failed_ = false;
};

// The walk's cubes of the STL file, formatted and written on a second thread: the walk hands
// over each cube's corners and goes on. The cubes go in blocks through a queue of a few blocks,
// so a walk far ahead of the writing waits instead of piling up memory. A walk of fewer cubes
// than one block starts no thread: its cubes are written at Finish.
class CubeWriter {
 public:
  CubeWriter() = default;
  CubeWriter(const CubeWriter&) = delete;
  CubeWriter& operator=(const CubeWriter&) = delete;
  ~CubeWriter() { Cancel(); }

  // The file stays the writer's until Finish or Cancel; the calling thread's write fault
  // injector goes with it to the writing thread.
  void Add(AtomicFile& file, const TurtleBox& corners);
  // Waits until every cube handed over is in the file; false when the writing thread failed
  // (out of memory), and the file is then incomplete.
  bool Finish();
  // Drops the cubes not yet written and stops.
  void Cancel();

 private:
  static constexpr size_t kBlock = 512;  // cubes per block
  static constexpr size_t kQueued = 8;   // blocks waiting at most
  using Block = std::vector<TurtleBox>;

  void Hand(Block& block);
  void Run(AtomicFile* file, WriteFaultInjector* faults);

  AtomicFile* file_ = nullptr;
  Block filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> queue_;
  std::vector<Block> spare_;  // written blocks, for the walk to fill again
  bool done_ = false;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

class WalkFiles {
 public:
  struct Paths {
    std::filesystem::path stl;
    std::filesystem::path pov;
    std::filesystem::path max;
  };

  // Opens the STL file (unless its path is empty) and the scene file of the export that is on
  // (POV-Ray wins when both are); writes their first lines. Returns one message per file that
  // cannot be written.
  std::vector<std::string> Open(const DesignState& state, const Paths& paths);
  // Writes the last lines and puts the files in place. Returns one message per failure; the
  // files put in place are added to written.
  std::vector<std::string> Close(std::vector<WrittenFile>& written);

  // Drops the files under way; the previous files stay and no temporary file is left.
  void Abandon();

  SceneKind Scene() const { return scene_.IsOpen() ? kind_ : SceneKind::None; }
  AtomicFile& stl() { return stl_; }
  // One cube of the walk for the STL file (written on the second thread).
  void AddStlCube(const TurtleBox& corners) { cubes_.Add(stl_, corners); }
  // Where blob components go: the scene file, inside its blob block.
  TextSink& scene() { return scene_; }
  // Where every other object goes. Inside a blob block only blob components can stand, so
  // while one is open the other objects are kept aside and written after the block.
  TextSink& sceneObjects() {
    if (blob_) return afterBlob_;
    return scene_;
  }

 private:
  AtomicFile stl_;
  AtomicFile scene_;
  CubeWriter cubes_;  // after stl_: it stops before the file goes
  SpillBuffer afterBlob_;
  SceneKind kind_ = SceneKind::None;
  bool blob_ = false;
};

// True when one of the four object kinds is a blob kind (6..10): the POV-Ray scene then holds
// its objects' blob components in one blob block.
bool UsesBlobs(const DesignState& state);

}  // namespace veltrin
