// Every flag of veltrin-batch, one row each: what the flag does to the studio (or to the run's
// output, for the flags that only print), with the neighbours it must leave alone, so a flag
// that sets the wrong box fails here. A flag without a row fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "cli/batch.h"
#include "cli/batch_plan.h"
#include "image/png.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;

// One row of the table below: the arguments given to RunBatch, an optional check of the Studio
// handed to the inspect hook, and an optional check of the captured stdout and stderr made after
// RunBatch returns.
struct FlagRow {
  std::string flag;                // the flag under test
  std::vector<std::string> args;   // the flags of the run (--home is added)
  std::function<void(const Studio&)> studio = {};                          // the studio after the run
  std::function<void(const std::string&, const std::string&)> output = {};  // stdout and stderr
  // False only for the sweep rows, whose args are passed exactly as written with no --home in
  // front.
  bool home = true;  // --home is added (a sweep takes none: each variant has its own)
};

// rfind starting at position 0 can only match at index 0, so this is true exactly when text begins
// with start; an empty start is always true.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// Runs every row in turn through RunBatch in this process, then fails for each flag listed by
// BatchFlags() that has no row, so adding a flag without adding a row here fails the test.
TEST(BatchFlags, EveryFlagDoesWhatItSaysAndNothingBeside) {
  test::ScratchDir dir;
  // The same folder is held as a string for the argument lists and, below, as a path for comparing
  // against the Studio's paths.
  const std::string home = (dir / "home").string();
  const std::filesystem::path root = home;
  // Example grammar files are read from the source tree, so the rows that load them do not depend
  // on the emptied home folder.
  const std::string grammars = std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/";
  const std::string image = test::VeltrinData("tiny_bottom_up.tga").string();
  auto file = [&](const std::string& name) { return (dir / name).string(); };
  auto exists = [](const std::filesystem::path& p) { return std::filesystem::exists(p); };
  ViewPictureRequest asked;
  using S = const Studio&;
  // The values the three symbol lists keep by default, which a row expects to find in every list
  // it did not set.
  const std::array<std::string, 6> symbols = {"a", "b", "p", "g", "f", "F"};
  // The values a row types into one list; a row checks that only its own list holds them.
  const std::array<std::string, 6> typed = {"x", "y", "z", "u", "v", "w"};
  // Both files are written to the scratch folder rather than the home folder, so they survive the
  // home folder being removed before each row.
  const std::string sweepPlan = file("two.plan"), sshLogins = file("logins");
  // A plan that varies --size over two values, so every sweep row expects exactly 2 variants.
  test::WriteFile(sweepPlan, "set --axiom aFa\nvary --size 40 60\n");
  test::WriteFile(sshLogins, ":\n");

  // Order matters for two pairs: --project opens the p.vlt written by the --save-project row, and
  // --resume reads the s3 folder the --run row filled.
  const std::vector<FlagRow> rows = {
      // Grammar files.
      {"--grammar", {"--grammar", grammars + "tree.cad"},
       [](S s) { EXPECT_EQ(s.state.Axiom, "Ya"); }},
      {"--save-grammar", {"--axiom", "aFa", "--save-grammar", "saved"},
       [&](S s) {
         // The name is given without an extension and is stored with ".cad" added; the file is
         // written under the home folder's Grammars.
         EXPECT_EQ(s.grammar.Text11, "saved.cad");
         EXPECT_NE(ReadFile(root / "Grammars" / "saved.cad").find("aFa"), std::string::npos);
       }},
      {"--save-sub", {"--axiom", "aFa", "--save-sub", "part.sub"},
       [&](S s) {
         EXPECT_EQ(s.grammar.SubNameText, "part.sub");
         EXPECT_NE(ReadFile(root / "Grammars" / "part.sub").find("aFa"), std::string::npos);
       }},
      {"--load-sub", {"--load-sub", "A:" + grammars + "flower.sub"},
       [](S s) {
         // Only slot A receives the subsystem and has its command enabled; slot B stays empty and
         // disabled.
         EXPECT_FALSE(s.state.Slot(SlotId::A).SubSystemString.empty());
         EXPECT_TRUE(s.state.Slot(SlotId::B).SubSystemString.empty());
         EXPECT_TRUE(s.controls.CommandAEnabled);
         EXPECT_FALSE(s.controls.CommandBEnabled);
       }},
      {"--sub-size", {"--load-sub", "B:" + grammars + "flower.sub", "--sub-size", "B:20", "--angle", "40"},
       [](S s) {
         // The size reaches slot B only; the main size stays 50, and the --angle given after
         // --sub-size still reaches the angle bar.
         EXPECT_EQ(s.state.Slot(SlotId::B).SubSize, 20);
         EXPECT_NE(s.state.Slot(SlotId::A).SubSize, 20);
         EXPECT_EQ(s.state.BaseSize, 50);
         EXPECT_EQ(s.state.SizeTarget, 0);  // the size bar sets the main system again
         EXPECT_EQ(s.controls.HSAngle.Value, 40);
       }},
      // Grammar window boxes.
      {"--axiom", {"--axiom", "aF"}, [](S s) { EXPECT_EQ(s.state.Axiom, "aF"); }},
      {"--rule-a", {"--rule-a", "3=xy"},
       [](S s) {
         // "3=xy" replaces step 3 of the seven standard steps, while the other six keep the
         // default "a"; rule B's step 3 keeps its "b".
         EXPECT_EQ(s.state.RulesA.StandardRule, (StepTexts{"a", "a", "a", "xy", "a", "a", "a"}));
         EXPECT_EQ(s.state.RulesB.StandardRule[3], "b");
       }},
      {"--rule-b", {"--rule-b", "6=xy"},
       [](S s) {
         EXPECT_EQ(s.state.RulesB.StandardRule, (StepTexts{"b", "b", "b", "b", "b", "b", "xy"}));
         EXPECT_EQ(s.state.RulesA.StandardRule[6], "a");
       }},
      {"--macro", {"--macro", "XFF"}, [](S s) { EXPECT_EQ(s.state.MacroText, "XFF"); }},
      {"--r-length", {"--r-length", "7"},
       [](S s) {
         // Setting one length leaves the other at "4".
         EXPECT_EQ(s.grammar.TextNumR, "7");
         EXPECT_EQ(s.grammar.TextNumS, "4");
       }},
      {"--s-length", {"--s-length", "7"},
       [](S s) {
         EXPECT_EQ(s.grammar.TextNumS, "7");
         EXPECT_EQ(s.grammar.TextNumR, "4");
       }},
      {"--r-symbols", {"--r-symbols", "x,y,z,u,v,w"},
       [&](S s) {
         // Only the R list takes the typed values; S and W keep the defaults.
         EXPECT_EQ(s.grammar.TextR, typed);
         EXPECT_EQ(s.grammar.TextS, symbols);
         EXPECT_EQ(s.grammar.TextW, symbols);
       }},
      {"--s-symbols", {"--s-symbols", "x,y,z,u,v,w"},
       [&](S s) {
         EXPECT_EQ(s.grammar.TextS, typed);
         EXPECT_EQ(s.grammar.TextR, symbols);
         EXPECT_EQ(s.grammar.TextW, symbols);
       }},
      {"--w-symbols", {"--w-symbols", "x,y,z,u,v,w"},
       [&](S s) {
         EXPECT_EQ(s.grammar.TextW, typed);
         EXPECT_EQ(s.grammar.TextR, symbols);
         EXPECT_EQ(s.grammar.TextS, symbols);
       }},
      {"--random-length-r", {"--random-length-r"},
       [](S s) {
         // Allowing a random length for R enables the W text box; the S flag stays off.
         EXPECT_TRUE(s.state.AllowRandomLengthR);
         EXPECT_FALSE(s.state.AllowRandomLengthS);
         EXPECT_TRUE(s.grammar.TextWEnabled);
       }},
      {"--random-length-s", {"--random-length-s"},
       [](S s) {
         // As for R: the W text box is enabled, and the R flag stays off.
         EXPECT_TRUE(s.state.AllowRandomLengthS);
         EXPECT_FALSE(s.state.AllowRandomLengthR);
         EXPECT_TRUE(s.grammar.TextWEnabled);
       }},
      {"--w-rule", {"--w-rule", "b:3", "--rule-b", "2=bF", "--axiom", "w", "--iterations", "1"},
       [](S s) {
         // With one pass the axiom "w" expands to "bF", which is --rule-b's step 2 text, so the w
         // symbol was rewritten through rule b.
         EXPECT_TRUE(s.grammar.optionwb);
         EXPECT_FALSE(s.grammar.optionwa);
         EXPECT_EQ(s.grammar.wnumber, "3");
         EXPECT_EQ(s.LastExpandedString(), "bF");
       }},
      {"--object-a", {"--object-a", "11"},
       [](S s) {
         // Object kind 11 also writes its label into the A object box; B keeps kind 1.
         EXPECT_EQ(s.state.RulesA.ObjectKind, 11);
         EXPECT_EQ(s.grammar.TextPa, "Cube1 red");
         EXPECT_EQ(s.state.RulesB.ObjectKind, 1);
       }},
      {"--object-b", {"--object-b", "3"},
       [](S s) {
         EXPECT_EQ(s.state.RulesB.ObjectKind, 3);
         EXPECT_EQ(s.grammar.Text5, "Sphere3 blue");
         EXPECT_EQ(s.state.RulesA.ObjectKind, 1);
       }},
      {"--pov", {"--pov", "scene"},
       [&](S s) {
         // Only the POV export is ticked, and the walk writes scene.pov under Objects.
         EXPECT_TRUE(s.state.ExportPov);
         EXPECT_FALSE(s.state.ExportMaxScript);
         EXPECT_TRUE(exists(s.home.Objects() / "scene.pov"));
       }},
      {"--maxscript", {"--maxscript", "scene"},
       [&](S s) {
         // Only the MaxScript export is ticked, and scene.ms is written under MaxScripts.
         EXPECT_TRUE(s.state.ExportMaxScript);
         EXPECT_FALSE(s.state.ExportPov);
         EXPECT_TRUE(exists(s.home.MaxScripts() / "scene.ms"));
       }},
      // Rule tables.
      {"--stochastic-a", {"--stochastic-a", "2=ab"},
       [](S s) {
         // Entry 2 of A's stochastic table takes the text; the same entry in B's table does not.
         EXPECT_EQ(s.state.RulesA.StochasticRule[2], "ab");
         EXPECT_NE(s.state.RulesB.StochasticRule[2], "ab");
       }},
      {"--stochastic-b", {"--stochastic-b", "2=ab"},
       [](S s) {
         EXPECT_EQ(s.state.RulesB.StochasticRule[2], "ab");
         EXPECT_NE(s.state.RulesA.StochasticRule[2], "ab");
       }},
      {"--context-a", {"--context-a", "1:2=x,y,z"},
       [](S s) {
         // "1:2" lands at ContextRules[1][1]: the first number is used as given and the second
         // counts from 1, so [1][0] is left alone; "x,y,z" fills the left token, right token and
         // production in that order.
         const ContextRule& r = s.state.RulesA.ContextRules[1][1];
         EXPECT_EQ(r.LeftToken + r.RightToken + r.Production, "xyz");
         EXPECT_NE(s.state.RulesB.ContextRules[1][1].Production, "z");
         EXPECT_NE(s.state.RulesA.ContextRules[1][0].Production, "z");
       }},
      {"--context-b", {"--context-b", "1:2=x,y,z"},
       [](S s) {
         // Same placement as for A, and A's matching entry is left unchanged.
         const ContextRule& r = s.state.RulesB.ContextRules[1][1];
         EXPECT_EQ(r.LeftToken + r.RightToken + r.Production, "xyz");
         EXPECT_NE(s.state.RulesA.ContextRules[1][1].Production, "z");
       }},
      {"--context-on-a", {"--context-on-a", "4"},
       [](S s) {
         // "4" turns on flag index 4 of the seven; B's flags all stay false.
         EXPECT_EQ(s.state.RulesA.ContextEnabled, (std::array<bool, 7>{false, false, false, false, true, false, false}));
         EXPECT_EQ(s.state.RulesB.ContextEnabled, (std::array<bool, 7>{}));
       }},
      {"--context-on-b", {"--context-on-b", "4"},
       [](S s) {
         EXPECT_EQ(s.state.RulesB.ContextEnabled, (std::array<bool, 7>{false, false, false, false, true, false, false}));
         EXPECT_EQ(s.state.RulesA.ContextEnabled, (std::array<bool, 7>{}));
       }},
      // Options window.
      {"--empty-context", {"--empty-context", "E"},
       [](S s) {
         // The shared empty-context text is set while the per-system A and B texts stay empty.
         EXPECT_EQ(s.state.EmptyContextText, "E");
         EXPECT_EQ(s.state.EmptyContextTextA, "");
         EXPECT_EQ(s.state.EmptyContextTextB, "");
       }},
      {"--empty-context-a", {"--empty-context-a", "E"},
       [](S s) {
         // Only A's empty-context text is set.
         EXPECT_EQ(s.state.EmptyContextTextA, "E");
         EXPECT_EQ(s.state.EmptyContextText, "");
         EXPECT_EQ(s.state.EmptyContextTextB, "");
       }},
      {"--empty-context-b", {"--empty-context-b", "E"},
       [](S s) {
         // Only B's empty-context text is set.
         EXPECT_EQ(s.state.EmptyContextTextB, "E");
         EXPECT_EQ(s.state.EmptyContextText, "");
         EXPECT_EQ(s.state.EmptyContextTextA, "");
       }},
      {"--iterations", {"--iterations", "3"},
       [](S s) {
         // Three iterations set the bar to 3, and the last pass index counts from 0, giving 2.
         EXPECT_EQ(s.controls.HSCiclos.Value, 3);
         EXPECT_EQ(s.state.LastPassIndex, 2);
       }},
      {"--fixed-angle", {"--fixed-angle", "45"},
       [](S s) {
         // The random angle keeps its default of 5.
         EXPECT_EQ(s.state.FixedAngle, 45);
         EXPECT_EQ(s.state.RandomAngle, 5);
       }},
      {"--random-angle", {"--random-angle", "12"},
       [](S s) {
         // The fixed angle keeps its default of 90.
         EXPECT_EQ(s.state.RandomAngle, 12);
         EXPECT_EQ(s.state.FixedAngle, 90);
       }},
      {"--space", {"--space", "7"}, [](S s) { EXPECT_EQ(s.state.SpaceValue, 7); }},
      {"--auto-size", {"--auto-size", "+"},
       [](S s) {
         // "+" becomes direction 1; auto angle stays off.
         EXPECT_TRUE(s.state.AutoSize);
         EXPECT_EQ(s.state.AutoSizeDirection, 1);
         EXPECT_FALSE(s.state.AutoAngle);
       }},
      {"--auto-angle", {"--auto-angle", "-"},
       [](S s) {
         // "-" becomes direction -1; auto size stays off.
         EXPECT_TRUE(s.state.AutoAngle);
         EXPECT_EQ(s.state.AutoAngleDirection, -1);
         EXPECT_FALSE(s.state.AutoSize);
       }},
      {"--star-a", {"--star-a", "X"},
       [](S s) { EXPECT_EQ(s.state.ParamRuleA + "|" + s.state.ParamRuleB + "|" + s.state.ParamRulePG, "X||"); }},
      {"--star-b", {"--star-b", "X"},
       [](S s) { EXPECT_EQ(s.state.ParamRuleA + "|" + s.state.ParamRuleB + "|" + s.state.ParamRuleSubB, "|X|"); }},
      {"--star-pg", {"--star-pg", "X"},
       [](S s) { EXPECT_EQ(s.state.ParamRulePG + "|" + s.state.ParamRuleA + "|" + s.state.ParamRuleSubA, "X||"); }},
      {"--star-sub-a", {"--star-sub-a", "X"},
       [](S s) { EXPECT_EQ(s.state.ParamRuleSubA + "|" + s.state.ParamRuleSubB + "|" + s.state.ParamRuleA, "X||"); }},
      {"--star-sub-b", {"--star-sub-b", "X"},
       [](S s) { EXPECT_EQ(s.state.ParamRuleSubB + "|" + s.state.ParamRuleSubA + "|" + s.state.ParamRuleB, "X||"); }},
      {"--object-p", {"--object-p", "21"},
       [](S s) {
         // Object G keeps its default of 0.
         EXPECT_EQ(s.state.ObjectKindP, 21);
         EXPECT_EQ(s.state.ObjectKindG, 0);
       }},
      {"--object-g", {"--object-g", "16"},
       [](S s) {
         // Object P keeps its default of 4.
         EXPECT_EQ(s.state.ObjectKindG, 16);
         EXPECT_EQ(s.state.ObjectKindP, 4);
       }},
      {"--image", {"--image", image},
       [](S s) {
         // A loaded image enables the Z check box, but the bitmap Z buffer stays off until
         // --zbuffer is given.
         EXPECT_GT(s.inputImage.width(), 0);
         EXPECT_TRUE(s.options.ZCheckEnabled);
         EXPECT_FALSE(s.state.BitmapZBuffer);
       }},
      {"--zbuffer", {"--image", image, "--zbuffer"},
       [](S s) {
         // Affect-size stays off unless --affect-size is given.
         EXPECT_TRUE(s.state.BitmapZBuffer);
         EXPECT_TRUE(s.state.AffectZBuffer);  // ticked as the window opens
         EXPECT_FALSE(s.state.AffectSize);
       }},
      {"--affect-size", {"--image", image, "--zbuffer", "--affect-size"},
       [](S s) {
         EXPECT_TRUE(s.state.AffectSize);
         EXPECT_TRUE(s.state.AffectZBuffer);
       }},
      {"--affect-zbuffer", {"--image", image, "--zbuffer", "--no-affect-zbuffer", "--affect-zbuffer"},
       [](S s) {
         // --no-affect-zbuffer comes first, so this shows the later --affect-zbuffer wins.
         EXPECT_TRUE(s.state.AffectZBuffer);
         EXPECT_FALSE(s.state.AffectSize);
       }},
      {"--no-affect-zbuffer", {"--image", image, "--zbuffer", "--no-affect-zbuffer"},
       [](S s) {
         // Clearing affect-zbuffer leaves the bitmap Z buffer on and also clears the options
         // window's box.
         EXPECT_TRUE(s.state.BitmapZBuffer);
         EXPECT_FALSE(s.state.AffectZBuffer);
         EXPECT_FALSE(s.options.CheckAZB);
       }},
      // Controls and Display palettes.
      {"--size", {"--size", "20"},
       [](S s) {
         // The size bar and the base size both take 20.
         EXPECT_EQ(s.controls.HSSize.Value, 20);
         EXPECT_EQ(s.state.BaseSize, 20);
       }},
      {"--angle", {"--angle", "45"},
       [](S s) {
         // The size bar keeps its default of 50.
         EXPECT_EQ(s.state.Angle, 45);
         EXPECT_EQ(s.controls.HSSize.Value, 50);
       }},
      {"--decay-bar", {"--decay-bar", "30"},
       [](S s) {
         // The bar and the state hold different numbers: a bar value of 30 gives a state Decay of
         // 10.
         EXPECT_EQ(s.state.Decay, 10);
         EXPECT_EQ(s.controls.HSDecay.Value, 30);
       }},
      {"--viewpoint", {"--viewpoint", "700"}, [](S s) { EXPECT_EQ(s.view.ViewPoint, 700); }},
      {"--view", {"--view", "X"}, [](S s) { EXPECT_EQ(s.view.ViewAxis, 'X'); }},
      {"--parallel", {"--parallel"}, [](S s) { EXPECT_EQ(s.state.ProjectionMode, 1); }},
      {"--redraw-on", {"--redraw-on"}, [](S s) { EXPECT_TRUE(s.menu.RedrawOn); }},
      {"--axes", {"--axes"}, [](S s) { EXPECT_TRUE(s.state.ShowAxes); }},
      {"--center", {"--center", "100,200"},
       [](S s) {
         // "100,200" is split at the comma into the two centre text boxes.
         EXPECT_EQ(s.display.TextCx, "100");
         EXPECT_EQ(s.display.TextcY, "200");
       }},
      // The walk draws objects FROM to TO of 0..6.
      {"--from", {"--from", "2", "--object-a", "11", "--mesh", file("from.stl")},
       [](S s) { EXPECT_EQ(s.drawnMesh().Count(), 5u); }},
      {"--to", {"--to", "2", "--object-a", "11", "--mesh", file("to.stl")},
       [](S s) { EXPECT_EQ(s.drawnMesh().Count(), 3u); }},
      {"--input", {"--axiom", "aia", "--input", "bb"}, [](S s) { EXPECT_EQ(s.state.SystemString, "abba"); }},
      // Run.
      {"--mode", {"--mode", "stochastic"}, [](S s) { EXPECT_EQ(s.menu.Mode, RewritingMode::Stochastic); }},
      {"--seed", {"--seed", "7", "--axiom", "RRRR", "--print-string"}, {},
       [&](const std::string& out, const std::string&) {
         // The same seed draws the same string; the fixed start another one.
         const auto again = test::RunBatchInProcess({"--home", home, "--seed", "7", "--axiom", "RRRR", "--print-string"});
         // Only the first printed line is compared between the two seeded runs; the unseeded run
         // is expected to print a different string.
         const auto fixed = test::RunBatchInProcess({"--home", home, "--axiom", "RRRR", "--print-string"});
         EXPECT_EQ(out.substr(0, out.find('\n')), again.out.substr(0, again.out.find('\n')));
         EXPECT_NE(again.out, fixed.out);
       }},
      {"--home", {}, [&](S s) { EXPECT_EQ(s.home.Root(), root); }},
      // Output.
      {"--print-string", {"--axiom", "aFa", "--print-string"}, {},
       [](const std::string& out, const std::string&) { EXPECT_TRUE(StartsWith(out, "aFa\n")) << out; }},
      {"--messages", {"--messages"}, {},
       [](const std::string& out, const std::string&) {
         // The leading space is part of the message text being matched.
         EXPECT_NE(out.find(" Cells' buffer initialized."), std::string::npos) << out;
       }},
      {"--progress", {"--progress"}, {},
       [](const std::string&, const std::string& err) { EXPECT_NE(err.find("Walking"), std::string::npos) << err; }},
      {"--quiet", {"--quiet", "--save-nodes"}, {},
       [](const std::string& out, const std::string& err) { EXPECT_EQ(out + err, ""); }},
      {"--cells", {"--axiom", "aaa", "--cells"}, {},
       [](const std::string& out, const std::string&) { EXPECT_TRUE(StartsWith(out, "0\t50\t0\t0\t")) << out; }},
      {"--info", {"--info"}, {},
       [](const std::string& out, const std::string&) { EXPECT_FALSE(out.empty()); }},
      {"--mesh", {"--object-a", "11", "--mesh", file("m.stl")},
       [&](S s) {
         // With no FROM or TO all seven objects are drawn; a binary STL has an 84-byte header and
         // count, then 50 bytes per triangle at 12 triangles per cube, so 84 + 50*12*7 = 4284
         // bytes.
         EXPECT_EQ(s.drawnMesh().Count(), 7u);
         EXPECT_EQ(ReadFile(file("m.stl")).size(), 84u + 50 * 12 * 7);
       }},
      // Projects: the row of --project opens the file the row before it saved.
      {"--save-project", {"--axiom", "aFa", "--mode", "stochastic", "--from", "2", "--save-project", file("p.vlt")},
       [&](S) {
         // The project is CR LF text: a version line first, then one "key = value" line per field;
         // FROM is stored as display.Text2.
         const std::string text = ReadFile(file("p.vlt"));
         EXPECT_TRUE(StartsWith(text, "Veltrin project 1\r\n")) << text;
         EXPECT_NE(text.find("\r\nstate.Axiom = aFa\r\n"), std::string::npos);
         EXPECT_NE(text.find("\r\nmenu.Mode = stochastic\r\n"), std::string::npos);
         EXPECT_NE(text.find("\r\ndisplay.Text2 = 2\r\n"), std::string::npos);
       }},
      {"--project", {"--project", file("p.vlt")},
       [](S s) {
         // Every value is checked against what the --save-project row saved into p.vlt.
         EXPECT_EQ(s.state.Axiom, "aFa");
         EXPECT_EQ(s.menu.Mode, RewritingMode::Stochastic);  // the project's mode, with no --mode
         EXPECT_EQ(s.display.Text2, "2");                    // its FROM outlives the launch
       }},
      // The 3D view's picture, drawn here by a stand-in that records what it was asked for.
      {"--view-png", {"--object-a", "11", "--view-png", file("v.png")},
       [&](S) {
         EXPECT_EQ(asked.width, 1280);
         EXPECT_EQ(asked.height, 800);
         EXPECT_TRUE(StartsWith(ReadFile(file("v.png")), "\x89PNG"));
       }},
      {"--view-size", {"--view-size", "300x200", "--view-png", file("w.png")},
       [&](S s) {
         // The size is stored in the view state and also reaches the request.
         EXPECT_EQ(s.view3d.PictureWidth, 300);
         EXPECT_EQ(asked.width, 300);
         EXPECT_EQ(asked.height, 200);
       }},
      {"--view-axis", {"--view-axis", "y"},
       [](S s) {
         // Only the axis is set; width 0 leaves the size to the picture's default.
         EXPECT_EQ(s.view3d.PictureAxis, ViewAxis3::Y);
         EXPECT_EQ(s.view3d.PictureWidth, 0);  // the size is left to the picture's default
       }},
      {"--frames", {"--axiom", "a", "--rule-a", "0=aa", "--rule-a", "1=aa", "--iterations", "2", "--frames", file("frames")},
       [&](S s) {
         // Two iterations give three frames, one for the axiom and one after each pass, numbered
         // from 00, so pass-03 must not exist.
         for (const char* name : {"pass-00.png", "pass-01.png", "pass-02.png"}) {
           EXPECT_TRUE(StartsWith(ReadFile(dir / "frames" / name), "\x89PNG")) << name;
         }
         EXPECT_FALSE(exists(dir / "frames" / "pass-03.png"));
         // a becomes aa, then aaaa, after the two passes.
         EXPECT_EQ(s.LastExpandedString(), "aaaa");  // the design is the press's
       }},
      {"--fit", {"--axiom", "a", "--object-a", "1", "--center", "100,60", "--fit"},
       [](S s) {
         // --fit moves the centre from the given 100 to 387, and the view uses the new value.
         EXPECT_EQ(s.display.TextCx, "387");
         EXPECT_EQ(s.view.CenterX, 387);  // drawn again there
       }},
      // The render through the real povray, kept small (when povray is missing it is refused).
      {"--render", {"--object-a", "1", "--render", file("r.png"), "--render-size", "32x24", "--render-quality", "0"},
       [&](S s) {
         // Rendering ticks the POV export so the walk writes default.POV.pov, which povray then
         // draws into the PNG.
         EXPECT_TRUE(s.state.ExportPov);  // the walk wrote the scene the render draws
         EXPECT_TRUE(exists(root / "Objects" / "default.POV.pov"));
         EXPECT_TRUE(StartsWith(ReadFile(file("r.png")), "\x89PNG"));
       }},
      {"--render-size", {"--render-size", "48x20"},
       [](S s) {
         // Without --render no scene is exported; the request still takes the size, with quality
         // defaulting to 9.
         EXPECT_EQ(s.renderRequest.width, 48);
         EXPECT_EQ(s.renderRequest.height, 20);
         EXPECT_EQ(s.renderRequest.quality, 9);
         EXPECT_FALSE(s.state.ExportPov);  // only --render ticks the scene
       }},
      {"--render-quality", {"--render-quality", "3"},
       [](S s) {
         // Width keeps its default of 640.
         EXPECT_EQ(s.renderRequest.quality, 3);
         EXPECT_EQ(s.renderRequest.width, 640);
       }},
      {"--canvas", {"--canvas", file("c.PNG")},
       [&](S) { EXPECT_TRUE(StartsWith(ReadFile(file("c.PNG")), "\x89PNG")); }},
      {"--help", {"--help"}, {},
       [](const std::string& out, const std::string&) { EXPECT_TRUE(StartsWith(out, "Usage: veltrin-batch")); }},
      // After the walk.
      {"--save-string", {"--axiom", "aFa", "--save-string", "s.lsy"},
       [&](S) { EXPECT_EQ(ReadFile(root / "Grammars" / "s.lsy").substr(0, 3), "aFa"); }},
      {"--no-walk-stl", {"--no-walk-stl"}, [&](S) { EXPECT_FALSE(exists(root / "PruebaSTL.STL")); }},
      {"--save-stl-cubes", {"--save-stl-cubes"},
       [&](S s) {
         // filesWritten is checked at its last entry, which is expected to be the cubes file
         // rather than the walk's own STL.
         ASSERT_FALSE(s.filesWritten.empty());
         EXPECT_EQ(s.filesWritten.back().path, root / "PruebaSTL.STL");
         EXPECT_EQ(s.filesWritten.back().what, "STL, one cube per recorded cell");  // not the walk's own
       }},
      {"--save-rhino-points", {"--save-rhino-points"},
       [&](S) { EXPECT_TRUE(exists(root / "PruebaRhinoPoints.rvb")); }},
      {"--save-rhino-lines", {"--save-rhino-lines"}, [&](S) { EXPECT_TRUE(exists(root / "PruebaRhinoLines.rvb")); }},
      {"--save-nodes", {"--save-nodes"}, [&](S) { EXPECT_TRUE(exists(root / "Prueba.buf")); }},
      {"--save-canvas", {"--save-canvas"},
       [&](S s) {
         // Saving the canvas also turns on redraw; the file is a BMP at the home root.
         EXPECT_TRUE(s.menu.RedrawOn);
         EXPECT_TRUE(StartsWith(ReadFile(root / "Canvas.bmp"), "BM"));
       }},
      {"--save-tga", {"--save-tga", file("o.tga")}, [&](S) { EXPECT_EQ(ReadFile(file("o.tga")).size(), 18u + 870 * 680 * 3); }},
      {"--save-bmp", {"--save-bmp", file("o.Bmp")}, [&](S) { EXPECT_TRUE(StartsWith(ReadFile(file("o.Bmp")), "BM")); }},
      {"--save-png", {"--save-png", file("o.png")},
       [&](S) { EXPECT_TRUE(StartsWith(ReadFile(file("o.png")), "\x89PNG")); }},
      {"--check-intersections", {"--axiom", "[a]a", "--check-intersections"},
       [](S s) { EXPECT_GT(s.intersections.count, 0u); }},
      {"--list-cells", {"--axiom", "aaa", "--list-cells", "1,2"},
       [](S s) {
         // The two numbers go to boxes 2 and 3, and box 1 receives the listing.
         EXPECT_EQ(s.data.Text2, "1");
         EXPECT_EQ(s.data.Text3, "2");
         EXPECT_FALSE(s.data.Text1.empty());
       }},
      {"--mark-node", {"--mark-node", "2"}, [](S s) { EXPECT_EQ(s.progress.Text1, "2"); }},
      // "abFb" after one pass: object 1 is the b that a's rule ab made.
      {"--explain", {"--axiom", "aFb", "--iterations", "1", "--rule-a", "0=ab", "--explain", "1"}, {},
       [](const std::string& out, const std::string&) {
         // Each object is traced back one line per pass to the axiom: the b at position 2 of
         // "abFb" is symbol 2 of the production "ab", made from the a at position 1.
         EXPECT_EQ(out,
                   "object 1: b at 2 of 4\n"
                   "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 2 of \"ab\"\n"
                   "axiom: a at 1\n");
       }},
      {"--explain-at", {"--axiom", "aFb", "--iterations", "1", "--rule-a", "0=ab", "--explain-at", "3"}, {},
       [](const std::string& out, const std::string&) {
         // The F at 3 was copied unchanged from position 2, one pass back to the axiom.
         EXPECT_EQ(out, "F at 3 of 4\npass 1: F at 2 \u2190 copied unchanged\naxiom: F at 2\n");
       }},
      // Sweeps (tests/cli/sweep_*_test.cpp look closer).
      {"--report", {"--axiom", "aFa", "--report", file("r/report.txt")}, {},
       [&](const std::string& out, const std::string& err) {
         // A report run prints nothing, and the report's parent folder r is created for it.
         EXPECT_EQ(out + err, "");
         EXPECT_TRUE(StartsWith(ReadFile(file("r/report.txt")), "2 objects ramas:  0  OK!\r\n"));
       }},
      {"--thumbnail", {"--axiom", "aFa", "--thumbnail", file("t.png")},
       [&](S s) {
         // The thumbnail is 168 by 136 pixels; the check points include its top-left and
         // bottom-right pixels.
         auto thumb = DecodePng(ReadFile(file("t.png")));
         ASSERT_TRUE(thumb.ok());
         ASSERT_EQ(thumb->width(), 168);
         ASSERT_EQ(thumb->height(), 136);
         // Each pixel is the rounded mean of its 5 x 5 block of the canvas.
         const Raster& canvas = s.surface.Visible();
         // Each pixel is compared with the green channel of the 5x5 canvas block at five times its
         // coordinates.
         for (auto [x, y] : {std::pair{0, 0}, {10, 68}, {30, 68}, {167, 135}}) {
           // Adding 12 before dividing by 25 rounds the mean to the nearest integer: a sum of 37
           // gives 49/25 = 1, matching 1.48 rounded.
           int g = 0;
           for (int dy = 0; dy < 5; ++dy)
             for (int dx = 0; dx < 5; ++dx) g += canvas.at(5 * x + dx, 5 * y + dy).g;
           EXPECT_EQ(thumb->at(x, y).g, (g + 12) / 25) << x << "," << y;
         }
       }},
      {"--sweep", {"--sweep", sweepPlan, "--out", file("s1")}, {},
       [&](const std::string& out, const std::string&) {
         // Without --run the sweep only plans: both variants are counted as not run, and jobs.txt
         // holds one line per variant.
         EXPECT_TRUE(StartsWith(out, "sweep: 2 variants, 0 done, 0 failed, 2 not run\n")) << out;
         const std::string jobs = ReadFile(file("s1/jobs.txt"));
         EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 2);
       },
       false},
      {"--out", {"--out", file("s2"), "--sweep", sweepPlan, "--quiet"}, {},
       [&](const std::string& out, const std::string&) {
         // --quiet suppresses the summary line, but the index page and contact sheet are still
         // written.
         EXPECT_EQ(out, "");
         EXPECT_TRUE(exists(file("s2/index.html")));
         EXPECT_TRUE(exists(file("s2/sheet.png")));
       },
       false},
      {"--run", {"--sweep", sweepPlan, "--out", file("s3"), "--run"}, {},
       [&](const std::string& out, const std::string&) {
         // --run runs both variants.
         EXPECT_TRUE(StartsWith(out, "sweep: 2 variants, 2 done, 0 failed\n")) << out;
       },
       false},
      {"-j", {"--sweep", sweepPlan, "--out", file("s4"), "--run", "-j", "1"}, {},
       [&](const std::string& out, const std::string&) {
         // Both variants succeed even when limited to one job at a time.
         EXPECT_TRUE(StartsWith(out, "sweep: 2 variants, 2 done, 0 failed\n")) << out;
       },
       false},
      {"--resume", {"--sweep", sweepPlan, "--out", file("s3"), "--resume"}, {},
       [&](const std::string& out, const std::string&) {
         // Nothing is left to run, so the counts are the ones --run left in s3.
         EXPECT_TRUE(StartsWith(out, "sweep: 2 variants, 2 done, 0 failed\n")) << out;  // as --run left it
       },
       false},
      // ":" is this machine, reached through parallel's remote path.
      {"--sshloginfile", {"--sweep", sweepPlan, "--out", file("s5"), "--run", "--sshloginfile", sshLogins}, {},
       [&](const std::string& out, const std::string&) {
         // Both variants succeed through the login file that lists this machine.
         EXPECT_TRUE(StartsWith(out, "sweep: 2 variants, 2 done, 0 failed\n")) << out;
       },
       false},
  };

  // Row names are collected first so the coverage check names every missing flag, not just the
  // first one.
  std::set<std::string> covered;
  for (const FlagRow& row : rows) covered.insert(row.flag);
  for (const FlagEntry& entry : BatchFlags()) {
    EXPECT_TRUE(covered.count(entry.name)) << entry.name << " has no row here: add one that checks what it does";
  }

  for (const FlagRow& row : rows) {
    SCOPED_TRACE(row.flag);
    // Only the home folder is removed; files in the scratch folder persist between rows.
    std::filesystem::remove_all(root);  // each row starts from an empty home folder
    std::vector<std::string> args;
    // Rows with home false pass their args exactly as written.
    if (row.home) args = {"--home", home};
    args.insert(args.end(), row.args.begin(), row.args.end());
    std::ostringstream out, err;
    BatchEnvironment environment;
    // RunBatch is given the path of the built veltrin-batch binary.
    environment.program = VELTRIN_BATCH_BINARY;
    asked = {};
    environment.viewPictures = [&](const ViewPictureRequest& r) -> Result<Raster> {
      asked = r;
      return Raster(r.width, r.height, {1, 2, 3});
    };
    // Proves the inspect hook ran for rows that check the studio; otherwise a run that never
    // reached it would pass silently.
    bool inspected = false;
    environment.inspect = [&](const Studio& s) {
      inspected = true;
      if (row.studio) row.studio(s);
    };
    // Every row, --help included, is expected to exit with status 0; stderr is printed when one
    // does not.
    const int status = RunBatch(args, out, err, environment);
    EXPECT_EQ(status, 0) << err.str();
    if (row.studio) {
      EXPECT_TRUE(inspected);
    }
    // Output checks run after RunBatch returns, once stdout and stderr are complete.
    if (row.output) row.output(out.str(), err.str());
  }
}

}  // namespace
}  // namespace veltrin
