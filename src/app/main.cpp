// veltrin: the studio window.
//   veltrin [--home DIR]   the home folder, else $VELTRIN_HOME, else ~/Veltrin
//   veltrin [--home DIR] --screenshot FILE.png --grammar PATH [--iterations N] [--center X,Y]
//                          draws the grammar, saves a picture of the window and quits

#include <QApplication>
#include <QScreen>
#include <cstring>
#include <iostream>

#include "app/main_window.h"
#include "app/screenshot.h"

int main(int argc, char** argv) {
  using namespace veltrin;
  std::string chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) chosen = argv[++i];
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("veltrin");
  StudioOptions options;
  options.home = HomeFolder::Resolve(chosen);
  Studio studio(options);
  if (Status prepared = studio.home.Prepare(); !prepared.ok()) {
    std::cerr << "veltrin: " << prepared.error() << "\n";
    return 1;
  }
  ui::MainWindow window(studio);
  if (const auto shot = ui::ReadScreenshotRequest(argc, argv)) {
    window.resize(1600, 1100);
    window.show();
    return ui::TakeScreenshot(window, *shot);
  }
  // Where no window manager maximises the frame, it still fills the screen's free room.
  if (const QScreen* screen = QApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
