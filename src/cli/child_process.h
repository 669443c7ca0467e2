#pragma once
// Runs a program and waits for it, with its output captured (no shell in between).

#include <string>
#include <vector>

namespace veltrin {

struct ChildRun {
  bool started = false;  // false: the program could not be started (error says why)
  int exitCode = -1;     // -1 when it ended on a signal
  std::string out, err, error;
};

// command[0] is the program's path.
ChildRun RunChild(const std::vector<std::string>& command);

}  // namespace veltrin
