// veltrin-batch and the files around a run: the walk's own STL file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

// Sets an environment variable for the binaries a test starts, and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct BatchInputsAndFiles : ::testing::Test {
  test::ScratchDir dir;
  std::filesystem::path Home() const { return dir / "home"; }
  std::filesystem::path Grammars(const std::string& name) const { return Home() / "Grammars" / name; }
  std::vector<std::string> WithHome(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--home", Home().string()});
    return args;
  }
  test::BatchRun Run(std::vector<std::string> args) { return test::RunBatchInProcess(WithHome(std::move(args))); }
  test::BatchRun RunBinary(std::vector<std::string> args) { return test::RunBatchBinary(WithHome(std::move(args))); }
  // Line k (from 1) of a CR LF file.
  static std::string Line(const std::string& file, size_t k) {
    size_t at = 0;
    for (size_t i = 1; i < k; ++i) at = file.find("\r\n", at) + 2;
    return file.substr(at, file.find("\r\n", at) - at);
  }
};

// With --no-walk-stl the walk's STL file is neither written nor opened, so a home folder where
// nothing can be written does not stop a run whose files go elsewhere.
TEST_F(BatchInputsAndFiles, WithoutTheWalkStlAReadOnlyHomeDoesNotStopTheRun) {
  for (const char* sub : {"Grammars", "Objects", "MaxScripts"}) std::filesystem::create_directories(Home() / sub);
  // A folder in the STL file's place stops its write even for a user whom permissions do not.
  std::filesystem::create_directories(Home() / "PruebaSTL.STL");
  ASSERT_EQ(::chmod(Home().c_str(), 0555), 0);
  const auto out = dir / "elsewhere";
  std::filesystem::create_directories(out);
  const std::vector<std::string> args = {
      "--axiom", "aFa", "--canvas", (out / "x.png").string(), "--mesh", (out / "x.obj").string()};

  auto withStl = RunBinary(args);
  EXPECT_EQ(withStl.status, 1);
  EXPECT_NE(withStl.err.find("PruebaSTL.STL"), std::string::npos) << withStl.err;

  auto flagged = args;
  flagged.push_back("--no-walk-stl");
  auto run = RunBinary(flagged);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "x.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "x.obj"));
  EXPECT_EQ(run.out.find("PruebaSTL"), std::string::npos) << run.out;
  EXPECT_TRUE(test::LeftoverTempFiles(Home()).empty());
  ::chmod(Home().c_str(), 0755);

  // The studio's own run writes it as ever, and --save-stl-cubes still writes it on request.
  std::filesystem::remove(Home() / "PruebaSTL.STL");
  ASSERT_EQ(Run({"--axiom", "aFa", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(Home() / "PruebaSTL.STL"));
  std::filesystem::remove(Home() / "PruebaSTL.STL");
  ASSERT_EQ(Run({"--axiom", "aFa", "--no-walk-stl", "--quiet"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(Home() / "PruebaSTL.STL"));
  ASSERT_EQ(Run({"--axiom", "aFa", "--no-walk-stl", "--save-stl-cubes", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(Home() / "PruebaSTL.STL"));
}

}  // namespace
}  // namespace veltrin
