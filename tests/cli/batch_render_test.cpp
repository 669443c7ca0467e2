// veltrin-batch --render through the real povray: the picture shows the design where the
// framing puts it, and a refused or failed render leaves no file.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "image/png.h"
#include "studio/render_job.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

bool Reddish(Rgb c) {
  return c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Bluish(Rgb c) {
  return c.b > 2 * c.r && c.b > c.g;
}

Raster ReadPicture(const std::filesystem::path& path) {
  Result<Raster> picture = DecodePng(test::ReadFile(path));
  EXPECT_TRUE(picture.ok()) << picture.error();
  return picture.ok() ? *picture : Raster(1, 1);
}

class BatchRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindPovray().empty()) GTEST_SKIP() << kPovrayMissing;
  }
  test::ScratchDir dir;
  std::string home() const { return (dir / "home").string(); }
};

TEST_F(BatchRender, ASphereDesignHasTheSphereColourAtTheCentre) {
  const auto png = dir / "one.png";
  // One red sphere (MyTexture1 of the shipped library), framed whatever its place.
  const auto run = test::RunBatchBinary({"--home", home(), "--axiom", "a", "--object-a", "1", "--render", png.string(),
                                         "--render-size", "40x30", "--render-quality", "9"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Raster picture = ReadPicture(png);
  ASSERT_EQ(picture.width(), 40);
  ASSERT_EQ(picture.height(), 30);
  EXPECT_TRUE(Reddish(picture.at(20, 15)));
  EXPECT_FALSE(Reddish(picture.at(0, 0)));  // the background around it
  EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());
}

TEST_F(BatchRender, TheViewKeepsTheCanvasSides) {
  // a (red) then b (blue) along the turtle's +x: the canvas's Z view has red on the left; the
  // Y view shows x downwards, so red is above.
  struct Case {
    const char* axis;
    int x1, y1, x2, y2;  // where red, then blue, must show
  };
  for (const Case& c : {Case{"z", 12, 24, 52, 24}, Case{"y", 32, 10, 32, 38}}) {
    SCOPED_TRACE(c.axis);
    const auto png = dir / (std::string(c.axis) + ".png");
    const std::string axisButton = c.axis[0] == 'z' ? "Z" : "Y";
    const auto run = test::RunBatchBinary({"--home", home(), "--axiom", "ab", "--object-a", "1", "--object-b", "3",
                                           "--view", axisButton, "--render", png.string(), "--render-size", "64x48"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Raster picture = ReadPicture(png);
    EXPECT_TRUE(Reddish(picture.at(c.x1, c.y1)));
    EXPECT_TRUE(Bluish(picture.at(c.x2, c.y2)));
  }
}

TEST_F(BatchRender, POVRaysOwnErrorLinesAndNoFileOnFailure) {
  // A library beside the scene is used before the shipped one: a broken one fails the parse.
  std::filesystem::create_directories(dir / "home" / "Objects");
  test::WriteFile(dir / "home" / "Objects" / "Mylib2.Inc", "#declare MyTexture1 = texture { pigment {\n");
  const auto png = dir / "broken.png";
  const auto run = test::RunBatchBinary({"--home", home(), "--axiom", "a", "--object-a", "1", "--render", png.string(),
                                         "--render-size", "32x24", "--render-quality", "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("POV-Ray failed"), std::string::npos) << run.err;
  // The message as POV-Ray says it, its wrapped lines joined.
  EXPECT_NE(run.err.find("' line 3: Parse Error: No matching }"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());
}

// Processes whose command line mentions text.
int ProcessesWith(const std::string& text) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string cmdline = test::ReadFile(entry.path() / "cmdline");
    if (cmdline.find(text) != std::string::npos) ++count;
  }
  return count;
}

TEST_F(BatchRender, ASignalEndsPovrayAndLeavesNoFile) {
  const auto png = dir / "big.png";
  const auto run = test::RunBatchBinaryAndSignal({"--home", home(), "--axiom", "a", "--object-a", "1", "--render",
                                                  png.string(), "--render-size", "4000x3000", "--render-quality", "11"},
                                                 SIGTERM, 1500);
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_EQ(test::LeftoverTempFiles(dir.path()), std::vector<std::string>());
  EXPECT_EQ(ProcessesWith(".big.rendering-"), 0);  // povray went with it
}

TEST(BatchRenderRefusals, BadValuesAndAMissingPovray) {
  test::ScratchDir dir;
  const std::string png = (dir / "r.png").string();
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const std::vector<Case> cases = {
      {{"--render", png, "--render-size", "0x10"}, "--render-size"},
      {{"--render", png, "--render-size", "9000x10"}, "--render-size"},
      {{"--render", png, "--render-size", "64"}, "--render-size"},
      {{"--render", png, "--render-quality", "12"}, "--render-quality"},
      {{"--render", png, "--render-quality", "-1"}, "--render-quality"},
      {{"--render", png, "--render-quality", "high"}, "--render-quality"},
      {{"--render", (dir / "r.jpg").string()}, "--render"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--home", (dir / "home").string(), "--axiom", "a"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = test::RunBatchInProcess(args);
    EXPECT_EQ(run.status, 2) << c.args.back();  // a bad flag value
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  // No povray on the PATH: the refusal says how to install it.
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", dir.path().c_str(), 1);
  const auto run = test::RunBatchInProcess({"--home", (dir / "home").string(), "--axiom", "a", "--render", png});
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("POV-Ray is not installed: sudo apt-get install povray"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());
}

TEST(PovOutput, ProgressAndErrorLines) {
  EXPECT_EQ(PovProgress("Rendered 1024 of 76800 pixels (1%)\rRendered 2048 of 76800 pixels (2%)\r"), 2);
  EXPECT_FALSE(PovProgress("==== [Parsing...] ====").has_value());
  const std::string err =
      "povray: cannot open the user configuration file\n"
      "File 'bad.pov' line 1: Possible Parse Error: Cannot find file 'nope.inc', even\n"
      " after trying to append file type extension.\n"
      "File 'bad.pov' line 1: Parse\n"
      " Error: Cannot open include file nope.inc.\n"
      "Fatal error in parser: Cannot parse input.\n";
  const std::vector<std::string> expected = {"File 'bad.pov' line 1: Parse Error: Cannot open include file nope.inc.",
                                             "Fatal error in parser: Cannot parse input."};
  EXPECT_EQ(PovErrorLines(err), expected);
}

}  // namespace
}  // namespace veltrin
