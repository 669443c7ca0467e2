#pragma once
// Where the program keeps its files: --home DIR, else $VELTRIN_HOME, else ~/Veltrin, with the
// folders Grammars, Objects and MaxScripts inside. Missing folders are created.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace veltrin {

class HomeFolder {
 public:
  // chosen: the --home value, empty when none was given.
  static std::filesystem::path Resolve(const std::string& chosen);

  explicit HomeFolder(std::filesystem::path root = {}) : root_(std::move(root)) {}

  // Creates the root and its three folders where missing.
  Status Prepare() const;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Grammars() const { return root_ / "Grammars"; }
  std::filesystem::path Objects() const { return root_ / "Objects"; }
  std::filesystem::path MaxScripts() const { return root_ / "MaxScripts"; }

  // A file inside one of the folders, named as the user typed it.
  static std::filesystem::path In(const std::filesystem::path& folder, std::string_view name);

 private:
  std::filesystem::path root_;
};

}  // namespace veltrin
