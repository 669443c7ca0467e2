#pragma once
// Runs a program and waits for it, with its output captured (no shell in between).

#include <functional>
#include <string>
#include <vector>

namespace veltrin {

struct ChildRun {
  bool started = false;  // false: the program could not be started (error says why)
  int exitCode = -1;     // -1 when it ended on a signal
  bool stopped = false;  // ended by keepGoing: the child was killed and reaped
  std::string out, err, error;
};

// command[0] is the program's path. keepGoing, when given, is asked with the stderr read so far
// as it grows and a few times a second; false kills the child and waits for it.
ChildRun RunChild(const std::vector<std::string>& command,
                  const std::function<bool(const std::string& err)>& keepGoing = {});

}  // namespace veltrin
