#pragma once
// veltrin-batch: the studio's actions from the command line. Flags fill the windows' boxes as
// a user would type them, then the system is launched, the chosen Design palette button
// pressed, and the after-walk actions run in the order given.

#include <csignal>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "studio/view3d_window.h"

namespace veltrin {

class Studio;

// What the process around a run tells it.
struct BatchEnvironment {
  // Set by a signal handler to the signal that asks the run to stop (SIGINT, SIGTERM,
  // SIGHUP); 0 while none came. Null: nothing can stop the run.
  const volatile std::sig_atomic_t* stopSignal = nullptr;
  // Whether err is a terminal: the progress line is shown there unless --quiet.
  bool errIsTerminal = false;
  // Called with the studio once the run has ended, however it ended (after its report was
  // written), for tests that look at what the flags did; none in the program.
  std::function<void(const Studio&)> inspect;
  // Draws the 3D view's pictures (--view-png); none in a program built without the view.
  ViewPictureRenderer viewPictures;
  // The veltrin-batch program a sweep's jobs run (its folder goes first on their PATH); empty:
  // this very program.
  std::string program;
};

// Runs veltrin-batch with its arguments (without the program name). Returns the exit status:
// 0 done, 1 the studio refused or failed an action (its message on err), 2 bad usage, 128 + the
// signal's number when a signal cancelled the run (nothing half-written is left).
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const BatchEnvironment& environment = {});

}  // namespace veltrin
