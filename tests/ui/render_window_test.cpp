// File > "Render with POV-Ray...": povray runs in the background behind a progress dialog, the
// picture comes up in the "Render" window, a cancel ends the process and leaves nothing behind.

#include <QProgressDialog>
#include <QSettings>
#include <csignal>
#include <cstdlib>

#include "image/png.h"
#include "shown_window.h"

namespace veltrin::ui {
namespace {

bool Reddish(QRgb c) {
  return qRed(c) > 2 * qGreen(c) && qRed(c) > 2 * qBlue(c);
}

struct RenderItem : ShownWindow {
  void SetUp() override {
    ShownWindow::SetUp();
    if (FindPovray().empty()) GTEST_SKIP() << kPovrayMissing;
  }
  // One red sphere, its scene written by the walk.
  void DrawRedSphere() {
    window.Act([](Studio& st) {
      st.grammar.List1 = 1;
      st.grammar.TextAxioma = "a";
      st.grammar.ExportNameText2 = "scene";
      st.grammar.Check1 = true;
      st.clickCheck1();
      EXPECT_TRUE(st.launchSystem().ok());
      EXPECT_TRUE(st.pressDeterministic().ok()) << st.messages.Text();
    });
    ASSERT_FALSE(s.lastScene().empty());
  }
  void Render(RenderRequest request) {
    window.AnswerRenderWith([request] { return request; });
    window.MenuItem("MRender")->trigger();
  }
};

TEST_F(RenderItem, RendersInTheBackgroundShowsThePictureAndSavesIt) {
  DrawRedSphere();
  Render({48, 36, 9});
  ASSERT_NE(window.Rendering(), nullptr);  // the item returned while povray runs
  ASSERT_NE(window.RenderProgress(), nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(window.Render() && window.Render()->isVisible(), 30000);
  EXPECT_EQ(window.Rendering(), nullptr);
  const QImage& picture = window.Render()->Picture();
  ASSERT_EQ(picture.size(), QSize(48, 36));
  EXPECT_TRUE(Reddish(picture.pixel(24, 18)));
  EXPECT_NE(s.messages.Text().find("Rendered."), std::string::npos) << s.messages.Text();
  // The size and quality are remembered for the next time.
  QSettings settings(QString::fromStdString((f.dir / "settings.ini").string()), QSettings::IniFormat);
  EXPECT_EQ(settings.value("render/width").toInt(), 48);
  EXPECT_EQ(settings.value("render/quality").toInt(), 9);

  const auto shots = std::filesystem::path(VELTRIN_TEST_OUTPUT) / "ui";
  std::filesystem::create_directories(shots);
  window.Render()->grab().save(QString::fromStdString((shots / "render_window.png").string()));

  const auto saved = f.dir / "picture.png";
  window.Render()->AnswerPathsWith([&] { return QString::fromStdString(saved.string()); });
  QTest::mouseClick(window.Render()->findChild<QPushButton*>("SaveRenderPng"), Qt::LeftButton);
  const Result<Raster> read = DecodePng(test::ReadFile(saved));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->width(), 48);
  EXPECT_TRUE(test::LeftoverTempFiles(f.dir.path()).empty());
}

TEST_F(RenderItem, CancelEndsPovrayAndLeavesNoFile) {
  DrawRedSphere();
  Render({4000, 3000, 11});  // long enough to be cancelled on its way
  ASSERT_NE(window.Rendering(), nullptr);
  const RenderJob job = window.Rendering()->Job();
  QTRY_VERIFY_WITH_TIMEOUT(window.Rendering()->Process().state() == QProcess::Running, 10000);
  const qint64 pid = window.Rendering()->Process().processId();
  ASSERT_GT(pid, 0);
  QTest::mouseClick(window.RenderProgress()->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_EQ(window.Rendering(), nullptr);
  // The process is gone and reaped (no zombie, no orphan), and its folder with it.
  EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
  EXPECT_FALSE(std::filesystem::exists(job.output));
  EXPECT_FALSE(std::filesystem::exists(job.folder));
  EXPECT_TRUE(!window.Render() || !window.Render()->isVisible());
  EXPECT_NE(s.messages.Text().find("cancelled"), std::string::npos) << s.messages.Text();
}

TEST_F(RenderItem, AFailedRenderShowsPOVRaysErrorLinesInTheStrip) {
  // A library beside the scene wins over the shipped one; this one is broken.
  test::WriteFile(s.home.Objects() / "Mylib2.Inc", "#declare MyTexture1 = texture { pigment {\n");
  DrawRedSphere();
  Render({32, 24, 0});
  QTRY_VERIFY_WITH_TIMEOUT(window.Rendering() == nullptr, 30000);
  EXPECT_NE(s.messages.Text().find("POV-Ray failed"), std::string::npos) << s.messages.Text();
  EXPECT_NE(s.messages.Text().find("Parse Error: No matching }"), std::string::npos) << s.messages.Text();
  EXPECT_TRUE(!window.Render() || !window.Render()->isVisible());
}

TEST_F(ShownWindow, RenderWithoutASceneSaysWhatToDo) {
  bool asked = false;
  window.AnswerRenderWith([&] {
    asked = true;
    return std::optional<RenderRequest>();
  });
  window.MenuItem("MRender")->trigger();
  EXPECT_FALSE(asked);
  EXPECT_EQ(window.Rendering(), nullptr);
  EXPECT_NE(s.messages.Text().find("Save POVRay .POV"), std::string::npos) << s.messages.Text();
}

TEST(RenderItemWithoutPovray, SaysHowToInstallIt) {
  test::StudioFixture f;
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", f.dir.path().c_str(), 1);
  {
    MainWindow window(f.studio);
    window.KeepSettingsIn(QString::fromStdString((f.dir / "settings.ini").string()));
    EXPECT_TRUE(window.MenuItem("MRender")->text().contains("sudo apt-get install povray"));
  }
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace veltrin::ui
