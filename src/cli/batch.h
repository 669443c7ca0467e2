#pragma once
// veltrin-batch: the studio's actions from the command line. Flags fill the windows' boxes as
// a user would type them, then the system is launched, the chosen Design palette button
// pressed, and the after-walk actions run in the order given.

#include <iosfwd>
#include <string>
#include <vector>

namespace veltrin {

// Runs veltrin-batch with its arguments (without the program name). Returns the exit status:
// 0 done, 1 the studio refused or failed an action (its message on err), 2 bad usage.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace veltrin
