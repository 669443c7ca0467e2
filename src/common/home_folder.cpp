/*
 * Picks the root folder from --home, then $VELTRIN_HOME, then $HOME/Veltrin, then the working
 * folder, and creates the root and its three subfolders. Callers resolve the root, build a
 * HomeFolder on it, and call Prepare before relying on the folder paths.
 */
#include "common/home_folder.h"

#include <cstdlib>
#include <system_error>

namespace veltrin {

std::filesystem::path HomeFolder::Resolve(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  if (const char* env = std::getenv("VELTRIN_HOME"); env && *env) return env;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Veltrin";
  return std::filesystem::current_path() / "Veltrin";
}

Status HomeFolder::Prepare() const {
  for (const auto& dir : {root_, Grammars(), Objects(), MaxScripts()}) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) continue;
    std::filesystem::create_directories(dir, ec);
    // When ec is set, it names the cause; when it is clear, the path exists but is not a folder.
    if (ec || !std::filesystem::is_directory(dir)) {
      return Status::Fail("Cannot create the folder " + dir.string() + ": " +
                          (ec ? ec.message() : std::string("not a folder")));
    }
  }
  return {};
}

std::filesystem::path HomeFolder::In(const std::filesystem::path& folder, std::string_view name) {
  return folder / std::filesystem::path(std::string(name));
}

}  // namespace veltrin
