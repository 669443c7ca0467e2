#pragma once
// The studio window shown on the offscreen platform, with the lookups the widget tests share.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/main_window.h"
#include "support/test_support.h"

namespace veltrin::ui {

struct ShownWindow : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  MainWindow window{s};

  void SetUp() override {
    // The recent projects go to the test's own settings; unsaved changes are let go unasked.
    window.KeepSettingsIn(QString::fromStdString((f.dir / "settings.ini").string()));
    window.AnswerSaveChangesWith([] { return QMessageBox::Discard; });
    window.resize(1600, 1100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // A control of one of the child windows, by its control name.
  template <class W>
  W* Find(const char* windowName, const char* name) {
    W* w = window.Child(windowName)->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << windowName << " " << name;
    return w;
  }
  void Click(const char* windowName, const char* name) {
    QTest::mouseClick(Find<QPushButton>(windowName, name), Qt::LeftButton);
  }
  // Saves what the window shows into the build folder, for a look at it.
  void Screenshot(const char* name) {
    const auto dir = std::filesystem::path(VELTRIN_TEST_OUTPUT) / "ui";
    std::filesystem::create_directories(dir);
    window.grab().save(QString::fromStdString((dir / name).string()));
  }
};

}  // namespace veltrin::ui
