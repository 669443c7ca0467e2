// Every file the program writes, tried against a disk that fails at each step of the write in
// turn (open, every write, flush, sync, close, rename), with ENOSPC and EIO. After each failure
// the previous file is untouched, no temporary file is left, the strip names the file and the
// reason, and the action reports failure.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "support/test_support.h"

namespace veltrin {
namespace {

// Fails the step numbered failAt (from 0) among the steps of writes to one target; with
// failAt < 0 it only counts them.
class OneFault : public WriteFaultInjector {
 public:
  // Registers itself through SetWriteFaultInjector on construction and clears that in the
  // destructor. The test therefore opens each one in its own block, which bounds the writes it
  // sees.
  OneFault(std::filesystem::path target, int failAt, int error)
      : target_(std::move(target)), failAt_(failAt), error_(error) {
    SetWriteFaultInjector(this);
  }
  ~OneFault() override { SetWriteFaultInjector(nullptr); }
  // Copying is deleted because a copy's destructor would also call SetWriteFaultInjector(nullptr)
  // and unhook the original while it is still alive.
  OneFault(const OneFault&) = delete;
  OneFault& operator=(const OneFault&) = delete;

  // A step on any other path passes with 0. Steps on target_ are recorded in order, and the one
  // whose index equals failAt_ returns error_. Example: failAt_ 2 lets indexes 0 and 1 through and
  // fails the third step. With failAt_ -1 no index ever matches, so the injector only counts.
  int Before(WriteStep step, const std::filesystem::path& target) override {
    if (target != target_) return 0;
    steps_.push_back(step);
    return static_cast<int>(steps_.size()) - 1 == failAt_ ? error_ : 0;
  }
  // The recorded sequence; the counting pass reads it to learn how many steps one write of the
  // target takes.
  const std::vector<WriteStep>& Steps() const { return steps_; }

