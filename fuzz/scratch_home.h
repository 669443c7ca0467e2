#pragma once
// A home folder for the harnesses: made once per process, in memory-backed /dev/shm when the
// machine has it (syncing files there costs nothing), and removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "studio/studio.h"

namespace veltrin::fuzz {

inline const std::filesystem::path& ScratchHome() {
  struct Home {
    std::filesystem::path path;
    Home() {
      std::error_code ec;
      const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
      std::string pattern = (base / "veltrin-fuzz-XXXXXX").string();
      std::vector<char> name(pattern.begin(), pattern.end());
      name.push_back('\0');
      if (!::mkdtemp(name.data())) std::abort();
      path = name.data();
    }
    ~Home() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Home home;
  return home.path;
}

// Writes bytes as a file of the scratch home and returns its path.
inline std::filesystem::path WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = ScratchHome() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

// One studio for a loader harness's whole run, in the scratch home: a load changes only what
// its file holds, so the inputs need no fresh studio. Its strip is cleared for every input,
// as a press clears it.
inline Studio& LoaderStudio(size_t symbolLimit = kSymbolLimit) {
  static Studio* studio = [symbolLimit] {
    StudioOptions o;
    o.home = ScratchHome() / "home";
    o.symbolLimit = symbolLimit;
    auto* s = new Studio(o);
    if (!s->home.Prepare().ok()) std::abort();
    return s;
  }();
  studio->messages.Clear();
  return *studio;
}

}  // namespace veltrin::fuzz
