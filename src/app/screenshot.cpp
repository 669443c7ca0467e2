/*
 * Reads the screenshot flags from the command line, then drives the main window through loading
 * and launching a grammar, setting the bars and pressing the deterministic draw, each as one Act,
 * and saves a grab of the window. A request exists only when --screenshot was given; the first
 * failing step stops all later ones.
 */
#include "app/screenshot.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace veltrin::ui {

std::optional<ScreenshotRequest> ReadScreenshotRequest(int argc, char** argv) {
  ScreenshotRequest r;
  bool asked = false;
  // Flags come in pairs, so a last word with no value is ignored; an unknown word skips only
  // itself through continue, while a known flag skips its value by the ++i below.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* flag = argv[i];
    const std::string value = argv[i + 1];
    if (std::strcmp(flag, "--screenshot") == 0) {
      r.file = QString::fromLocal8Bit(value.c_str());
      asked = true;
    } else if (std::strcmp(flag, "--grammar") == 0) {
      r.grammar = value;
    } else if (std::strcmp(flag, "--iterations") == 0) {
      // atoi turns non-numeric text into 0.
      r.iterations = std::atoi(value.c_str());
    } else if (std::strcmp(flag, "--center") == 0) {
      // "1.5,-2" gives centreX "1.5" and centreY "-2"; without a comma both stay empty and the
      // display's centre is left as it is.
      const size_t comma = value.find(',');
      if (comma != std::string::npos) {
        r.centreX = value.substr(0, comma);
        r.centreY = value.substr(comma + 1);
      }
    } else {
      continue;
    }
    ++i;
  }
  if (!asked) return std::nullopt;
  return r;
}

int TakeScreenshot(MainWindow& window, const ScreenshotRequest& request) {
  Status done;
  auto step = [&](const std::function<Status(Studio&)>& action) {
    // done keeps the first error, which is the one printed.
    if (!done.ok()) return;
    window.Act([&](Studio& s) { done = action(s); });
  };
  if (!request.grammar.empty()) {
    step([&](Studio& s) { return s.loadGrammarFrom(request.grammar); });
    step([](Studio& s) { return s.launchSystem(); });
  }
  step([&](Studio& s) {
    s.setIterationsBar(request.iterations);
    if (!request.centreX.empty()) {
      s.display.TextCx = request.centreX;
      s.display.TextcY = request.centreY;
    }
    return Status{};
  });
  step([](Studio& s) { return s.pressDeterministic(); });
  if (!done.ok()) {
    std::cerr << "veltrin: " << done.error() << "\n";
    return 1;
  }
  // Handles pending events so the refreshed windows are painted before grab takes the picture.
  QApplication::processEvents();
  if (!window.grab().save(request.file)) {
    std::cerr << "veltrin: cannot write " << request.file.toStdString() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace veltrin::ui
