/*
 * Holds the parts of a POV-Ray job that do not depend on the studio: it checks the requested size
 * and quality, finds an executable povray on the PATH, and reads POV-Ray's stderr. From stderr it
 * takes the latest progress percentage while a render runs and the error lines when one fails.
 * RemoveRenderFolder cleans up the job's temporary folder, whether the render succeeded or the job
 * was refused.
 */
#include "studio/render_job.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace veltrin {

Status CheckRenderRequest(const RenderRequest& r) {
  // Both bounds are inclusive: 1 and 8192 are accepted, 0 and 8193 are not.
  if (r.width < 1 || r.width > kRenderSideLimit || r.height < 1 || r.height > kRenderSideLimit) {
    return Status::Fail("The render's size must be 1 to 8192 pixels each way, not " + std::to_string(r.width) + "x" +
                        std::to_string(r.height) + ".");
  }
  if (r.quality < 0 || r.quality > 11) {
    return Status::Fail("The render's quality must be 0 to 11, not " + std::to_string(r.quality) + ".");
  }
  return {};
}

std::filesystem::path FindPovray() {
  const char* path = std::getenv("PATH");
  // Without PATH a fixed list of usual folders is searched; empty entries such as "::" are
  // skipped. The first folder holding an executable povray wins.
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::stringstream in(dirs);
  std::string dir;
  while (std::getline(in, dir, ':')) {
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / "povray";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::optional<int> PovProgress(std::string_view text) {
  std::optional<int> last;
  size_t at = 0;
  // Every "pixels (" is tried and the last well-formed one wins. Example: "...pixels
  // (12%)...pixels (57%)" gives 57. Skipping 8 characters steps past "pixels (" itself.
  while ((at = text.find("pixels (", at)) != std::string_view::npos) {
    at += 8;
    int value = 0, digits = 0;
    size_t k = at;
    // At most four digits are read, and they count only when '%' follows them directly.
    while (k < text.size() && text[k] >= '0' && text[k] <= '9' && digits < 4)
      value = value * 10 + (text[k++] - '0'), ++digits;
    if (digits > 0 && k < text.size() && text[k] == '%') last = value;
  }
  return last;
}

std::vector<std::string> PovErrorLines(const std::string& text) {
  std::vector<std::string> lines, errors;
  std::string line;
  for (char c : text) {
    // Both \n and \r end a line, so a \r\n pair leaves an empty line, which is dropped.
    if (c == '\n' || c == '\r') {
      // POV-Ray wraps its messages at 80 columns and goes on after a blank.
      if (!line.empty() && line[0] == ' ' && !lines.empty()) {
        lines.back() += line;
      } else if (!line.empty()) {
        lines.push_back(line);
      }
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  for (const std::string& l : lines) {
    // "Possible Parse Error" is a warning that the real error line follows.
    if (l.find("Possible ") != std::string::npos) continue;
    if (l.find("Error") != std::string::npos || l.rfind("Fatal error", 0) == 0) errors.push_back(l);
  }
  if (errors.empty()) {
    // With no error line, the last three lines (or all of them, if there are fewer) are handed
    // back instead.
    const size_t from = lines.size() > 3 ? lines.size() - 3 : 0;
    errors.assign(lines.begin() + static_cast<long>(from), lines.end());
  }
  return errors;
}

void RemoveRenderFolder(const RenderJob& job) {
  std::error_code ignored;
  // An empty folder means the job never got one, so nothing is removed. Removal errors are
  // ignored.
  if (!job.folder.empty()) std::filesystem::remove_all(job.folder, ignored);
}

}  // namespace veltrin
