#pragma once
// Helpers shared by the tests: scratch folders, file reading, a studio on a scratch home, and
// golden-file comparison that leaves the actual file beside the expected one on a mismatch.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "studio/studio.h"

namespace veltrin::test {

// A fresh folder under the system's temporary folder, removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Files of a folder whose names start with a dot (unfinished atomic writes).
std::vector<std::string> LeftoverTempFiles(const std::filesystem::path& folder);

// A studio whose home folder is a scratch folder.
struct StudioFixture {
  ScratchDir dir;
  Studio studio;
  explicit StudioFixture(size_t symbolLimit = kSymbolLimit);
};

// Compares a produced file with tests/data/<name>; on a mismatch writes <name>.actual into the
// build folder's test-output and returns a description of the first difference.
std::string CompareWithGolden(const std::string& actual, const std::string& goldenName);

// A file of tests/data.
inline std::filesystem::path VeltrinData(const std::string& name) {
  return std::filesystem::path(VELTRIN_TEST_DATA) / name;
}

// Joins lines with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);

// Runs veltrin-batch in-process.
struct BatchRun {
  int status = 0;
  std::string out;
  std::string err;
};
BatchRun RunBatchInProcess(const std::vector<std::string>& args);
// Runs the real veltrin-batch binary. With a file size limit (bytes) every file it writes is
// cut there, as on a full disk: writes past it fail with EFBIG instead of killing the process.
BatchRun RunBatchBinary(const std::vector<std::string>& args, uint64_t fileSizeLimit = 0);
// Runs the real binary and sends it signal after the given milliseconds.
BatchRun RunBatchBinaryAndSignal(const std::vector<std::string>& args, int signal, int afterMs);

}  // namespace veltrin::test
