#pragma once
// A picture of the studio after drawing a grammar, taken by the program itself:
//   veltrin --screenshot FILE.png --grammar PATH [--iterations N] [--center X,Y]
// It loads the grammar, launches it, sets the bars, presses "DOL parameteric LSystem", saves
// what the window shows and quits (scripts/screenshot.sh makes the README's picture with it).

#include <QString>
#include <optional>
#include <string>

#include "app/main_window.h"

namespace veltrin::ui {

struct ScreenshotRequest {
  QString file;
  std::string grammar;
  int iterations = 0;
  std::string centreX, centreY;
};

// Reads the request's flags from argv; nothing when --screenshot is not among them.
std::optional<ScreenshotRequest> ReadScreenshotRequest(int argc, char** argv);

// Draws as asked and saves the window's picture; the exit status (1 when a step failed, with
// the reason on stderr).
int TakeScreenshot(MainWindow& window, const ScreenshotRequest& request);

}  // namespace veltrin::ui
