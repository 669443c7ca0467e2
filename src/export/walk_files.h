#pragma once
// The files a walk writes while it runs: the STL file of cubes (always) and the POV-Ray scene
// or the MaxScript (when that export is on). They are built beside their targets and put in
// place when the walk ends, so a failed write never leaves half a file.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "grammar/design_state.h"

namespace veltrin {

enum class SceneKind { None, Pov, Max };

// Text kept aside until the end of a walk: in memory, then in a temporary file once large.
class SpillBuffer : public TextSink {
 public:
  SpillBuffer() = default;
  SpillBuffer(const SpillBuffer&) = delete;
  SpillBuffer& operator=(const SpillBuffer&) = delete;
  ~SpillBuffer() override;
  void Write(std::string_view bytes) override;
  // Appends everything kept to target and empties the buffer.
  void MoveTo(TextSink& target);

 private:
  std::string memory_;
  std::FILE* spill_ = nullptr;
};

class WalkFiles {
 public:
  struct Paths {
    std::filesystem::path stl;
    std::filesystem::path pov;
    std::filesystem::path max;
  };

  // Opens the STL file and the scene file of the export that is on (POV-Ray wins when both
  // are); writes their first lines. Returns one message per file that cannot be written.
  std::vector<std::string> Open(const DesignState& state, const Paths& paths);
  // Writes the last lines and puts the files in place. Returns one message per failure.
  std::vector<std::string> Close();

  SceneKind Scene() const { return scene_.IsOpen() ? kind_ : SceneKind::None; }
  AtomicFile& stl() { return stl_; }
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
  SpillBuffer afterBlob_;
  SceneKind kind_ = SceneKind::None;
  bool blob_ = false;
};

// True when one of the four object kinds is a blob kind (6..10): the POV-Ray scene then holds
// its objects' blob components in one blob block.
bool UsesBlobs(const DesignState& state);

}  // namespace veltrin
