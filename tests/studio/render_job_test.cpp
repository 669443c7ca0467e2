// The render job the studio hands to a front: refused without a scene or with bad values,
// otherwise a wrapper scene with the framed camera after the walk's scene, and povray's line.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct RenderJobTest : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  void DrawSphereScene() {
    s.grammar.List1 = 1;
    s.grammar.TextAxioma = "a";
    s.grammar.ExportNameText2 = "scene";
    s.grammar.Check1 = true;
    s.clickCheck1();
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok()) << s.messages.Text();
  }
  bool Has(const std::vector<std::string>& args, const std::string& arg) {
    return std::find(args.begin(), args.end(), arg) != args.end();
  }
};

TEST_F(RenderJobTest, RefusedWithoutASceneOrWithBadValues) {
  Result<RenderJob> job = s.prepareRender({});
  ASSERT_FALSE(job.ok());
  EXPECT_NE(s.messages.Text().find("Save POVRay .POV"), std::string::npos);
  // A walk without the scene tick writes none either.
  s.grammar.TextAxioma = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_FALSE(s.prepareRender({}).ok());

  DrawSphereScene();
  for (const RenderRequest& bad :
       {RenderRequest{0, 10, 9}, RenderRequest{10, 8193, 9}, RenderRequest{10, 10, -1}, RenderRequest{10, 10, 12}}) {
    job = s.prepareRender(bad);
    EXPECT_FALSE(job.ok());
    EXPECT_NE(job.error().find("render's"), std::string::npos) << job.error();
  }
}

TEST_F(RenderJobTest, TheWrapperPutsTheFramedCameraAfterTheWalksScene) {
  if (FindPovray().empty()) GTEST_SKIP() << kPovrayMissing;
  DrawSphereScene();
  s.pressViewAxis('Y');
  s.pressParallel();
  Result<RenderJob> job = s.prepareRender({64, 48, 5});
  ASSERT_TRUE(job.ok()) << job.error();
  const std::string text = test::ReadFile(job->wrapper);
  const size_t include = text.find("#include \"scene.pov\"");
  ASSERT_NE(include, std::string::npos) << text;
  // POV-Ray keeps the last camera: the framed one must follow the library's.
  EXPECT_LT(include, text.find("camera {"));
  EXPECT_NE(text.find("orthographic"), std::string::npos);
  EXPECT_NE(text.find("direction <0,-1,0>"), std::string::npos) << text;  // along the canvas's Y view
  const std::vector<std::string>& a = job->arguments;
  EXPECT_EQ(std::filesystem::path(a.front()).filename(), "povray");
  for (const std::string& arg :
       std::vector<std::string>{"+W64", "+H48", "+Q5", "+MV3.7", "-D", "+FN", "+I" + job->wrapper.string(),
                                "+O" + job->output.string(), "+L" + s.home.Objects().string()}) {
    EXPECT_TRUE(Has(a, arg)) << arg;
  }
  EXPECT_EQ(job->output.parent_path(), job->folder);
  RemoveRenderFolder(*job);
  EXPECT_FALSE(std::filesystem::exists(job->folder));
}

}  // namespace
}  // namespace veltrin