 private:
  std::filesystem::path target_;
  int failAt_;
  int error_;
  std::vector<WriteStep> steps_;
};

// One row per file the studio writes. It holds how to bring a fresh studio to where the action can
// write, the action itself, and the path that action writes.
struct Written {
  const char* what;
  std::function<void(Studio&)> prepare;  // before the action, once per fixture
  std::function<Status(Studio&)> action;
  std::function<std::filesystem::path(Studio&)> target;
};

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test; gtest
// still records the failure.
void Launch(Studio& s, const std::string& axiom) {
  s.grammar.TextAxioma = axiom;
  ASSERT_TRUE(s.launchSystem().ok());
}

std::vector<Written> EveryFile() {
  // Preparation shared by the rows that save the result of a walk: it launches an axiom and
  // presses once, so there is something to save.
  auto walked = [](Studio& s) {
    Launch(s, "aFa");
    ASSERT_TRUE(s.pressDeterministic().ok());
  };
  auto press = [](Studio& s) { return s.pressDeterministic(); };
  // Makes a target function for a file directly under the home root.
  auto inHome = [](const char* name) { return [name](Studio& s) { return s.home.Root() / name; }; };
  return {
      {"grammar file", [](Studio& s) { s.grammar.Text11 = "g.cad"; },
       [](Studio& s) {
         Status asked = s.saveGrammar();  // the file is there: replacing it is confirmed
         return asked.ok() ? s.answerReplaceGrammar(true) : asked;
       },
       [](Studio& s) { return s.home.Grammars() / "g.cad"; }},
      {"sub-system file",
       [](Studio& s) {
         s.grammar.Check3 = true;
         s.grammar.SubNameText = "s.sub";
         Launch(s, "aa");
       },
       [](Studio& s) {
         s.state.SaveSubSystem = true;  // the walk unticks it each time
         return s.pressDeterministic();
       },
       [](Studio& s) { return s.home.Grammars() / "s.sub"; }},
      {"string file", walked, [](Studio& s) { return s.saveLSystemString(); },
       [](Studio& s) { return s.home.Grammars() / "LSystem.lsy"; }},
      {"POV-Ray scene",
       [](Studio& s) {
         s.grammar.List1 = 6;  // blobs: the scene also has its side buffer
         s.grammar.List2 = 1;
         s.grammar.ExportNameText2 = "p";
         s.grammar.Check1 = true;
         s.clickCheck1();
         Launch(s, "ab");
       },
       press, [](Studio& s) { return s.home.Objects() / "p.pov"; }},
      {"MaxScript",
       [](Studio& s) {
         s.grammar.List1 = 12;
         s.grammar.ExportNameText = "m";
         s.grammar.Check2 = true;
         s.clickCheck2();
         Launch(s, "aa");
       },
       press, [](Studio& s) { return s.home.MaxScripts() / "m.ms"; }},
      {"walk STL", [](Studio& s) { Launch(s, "aa"); }, press, inHome("PruebaSTL.STL")},
      {"STL cubes", walked, [](Studio& s) { return s.saveStlCubes(); }, inHome("PruebaSTL.STL")},
      {"RhinoScript points", walked, [](Studio& s) { return s.saveRhinoPoints(); }, inHome("PruebaRhinoPoints.rvb")},
      {"RhinoScript lines", walked, [](Studio& s) { return s.saveRhinoLines(); }, inHome("PruebaRhinoLines.rvb")},
      {"node file", walked, [](Studio& s) { return s.saveNodes(); }, inHome("Prueba.buf")},
      {"canvas BMP", walked, [](Studio& s) { return s.saveCanvas(); }, inHome("Canvas.bmp")},
      {"canvas PNG", walked, [](Studio& s) { return s.exportCanvas(s.home.Root() / "canvas.png"); },
       inHome("canvas.png")},
      {"mesh STL", walked, [](Studio& s) { return s.exportMesh(s.home.Root() / "m.stl"); }, inHome("m.stl")},
      {"mesh glTF", walked, [](Studio& s) { return s.exportMesh(s.home.Root() / "m.glb"); }, inHome("m.glb")},
      {"mesh OBJ", walked, [](Studio& s) { return s.exportMesh(s.home.Root() / "m.obj"); }, inHome("m.obj")},
      {"mesh materials", walked, [](Studio& s) { return s.exportMesh(s.home.Root() / "m.obj"); }, inHome("m.mtl")},
      {"TGA image",
       [](Studio& s) {
         s.openSaveImage();
         s.saveImage.Text1 = (s.home.Root() / "out.tga").string();
       },
       [](Studio& s) { return s.saveOutputTga(); }, inHome("out.tga")},
      {"BMP image",
       [](Studio& s) {
         s.openSaveImage();
         s.saveImage.Text1 = (s.home.Root() / "out.bmp").string();
       },
       [](Studio& s) { return s.saveOutputBmp(); }, inHome("out.bmp")},
      {"PNG image",
       [](Studio& s) {
         s.openSaveImage();
         s.saveImage.Text1 = (s.home.Root() / "out.png").string();
       },
       [](Studio& s) { return s.saveOutputBmp(); }, inHome("out.png")},
  };
}

// For each file the test runs one clean action, then a counting pass to learn its step count, then
// one run per step and per error in which only that step fails. Example: a write of 6 steps gives
// 12 failing runs.
TEST(FailingDisk, EveryWriteFailsWholeAndKeepsThePreviousFile) {
  const std::string previous = "the previous file\r\n";
  for (const Written& w : EveryFile()) {
    test::StudioFixture f;
    Studio& s = f.studio;
    w.prepare(s);
    const std::filesystem::path target = w.target(s);
    // The unfaulted first run must succeed. It also leaves the target on disk, so every later run
    // replaces an existing file.
    ASSERT_TRUE(w.action(s).ok()) << w.what << ": " << s.messages.Text();

    std::vector<WriteStep> steps;
    {
      // failAt -1 never matches, so this pass only records the steps, and the action must still
      // succeed.
      OneFault counting(target, -1, 0);
      ASSERT_TRUE(w.action(s).ok()) << w.what;
      steps = counting.Steps();
    }
    // Open, at least one write, flush, sync, close, rename.
    ASSERT_GE(steps.size(), 6u) << w.what;

    // k indexes the sequence counted above, so this relies on the action taking the same steps on
    // every run. Otherwise step k would name a different step.
    for (size_t k = 0; k < steps.size(); ++k) {
      for (int error : {ENOSPC, EIO}) {
        const std::string at = std::string(w.what) + ", step " + std::to_string(k) + ", " + std::strerror(error);
        // Rewritten before each run so the byte comparison below proves this run kept the earlier
        // content.
        test::WriteFile(target, previous);
        Status done;
        {
          // Scoped so the injector is unhooked before the checks read the file.
          OneFault fault(target, static_cast<int>(k), error);
          done = w.action(s);
        }
        EXPECT_FALSE(done.ok()) << at;
        EXPECT_EQ(test::ReadFile(target), previous) << at;
        // Looks in the target's folder for any temporary file the failed write left behind.
        EXPECT_TRUE(test::LeftoverTempFiles(target.parent_path()).empty()) << at;
        const std::string said = s.messages.Text();
        // The strip must name the full target path and the system's text for the error, and
        // done.error() must carry that text too.
        EXPECT_NE(said.find(target.string()), std::string::npos) << at << "\n" << said;
        EXPECT_NE(said.find(std::strerror(error)), std::string::npos) << at << "\n" << said;
        EXPECT_NE(done.error().find(std::strerror(error)), std::string::npos) << at << ": " << done.error();
      }
    }
  }
}

}  // namespace
}  // namespace veltrin
