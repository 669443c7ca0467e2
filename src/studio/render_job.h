#pragma once
// A POV-Ray render of the last walk's scene, as a job for Debian's povray: the folder, the small
// scene that puts a framed camera and lights before the walk's scene, and the command line.
// Running the program is the front's: the batch waits for it, the studio window runs it in the
// background. Reading POV-Ray's output (progress, error lines) is shared.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace veltrin {

struct RenderRequest {
  int width = 640, height = 480;
  int quality = 9;  // POV-Ray's +Q, 0..11
};
constexpr int kRenderSideLimit = 8192;
// Refuses a size outside 1..8192 or a quality outside 0..11, with the reason.
Status CheckRenderRequest(const RenderRequest& request);

struct RenderJob {
  std::filesystem::path folder;        // the job's own temporary folder
  std::filesystem::path wrapper;       // the scene POV-Ray is given
  std::filesystem::path output;        // the PNG POV-Ray writes
  std::vector<std::string> arguments;  // povray's command line, the program first
  long long pixels = 0;
};

inline constexpr const char* kPovrayMissing = "POV-Ray is not installed: sudo apt-get install povray";
// The povray program on the PATH; empty when there is none.
std::filesystem::path FindPovray();

// The last percentage in a piece of POV-Ray's stderr ("Rendered 1024 of 76800 pixels (1%)").
std::optional<int> PovProgress(std::string_view text);
// POV-Ray's own error lines in its stderr; its last lines when none says "Error".
std::vector<std::string> PovErrorLines(const std::string& text);

enum class RenderOutcome { Finished, Failed, Cancelled };

// The folder of the shipped POV-Ray library (Mylib2.Inc), where the build knows it.
std::vector<std::filesystem::path> ShippedPovLibrary();

// Removes the job's folder and everything in it.
void RemoveRenderFolder(const RenderJob& job);

}  // namespace veltrin
