// The window tests run on Qt's offscreen platform unless a display is chosen. Its screen is
// made as large as a desktop's (1920 x 1200 at 96 dpi), so that every child window of the
// frame lies on it and QApplication::widgetAt finds what a click there would hit.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string(platform) == "offscreen") {
    const auto config = std::filesystem::path(VELTRIN_TEST_OUTPUT) / "offscreen-screen.json";
    std::filesystem::create_directories(config.parent_path());
    // Tests run side by side: each writes its own copy and renames it into place, so none reads
    // a file another is still writing.
    const auto own = config.string() + "." + std::to_string(getpid());
    {
      std::ofstream out(own);
      out << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
          << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    std::filesystem::rename(own, config);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("veltrin");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
