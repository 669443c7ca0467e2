// The flags of veltrin-batch.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/batch_plan.h"
#include "cli/batch_render.h"
#include "cli/flag_kinds.h"
#include "cli/flag_values.h"
#include "cli/sweep_run.h"
#include "common/number_text.h"
#include "common/text_file.h"

namespace veltrin {

namespace {

using Plan = BatchPlan;

// --rule-a K=TEXT and --rule-b K=TEXT: the Grammar window's rule boxes of step K.
FlagEntry RuleFlag(const char* name, char symbol) {
  // Builds the entry for one flag: its name, the shape of its argument, its help text and a
  // handler. The handler runs while the arguments are parsed, checks the value and only queues a
  // setter on the plan. RunPlan later stable-sorts the queued setters by phase and applies them to
  // the studio, so setters of the same phase keep their command-line order.
  return {name, "K=TEXT",
          symbol == 'a' ? "rule of a for step K (0..6), as typed in Text0A..Text6A"
                        : "rule of b for step K (0..6), as typed in Text0B..Text6B",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            // IndexedText splits the value at its separator and checks that K lies in 0..kSteps-1.
            // For example, "3=aF+b" gives the pair {3, "aF+b"}; a missing separator or an
            // out-of-range K gives nothing.
            auto kv = IndexedText(v, 0, kSteps - 1);
            // A non-empty string returned by a handler is the parse error for this flag; the empty
            // string means the value was accepted.
            if (!kv) return Bad(name, v, "K=TEXT with K from 0 to 6");
            // kv is copied into the setter because the setter runs after parsing has ended. Symbol
            // 'a' writes TextA and any other symbol writes TextB, so --rule-b 3=aF stores "aF" in
            // grammar.TextB[3].
            p.Set(Phase::GrammarBoxes, [symbol, kv = *kv](Studio& s) {
              (symbol == 'a' ? s.grammar.TextA : s.grammar.TextB)[static_cast<size_t>(kv.first)] = kv.second;
            });
            return {};
          }};
}

// Has the same shape as RuleFlag, but the setter writes the per-symbol rule table in the
// RuleTables phase instead of a Grammar window box.
FlagEntry StochasticFlag(const char* name, char symbol) {
  return {name, "K=TEXT", "stochastic rule of this symbol for step K (0..6)",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            // Accepts the same K=TEXT split and the same 0..kSteps-1 range as the grammar rule
            // boxes.
            auto kv = IndexedText(v, 0, kSteps - 1);
            if (!kv) return Bad(name, v, "K=TEXT with K from 0 to 6");
            p.Set(Phase::RuleTables, [symbol, kv = *kv](Studio& s) {
              // Rules(symbol) selects the table of 'a' or 'b'. For example, --stochastic-a 2=aFb
              // stores "aFb" at StochasticRule[2] of a's table.
              s.state.Rules(symbol).StochasticRule[static_cast<size_t>(kv.first)] = kv.second;
            });
            return {};
          }};
}

// Parses a context rule in two stages, the step first and then the rule number. Every stage shares
// one expected-shape message, so any malformed value reports the full shape.
FlagEntry ContextFlag(const char* name, char symbol) {
  return {
      name, "K:J=LEFT,RIGHT,PRODUCTION",
      "context rule J (1..5) of step K (0..6); the production may be empty and holds any further commas",
      [name, symbol](Plan& p, const std::string& v) -> std::string {
        const std::string expected = "K:J=LEFT,RIGHT,PRODUCTION with K 0..6 and J 1..5";
        // The first stage splits at ':'. "2:3=L,R,P" gives step {2, "3=L,R,P"}.
        auto step = IndexedText(v, 0, kSteps - 1, ':');
        if (!step) return Bad(name, v, expected);
        // The second stage splits the remainder at '=' and checks J against 1..kContextRules:
        // "3=L,R,P" gives rule {3, "L,R,P"}.
        auto rule = IndexedText(step->second, 1, kContextRules, '=');
        if (!rule) return Bad(name, v, expected);
        // Splits the remaining text into the three fields left context, right context and
        // production.
        auto fields = Fields(rule->second, ',', 3);
        if (!fields) return Bad(name, v, expected);
        // J counts from 1 on the command line while the table counts from 0, which is why the
        // setter uses j - 1. "2:3=L,R,P" writes ContextRules[2][2] = {L, R, P}.
        p.Set(Phase::RuleTables, [symbol, k = step->first, j = rule->first, f = *fields](Studio& s) {
          s.state.Rules(symbol).ContextRules[static_cast<size_t>(k)][static_cast<size_t>(j - 1)] = {f[0], f[1], f[2]};
        });
        return {};
      }};
}

// Sets ContextEnabled for a single step to true. Without this, rules stored by --context-a or
// --context-b for that step stay switched off as the table left them.
FlagEntry ContextOnFlag(const char* name, char symbol) {
  return {name, "K", "switch the context rules of step K (0..6) on",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            // IntegerValue checks an inclusive range and returns an optional integer, which is
            // then narrowed to a size_t index.
            auto k = IntegerValue(v, 0, kSteps - 1);
            if (!k) return Bad(name, v, "a step from 0 to 6");
            p.Set(Phase::RuleTables,
                  [symbol, k = *k](Studio& s) { s.state.Rules(symbol).ContextEnabled[static_cast<size_t>(k)] = true; });
            return {};
          }};
}

// Takes an accessor that returns a reference to one six-box array, so the same helper serves the
// R, S and W symbol boxes.
FlagEntry SymbolsFlag(const char* name, const char* help, std::function<std::array<std::string, 6>&(Studio&)> boxes) {
  return {name, "S0,S1,S2,S3,S4,S5", help,
          [name, boxes = std::move(boxes)](Plan& p, const std::string& v) -> std::string {
            // The value must split into six comma fields, and empty fields are kept as empty
            // boxes. For example, "a,b,,,,F" fills boxes 0, 1 and 5 and blanks the other three.
            auto f = Fields(v, ',', 6);
            if (!f) return Bad(name, v, "six comma-separated symbol texts");
            // Both the accessor and the fields are copied into the setter, because the handler's
            // own captures are not reachable when the run applies it.
            p.Set(Phase::GrammarBoxes, [boxes, f = *f](Studio& s) {
              auto& b = boxes(s);
              for (size_t i = 0; i < 6; ++i) b[i] = f[i];
            });
            return {};
          }};
}

// The size argument chooses the auto-size controls (Check3) when true and the auto-angle controls
// (Check2) when false.
FlagEntry AutoFlag(const char* name, const char* help, bool size) {
  return {name, "+|-", help, [name, size](Plan& p, const std::string& v) -> std::string {
            // Only the exact texts "+" and "-" are accepted, and they become +1 and -1 before the
            // setter is queued.
            if (v != "+" && v != "-") return Bad(name, v, "+ or -");
            p.Set(Phase::Options, [size, direction = v == "+" ? 1 : -1](Studio& s) {
              // Follows the user's order: tick the box, run the box's click handler, then press
              // the direction button that the tick enables.
              if (size) {
                s.options.Check3 = true;
                s.clickAutoSize();
                s.pressAutoSizeDirection(direction);
              } else {
                s.options.Check2 = true;
                s.clickAutoAngle();
                s.pressAutoAngleDirection(direction);
              }
            });
            return {};
          }};
}

// The object is chosen by clicking a row of the list, so the studio's list-click handler runs as
// if the user had clicked it.
FlagEntry ObjectListFlag(const char* name, char symbol) {
  return {name, "K",
          symbol == 'a' ? "object of a: row K (0..25) of the Grammar window's list List1"
                        : "object of b: row K (0..25) of the list List2",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            // Rows run from 0 to kObjectKinds - 1.
            auto k = IntegerValue(v, 0, kObjectKinds - 1);
            if (!k) return Bad(name, v, "an object number from 0 to 25");
            p.Set(Phase::GrammarBoxes, [symbol, k = static_cast<int>(*k)](Studio& s) {
              if (symbol == 'a')
                s.clickList1(k);
              else
                s.clickList2(k);
            });
            return {};
          }};
}

// Fills the p or g object box of the options window, then has the studio take the object kind from
// that text.
FlagEntry ObjectBoxFlag(const char* name, char symbol) {
  return {name, "K",
          symbol == 'p' ? "object of p, as typed in the options window" : "object of g, as typed in the options window",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            // The value must read as a number, but the raw text goes into the box, so "2.0" is
            // stored as typed.
            if (!RealValue(v)) return Bad(name, v, "a number");
            // SetChecked is used because takeObjectKind returns a Status. A failure stops the run
            // before launch, and RunPlan turns it into exit status 1.
            p.SetChecked(Phase::Options, [symbol, v](Studio& s) {
              // The options window is opened first, as a user would open it before typing, and
              // only then is the box filled.
              s.openOptions();
              (symbol == 'p' ? s.options.Text3 : s.options.Text1) = v;
              // The p object is typed into Text3 and the g object into Text1.
              return s.takeObjectKind(symbol);
            });
            return {};
          }};
}

// Names the export file and ticks the export box. The file itself is written later, during the
// walk.
FlagEntry ExportFlag(const char* name, bool pov) {
  return {name, "NAME",
          pov ? "tick \" Save POVRay .POV\" and write Objects/NAME.pov during the walk"
              : "tick \"Save MaxScript .ms\" and write MaxScripts/NAME.ms during the walk",
          [pov](Plan& p, const std::string& v) -> std::string {
            // NAME is not checked here, so an empty name reaches the box unchanged.
            p.Set(Phase::GrammarBoxes, [pov, v](Studio& s) {
              // POV-Ray uses ExportNameText2 with Check1, while MaxScript uses ExportNameText with
              // Check2. Each sets the name before the tick so that the click handler sees it.
              if (pov) {
                s.grammar.ExportNameText2 = v;
                s.grammar.Check1 = true;
                s.clickCheck1();
              } else {
                s.grammar.ExportNameText = v;
                s.grammar.Check2 = true;
                s.clickCheck2();
              }
            });
            return {};
          }};
}

// tick is a pointer to one bool member of ImageTicks, so one helper serves both --zbuffer and
// --affect-size.
FlagEntry ImageTickFlag(const char* name, const char* help, bool BatchPlan::ImageTicks::*tick) {
  return {name, nullptr, help, [tick](Plan& p, const std::string&) {
            // Writes the plan directly at parse time instead of queueing a setter. given records
            // that some image tick flag appeared on the command line.
            p.imageTicks.*tick = true;
            p.imageTicks.given = true;
            return std::string();
          }};
}

// press is a pointer to the Studio member that saves in one format, so the TGA, BMP and PNG flags
// differ only in that member.
FlagEntry SaveImageFlag(const char* name, const char* help, Status (Studio::*press)()) {
  return {name, "FILE", help, [name, press](Plan& p, const std::string& v) -> std::string {
            if (v.empty()) return Bad(name, v, "a file name");
            // After-walk actions run in command-line order and only when the walk succeeded.
            // RunPlan stops the list at the first action that fails.
            p.after.push_back([v, press](Studio& s, std::ostream&) {
              s.openSaveImage();
              s.saveImage.Text1 = v;
              // The save dialog is opened and its file box filled first, then the chosen save
              // member is called through the pointer.
              return (s.*press)();
            });
            return {};
          }};
}

// rule points at one string member of DesignState, and the setter assigns the flag's text to it in
// the Options phase.
FlagEntry StarFlag(const char* name, const char* help, std::string DesignState::*rule) {
  return TextFlag(name, help, Phase::Options, [rule](Studio& s, const std::string& v) { s.state.*rule = v; });
}

// A name from a file list of the Grammars folder (with or without its extension), or else a
// path to a file.
std::optional<std::filesystem::path> PickFile(Studio& s, FileList& list, const std::string& name, bool grammarList) {
  // Tries the exact list name first, then the name with the list's extension. For example, "tree"
  // is looked up as "tree" and then as "tree.cad" in the grammar list, or "tree.sub" in the
  // sub-system list.
  auto it = std::find(list.Names.begin(), list.Names.end(), name);
  if (it == list.Names.end())
    it = std::find(list.Names.begin(), list.Names.end(), name + (grammarList ? ".cad" : ".sub"));
  // When the name is found, its row is clicked and nullopt is returned. Here nullopt means the
  // file was picked from the list, not that the lookup failed, so callers use the list-based
  // loader.
  if (it != list.Names.end()) {
    const int index = static_cast<int>(it - list.Names.begin());
    if (grammarList)
      s.clickFile1(index);
    else
      s.clickFile2(index);
    return std::nullopt;
  }
  // Any name not in the list is returned as a filesystem path for the caller's path-based loader.
  return std::filesystem::path(name);
}

// Grammar files.
void AddGrammarFileFlags(std::vector<FlagEntry>& f) {
  // Loads a grammar either from the grammar list or from any file path.
  f.push_back({"--grammar", "NAME|PATH", "load a grammar: NAME from the grammar list, or a file's path",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--grammar", v, "a grammar file");
                 // The load runs in the GrammarFile phase, and a failed load stops the run through
                 // SetChecked.
                 p.SetChecked(Phase::GrammarFile, [v](Studio& s) -> Status {
                   auto path = PickFile(s, s.grammar.File1, v, true);
                   // A path means the name was not in the list; nullopt means a row was clicked,
                   // so the studio loads its selected grammar.
                   return path ? s.loadGrammarFrom(*path) : s.loadGrammar();
                 });
                 return {};
               }});
  // Saves the grammar only after the other boxes have been set.
  f.push_back({"--save-grammar", "NAME", "save the grammar as Grammars/NAME once every box is set",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--save-grammar", v, "a file name");
                 // Runs in the SaveGrammar phase, so the file holds the boxes as they stand when
                 // that phase is reached.
                 p.SetChecked(Phase::SaveGrammar, [v](Studio& s) {
                   // Only *.cad names are listed, so a bare name gets the extension that lets
                   // --grammar NAME (and the studio's list) find it again.
                   s.grammar.Text11 = std::filesystem::path(v).has_extension() ? v : v + ".cad";
                   // A script asked for this file by name: an existing one is replaced.
                   Status saved = s.saveGrammar();
                   // The replace question is answered yes only after a save that succeeded;
                   // otherwise the save's failing status is returned unchanged.
                   return saved.ok() ? s.answerReplaceGrammar(true) : saved;
                 });
                 return {};
               }});
  // Sets the sub-system save name and ticks "Save SubSystem", so that the expanded string is
  // written when the walk runs.
  f.push_back({"--save-sub", "NAME", "tick \"Save SubSystem\": the expanded string is saved as Grammars/NAME",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--save-sub", v, "a file name");
                 p.Set(Phase::GrammarBoxes, [v](Studio& s) {
                   // The same NAME goes into both SubNameText and TextSubS before Check3 is ticked
                   // and clicked.
                   s.grammar.SubNameText = v;
                   s.grammar.TextSubS = v;
                   s.grammar.Check3 = true;
                   s.clickCheck3();
                 });
                 return {};
               }});
  // Loads a sub-system into slot A or B.
  f.push_back({"--load-sub", "A:NAME|B:NAME", "load a sub-system into slot A or B: NAME from the list, or a path",
               [](Plan& p, const std::string& v) -> std::string {
                 // Requiring at least three characters guarantees that v[0] and v[1] exist and
                 // that the name after "A:" is not empty.
                 if (v.size() < 3 || (v[0] != 'A' && v[0] != 'B') || v[1] != ':') {
                   return Bad("--load-sub", v, "A:NAME or B:NAME");
                 }
                 // PickFile clicks a list row, if the name is listed, before the slot button is
                 // pressed, and the load then reads into the slot that was just chosen.
                 p.SetChecked(Phase::SubSystems, [v](Studio& s) -> Status {
                   auto path = PickFile(s, s.grammar.File2, v.substr(2), false);
                   if (v[0] == 'A')
                     s.pressSubA();
                   else
                     s.pressSubB();
                   return path ? s.loadSubSystemFrom(*path) : s.loadSubSystem();
                 });
                 return {};
               }});
  f.push_back({"--sub-size", "A:V|B:V", "the size bar (1..170) with the Controls palette's A or B selected",
               [](Plan& p, const std::string& v) -> std::string {
                 // V is parsed only when something follows the slot prefix. "B:40" gives slot B
                 // with size 40, while 0 or 171 is refused.
                 auto size = v.size() > 2 ? IntegerValue(v.substr(2), 1, 170) : std::nullopt;
                 if ((v[0] != 'A' && v[0] != 'B') || v[1] != ':' || !size) {
                   return Bad("--sub-size", v, "A:V or B:V with V from 1 to 170");
                 }
                 // Runs in the SubSizes phase, and setSubSystemSize's status is what decides
                 // whether this step failed.
                 p.SetChecked(Phase::SubSizes,
                              [slot = v[0] == 'A' ? SlotId::A : SlotId::B, size = static_cast<int>(*size)](Studio& s) {
                                return s.setSubSystemSize(slot, size);
                              });
                 return {};
               }});
}

// Grammar window boxes.
void AddGrammarBoxFlags(std::vector<FlagEntry>& f) {
  // TextFlag copies the flag's text into one box in the given phase.
  f.push_back(TextFlag("--axiom", "the axiom (TextAxioma)", Phase::GrammarBoxes,
                       [](Studio& s, const std::string& v) { s.grammar.TextAxioma = v; }));
  f.push_back(RuleFlag("--rule-a", 'a'));
  f.push_back(RuleFlag("--rule-b", 'b'));
  f.push_back(TextFlag("--macro", "the macro text of M (MText)", Phase::GrammarBoxes,
                       [](Studio& s, const std::string& v) { s.grammar.MText = v; }));
  // NumberBoxFlag fills a box that holds a number.
  f.push_back(NumberBoxFlag("--r-length", "length box of R (TextNumR)",
                            [](Studio& s, const std::string& v) { s.grammar.TextNumR = v; }));
  f.push_back(NumberBoxFlag("--s-length", "length box of S (TextNumS)",
                            [](Studio& s, const std::string& v) { s.grammar.TextNumS = v; }));
  // Each symbol flag hands SymbolsFlag the array of its own window boxes.
  f.push_back(SymbolsFlag("--r-symbols", "the six symbol boxes of R",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextR; }));
  f.push_back(SymbolsFlag("--s-symbols", "the six symbol boxes of S",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextS; }));
  f.push_back(SymbolsFlag("--w-symbols", "the six symbol boxes of W",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextW; }));
  // Ticks Check4 and runs its click handler, just as the click on the box would.
  f.push_back({"--random-length-r", nullptr, "tick \"Allow random length\" of R", [](Plan& p, const std::string&) {
                 p.Set(Phase::GrammarBoxes, [](Studio& s) {
                   s.grammar.Check4 = true;
                   s.clickCheck4();
                 });
                 return std::string();
               }});
  // The same as --random-length-r, but for S, through Check5.
  f.push_back({"--random-length-s", nullptr, "tick \"Allow random length\" of S", [](Plan& p, const std::string&) {
                 p.Set(Phase::GrammarBoxes, [](Studio& s) {
                   s.grammar.Check5 = true;
                   s.clickCheck5();
                 });
                 return std::string();
               }});
  // K ranges from 0 to 7, and the help text gives 0 as the value that deletes the rule.
  f.push_back({"--w-rule", "a:K|b:K", "the free symbol w takes rule K (1..7) of a or b; K 0 deletes it",
               [](Plan& p, const std::string& v) -> std::string {
                 // The checks run from left to right, so v[0] and v[1] are read only after the
                 // size check has passed.
                 if (v.size() < 3 || (v[0] != 'a' && v[0] != 'b') || v[1] != ':' || !IntegerValue(v.substr(2), 0, 7)) {
                   return Bad("--w-rule", v, "a:K or b:K with K from 0 to 7");
                 }
                 p.Set(Phase::GrammarBoxes, [v](Studio& s) {
                   // The symbol a or b is chosen first, and then the rule number is typed as text
                   // into wnumber.
                   s.chooseFreeSymbolRules(v[0]);
                   s.grammar.wnumber = v.substr(2);
                 });
                 return {};
               }});

  // The objects of a and b are chosen from the Grammar window's lists.
  f.push_back(ObjectListFlag("--object-a", 'a'));
  f.push_back(ObjectListFlag("--object-b", 'b'));
  // --pov ticks Check1 and --maxscript ticks Check2.
  f.push_back(ExportFlag("--pov", true));
  f.push_back(ExportFlag("--maxscript", false));
}

// Rule tables.
void AddRuleTableFlags(std::vector<FlagEntry>& f) {
  // Each rule-table flag comes in an a and a b version, built by the helpers above.
  f.push_back(StochasticFlag("--stochastic-a", 'a'));
  f.push_back(StochasticFlag("--stochastic-b", 'b'));
  f.push_back(ContextFlag("--context-a", 'a'));
  f.push_back(ContextFlag("--context-b", 'b'));
  f.push_back(ContextOnFlag("--context-on-a", 'a'));
  f.push_back(ContextOnFlag("--context-on-b", 'b'));
}

// Options window.
void AddEmptyContextFlags(std::vector<FlagEntry>& f) {
  // The replacement texts of h all go into DesignState fields in the Options phase.
  f.push_back(TextFlag("--empty-context", "replacement of h (hText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextText = v; }));
  f.push_back(TextFlag("--empty-context-a", "replacement of h before A (hAText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextTextA = v; }));
  f.push_back(TextFlag("--empty-context-b", "replacement of h before B (hBText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextTextB = v; }));
}

// Palettes.
void AddIterationFlags(std::vector<FlagEntry>& f) {
  // Sets the iterations bar of the Controls palette.
  f.push_back({"--iterations", "N", "the Controls palette's iterations bar (0..10)",
               [](Plan& p, const std::string& v) -> std::string {
                 // The bar's range is 0 to 10 inclusive, and anything else is refused at parse
                 // time.
                 auto n = IntegerValue(v, 0, 10);
                 if (!n) return Bad("--iterations", v, "a whole number from 0 to 10");
                 // The value is narrowed to int and applied through setIterationsBar in the
                 // Palettes phase.
                 p.Set(Phase::Palettes, [n = static_cast<int>(*n)](Studio& s) { s.setIterationsBar(n); });
                 return {};
               }});
}

// Options window (as "Submit and close" would set them).
void AddOptionWindowFlags(std::vector<FlagEntry>& f) {
  // RealFlag parses the value as a double and hands it to the setter.
  f.push_back(
      RealFlag("--fixed-angle", "angle of / and backslash", [](Studio& s, double v) { s.state.FixedAngle = v; }));
  f.push_back(RealFlag("--random-angle", "base angle of @", [](Studio& s, double v) { s.state.RandomAngle = v; }));
  f.push_back(RealFlag("--space", "step length of f", [](Studio& s, double v) { s.state.SpaceValue = v; }));
  // The auto-size and auto-angle flags each take + or -, and each ticks its box before choosing
  // the direction.
  f.push_back(AutoFlag("--auto-size", "tick \"Auto size inc/decrease\" with direction + or -", true));
  f.push_back(AutoFlag("--auto-angle", "tick \"Auto angle inc/decrease\" with direction + or -", false));

  // Each StarFlag names the DesignState member that its text replaces.
  f.push_back(StarFlag("--star-a", "replacement of * after a (Text2)", &DesignState::ParamRuleA));
  f.push_back(StarFlag("--star-b", "replacement of * after b (Text6)", &DesignState::ParamRuleB));
  f.push_back(StarFlag("--star-pg", "replacement of * after p or g (Text7)", &DesignState::ParamRulePG));
  f.push_back(StarFlag("--star-sub-a", "replacement of * after A (Text8)", &DesignState::ParamRuleSubA));
  f.push_back(StarFlag("--star-sub-b", "replacement of * after B (Text9)", &DesignState::ParamRuleSubB));
  // p and g share ObjectBoxFlag and differ only in the options box they fill.
  f.push_back(ObjectBoxFlag("--object-p", 'p'));
  f.push_back(ObjectBoxFlag("--object-g", 'g'));
  // Loads the input image through the load-image dialog.
  f.push_back({"--image", "FILE", "load an uncompressed 24-bit TGA as the input image",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--image", v, "a file");
                 // The Image phase opens the dialog, types the path, then loads. A load failure
                 // stops the run through SetChecked.
                 p.SetChecked(Phase::Image, [v](Studio& s) {
                   s.openLoadImage();
                   s.loadImage.Text1 = v;
                   return s.loadInputImage();
                 });
                 return {};
               }});
  // Image ticks only set plan fields at parse time.
  f.push_back(
      ImageTickFlag("--zbuffer", "tick \"Use bitmap as Z buffer\" (needs --image)", &BatchPlan::ImageTicks::zbuffer));
  f.push_back(ImageTickFlag("--affect-size", "tick \"Affect Size\": objects grow with the image's brightness",
                            &BatchPlan::ImageTicks::affectSize));
  // --affect-zbuffer and --no-affect-zbuffer write the same field at parse time, so whichever
  // comes last on the command line wins.
  f.push_back({"--affect-zbuffer", nullptr,
               "\"Affect ZBuffer\": objects are lifted by the brightness (ticked unless --no-affect-zbuffer)",
               [](Plan& p, const std::string&) {
                 p.imageTicks.affectZBuffer = true;
                 p.imageTicks.given = true;
                 return std::string();
               }});
  // Stores false explicitly and still marks given, so the untick is recorded as a choice and not
  // as a missing flag.
  f.push_back({"--no-affect-zbuffer", nullptr, "untick \"Affect ZBuffer\": the image does not lift the objects",
               [](Plan& p, const std::string&) {
                 p.imageTicks.affectZBuffer = false;
                 p.imageTicks.given = true;
                 return std::string();
               }});
}

// Controls and Display palettes.
void AddPaletteFlags(std::vector<FlagEntry>& f) {
  // BarFlag checks an inclusive integer range and passes the value to the bar's setter in the
  // palette phase.
  f.push_back(BarFlag("--size", "the size bar (1..170)", 1, 170, [](Studio& s, int v) { s.setSizeBar(v); }));
  f.push_back(BarFlag("--angle", "the angle bar (0..180)", 0, 180, [](Studio& s, int v) { s.setAngleBar(v); }));
  // The decay bar's range is 0 to 90.
  f.push_back(BarFlag("--decay-bar", "the decay bar (0..90; the decay is a third of it)", 0, 90,
                      [](Studio& s, int v) { s.setDecayBar(v); }));
  f.push_back(
      BarFlag("--viewpoint", "the viewpoint bar (50..1900)", 50, 1900, [](Studio& s, int v) { s.setViewPointBar(v); }));
  // Only the uppercase letters are accepted, and the single character is passed to pressViewAxis.
  f.push_back({"--view", "X|Y|Z", "the axis of view", [](Plan& p, const std::string& v) -> std::string {
                 if (v != "X" && v != "Y" && v != "Z") return Bad("--view", v, "X, Y or Z");
                 p.Set(Phase::Palettes, [axis = v[0]](Studio& s) { s.pressViewAxis(axis); });
                 return {};
               }});
  // Presses the Display palette's near-parallel view button in the Palettes phase.
  f.push_back({"--parallel", nullptr, "near-parallel view (the Display palette's A)", [](Plan& p, const std::string&) {
                 p.Set(Phase::Palettes, [](Studio& s) { s.pressParallel(); });
                 return std::string();
               }});
  f.push_back({"--redraw-on", nullptr, "keep drawings in the persistent canvas (Redraw On) before the walk",
               [](Plan& p, const std::string&) {
                 p.Set(Phase::Palettes, [](Studio& s) { s.redrawOn(); });
                 return std::string();
               }});
  f.push_back({"--axes", nullptr, "draw the turtle's axes (Axis  ON)", [](Plan& p, const std::string&) {
                 p.Set(Phase::Palettes, [](Studio& s) { s.pressAxisOn(); });
                 return std::string();
               }});
  // For each pass, shows that generation on the canvas and exports it as a numbered picture.
  f.push_back({"--frames", "DIR",
               "after the walk, write the canvas after each pass as DIR/pass-00.png, pass-01.png, ... (the Generations "
               "window's pictures)",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--frames", v, "a folder");
                 p.after.push_back([v](Studio& s, std::ostream&) -> Status {
                   std::error_code error;
                   // The error_code overload reports failure through the status instead of
                   // throwing, and a folder that already exists is not an error.
                   std::filesystem::create_directories(v, error);
                   if (error) return Status::Fail("Cannot make the folder " + v + ": " + error.message() + ".");
                   // k runs from 0 to Passes inclusive, so Passes 3 writes four files, pass-00.png
                   // to pass-03.png.
                   for (int k = 0; k <= s.generations.Passes; ++k) {
                     if (Status shown = s.showGeneration(k); !shown.ok()) return shown;
                     char name[32];
                     // %02d pads to two digits. A pass of 100 or more gives "pass-100.png", which
                     // still fits the 32-byte buffer.
                     std::snprintf(name, sizeof name, "pass-%02d.png", k);
                     // The first failing show or export stops the loop and returns its status, so
                     // the pictures already written stay on disk.
                     if (Status written = s.exportCanvas(std::filesystem::path(v) / name); !written.ok()) return written;
                   }
                   return {};
                 });
                 return {};
               }});
  // Fits the view, clears the canvas and redraws after the walk.
  f.push_back({"--fit", nullptr,
               "after the walk, set CENTER so the drawing lies in the middle of the canvas (View > Fit drawing), "
               "clear the canvas and draw again",
               [](Plan& p, const std::string&) {
                 p.keepsMesh = true;  // the drawn objects' box is measured on their solids
                 p.after.push_back([](Studio& s, std::ostream&) -> Status {
                   // Fits first, then clears, then presses the current mode to walk again. That
                   // new walk may wait at i, and RunPlan answers those waits with the remaining
                   // --input values.
                   if (Status fitted = s.fitDrawing(); !fitted.ok()) return fitted;
                   s.pressClear();
                   return s.pressCurrentMode();
                 });
                 return std::string();
               }});
  // Sets where the origin sits on the canvas.
  f.push_back({"--center", "X,Y", "the origin on the canvas, in pixels (TextCx, TextcY)",
               [](Plan& p, const std::string& v) -> std::string {
                 auto xy = Fields(v, ',', 2);
                 // Both coordinates must read as numbers, but they are stored as the text that was
                 // given.
                 if (!xy || !RealValue((*xy)[0]) || !RealValue((*xy)[1])) return Bad("--center", v, "X,Y numbers");
                 p.Set(Phase::Palettes, [xy = *xy](Studio& s) {
                   s.display.TextCx = xy[0];
                   s.display.TextcY = xy[1];
                 });
                 return {};
               }});
  // Sets the FROM box.
  f.push_back(
      {"--from", "N", "the FROM box: first object number drawn", [](Plan& p, const std::string& v) -> std::string {
         if (!RealValue(v)) return Bad("--from", v, "a number");
         // Runs in the AfterLaunch phase because launching the system empties FROM and TO. A
         // setter in an earlier phase would be lost.
         p.Set(Phase::AfterLaunch, [v](Studio& s) { s.display.Text2 = v; });
         return {};
       }});
  // Sets the TO box, which also takes the literal "All".
  f.push_back({"--to", "N|All", "the TO box: last object number drawn (All: 10000)",
               [](Plan& p, const std::string& v) -> std::string {
                 // "All" is stored as typed; any other value must read as a number.
                 if (v != "All" && !RealValue(v)) return Bad("--to", v, "a number or All");
                 p.Set(Phase::AfterLaunch, [v](Studio& s) { s.display.Text4 = v; });
                 return {};
               }});
  // Queues an answer for the next wait at symbol i.
  f.push_back({"--input", "TEXT", "answers the walk's wait at symbol i; repeat it for later waits",
               [](Plan& p, const std::string& v) {
                 // Answers are taken in command-line order by a single counter shared by the walk
                 // and every after-walk redraw. When they run out, the wait is stopped instead.
                 p.inputs.push_back(v);
                 return std::string();
               }});
}

// Run.
void AddRunFlags(std::vector<FlagEntry>& f) {
  // Sets the rewriting mode.
  f.push_back({"--mode", "standard|stochastic|context", "the Modes menu: which rewriting button is pressed",
               [](Plan& p, const std::string& v) -> std::string {
                 // When --mode is absent, RunPlan uses the project's mode if --project was given,
                 // and Standard otherwise.
                 if (v == "standard")
                   p.mode = RewritingMode::Standard;
                 else if (v == "stochastic")
                   p.mode = RewritingMode::Stochastic;
                 else if (v == "context")
                   p.mode = RewritingMode::Context;
                 else
                   return Bad("--mode", v, "standard, stochastic or context");
                 return {};
               }});
  // Opens a project before the boxes are set.
  f.push_back({"--project", "FILE.vlt", "open a project before any other flag sets a box (they then change it); its mode and seed hold unless --mode or --seed is given",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--project", v, "a project file");
                 // Only the path is stored. RunPlan opens it before any setter runs, so later
                 // setters change its values.
                 p.project = v;
                 return {};
               }});
  // Saves the project before the press.
  f.push_back({"--save-project", "FILE.vlt", "save the project once every box is set and the mode chosen, before the press",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--save-project", v, "a file name");
                 // RunPlan saves after all setters and after the mode is chosen, but before the
                 // rewriting button is pressed.
                 p.saveProject = v;
                 return {};
               }});
  // Sets the seed of the random source.
  f.push_back({"--seed", "N", "start the random source from seed N instead of the fixed start",
               [](Plan& p, const std::string& v) -> std::string {
                 // The bound is 2^62 inclusive, 4611686018427387904. The accepted value is never
                 // negative, so the cast to uint64_t keeps it.
                 auto n = IntegerValue(v, 0, (1LL << 62));
                 if (!n) return Bad("--seed", v, "a whole number from 0 to 2^62");
                 // RunPlan passes the seed to the studio options, and it passes it again after a
                 // project opens so that it overrides the project's seed.
                 p.seed = static_cast<uint64_t>(*n);
                 return {};
               }});
  // Stores the home folder path.
  f.push_back({"--home", "DIR", "the home folder (else $VELTRIN_HOME, else ~/Veltrin)",
               [](Plan& p, const std::string& v) -> std::string {
                 // The path is stored as given and resolved by HomeFolder::Resolve when the run
                 // starts.
                 if (v.empty()) return Bad("--home", v, "a folder");
                 p.home = v;
                 return {};
               }});
}

// Output.
void AddOutputFlags(std::vector<FlagEntry>& f) {
  // Prints the expanded string on its own line.
  f.push_back(
      {"--print-string", nullptr, "print the expanded string alone on one line", [](Plan& p, const std::string&) {
         p.printString = true;
         // printsData sends the walk's result lines and the written-file list to stderr, so stdout
         // carries only the printed data.
         p.printsData = true;
         return std::string();
       }});
  // Prints every message line from the run.
  f.push_back({"--messages", nullptr, "print every line the message strip showed during the run, in order",
               [](Plan& p, const std::string&) {
                 // This also makes RunPlan keep a transcript of the message strip, which is
                 // printed in order after a successful run.
                 p.printMessages = true;
                 p.printsData = true;
                 return std::string();
               }});
  // Forces the progress line on.
  f.push_back({"--progress", nullptr, "show the progress line on stderr even when it is not a terminal",
               [](Plan& p, const std::string&) {
                 // Shows the progress line even when stderr is not a terminal. --quiet still turns
                 // it off, and a run with --report never shows it.
                 p.progress = true;
                 return std::string();
               }});
  // Turns off the run's non-data output.
  f.push_back({"--quiet", nullptr,
               "print neither the walk's result line, the list of files written nor the progress line",
               [](Plan& p, const std::string&) {
                 // Hides the progress line, the walk report and the written-file list, but not
                 // refusals, which are still printed on stderr.
                 p.quiet = true;
                 return std::string();
               }});
  // OutputFlag prints data from the studio to the output stream.
  f.push_back(OutputFlag("--cells", "print the recorded cells: index, x, y, z, mark, string position",
                         [](Studio& s, std::ostream& out) {
                           // Only the first RecordedCells(s.state) entries of s.cells are printed.
                           const size_t n = RecordedCells(s.state);
                           for (size_t i = 0; i < n; ++i) {
                             const Cell& c = s.cells[i];
                             // Prints one tab-separated line per cell, with the coordinates
                             // formatted by NumberText.
                             out << i << '\t' << NumberText(c.x) << '\t' << NumberText(c.y) << '\t' << NumberText(c.z)
                                 << '\t' << c.mark << '\t' << c.stringPosition << '\n';
                           }
                           return Status{};
                         }));
  // Prints the Info window's listing as it stands when this action runs.
  f.push_back(OutputFlag("--info", "print the Info window's listing", [](Studio& s, std::ostream& out) {
    for (const std::string& line : s.info.Lines()) out << line << '\n';
    return Status{};
  }));
  // Writes a fitted 3D view picture.
  f.push_back({"--view-png", "FILE.png",
               "write the 3D view of the drawn objects as a PNG picture, fitted (needs an OpenGL 3.3 display: "
               "under xvfb-run on a machine without one)",
               [](Plan& p, const std::string& v) -> std::string {
                 // The extension is compared in lowercase, so "FILE.PNG" is accepted.
                 if (LowercaseExtension(v) != ".png") return Bad("--view-png", v, "a file name ending in .png");
                 // Setting keepsMesh sets studio.keepMesh for the whole run.
                 p.keepsMesh = true;
                 p.after.push_back([v](Studio& s, std::ostream&) { return s.saveFittedViewPicture(v); });
                 return {};
               }});
  // Sets the size of the --view-png picture.
  f.push_back({"--view-size", "WxH", "the size of the --view-png picture in pixels (1280x800 unless given; at most 8192x8192)",
               [](Plan& p, const std::string& v) -> std::string {
                 // ParseViewSize reads WxH and supplies its own error text, which is passed on to
                 // Bad.
                 const Result<std::pair<int, int>> size = ParseViewSize(v);
                 if (!size.ok()) return Bad("--view-size", v, size.error());
                 p.Set(Phase::Options, [w = size->first, h = size->second](Studio& s) {
                   s.view3d.PictureWidth = w;
                   s.view3d.PictureHeight = h;
                 });
                 return {};
               }});
  // Sets the direction the --view-png picture looks along.
  f.push_back({"--view-axis", "x|y|z|iso",
               "the direction the --view-png picture looks along: the canvas's X, Y or Z view, or from above a "
               "corner (iso, the default)",
               [](Plan& p, const std::string& v) -> std::string {
                 // ParseViewAxis supplies its own error text for values it rejects.
                 const Result<ViewAxis3> axis = ParseViewAxis(v);
                 if (!axis.ok()) return Bad("--view-axis", v, axis.error());
                 p.Set(Phase::Options, [a = *axis](Studio& s) { s.view3d.PictureAxis = a; });
                 return {};
               }});
  // Renders the walk's POV-Ray scene to a PNG after the walk.
  f.push_back({"--render", "FILE.png",
               "render the walk's POV-Ray scene (written as --pov does, ticked when not given) with povray "
               "and the shipped library, framed on the drawn objects along the canvas's view",
               [](Plan& p, const std::string& v) -> std::string {
                 if (LowercaseExtension(v) != ".png") return Bad("--render", v, "a file name ending in .png");
                 p.keepsMesh = true;
                 // The POV-Ray export is ticked in the GrammarBoxes phase so that the walk writes
                 // the scene that RenderToFile renders afterwards.
                 p.Set(Phase::GrammarBoxes, [](Studio& s) {
                   // When Check1 is already ticked, for example by an earlier --pov setter, it is
                   // left alone, so the click handler is not run a second time.
                   if (s.grammar.Check1) return;
                   s.grammar.Check1 = true;
                   s.clickCheck1();
                 });
                 p.after.push_back([v](Studio& s, std::ostream&) { return RenderToFile(s, v); });
                 return {};
               }});
  // Sets the size of the --render picture.
  f.push_back({"--render-size", "WxH",
               "the size of the --render picture in pixels (640x480 unless given; at most 8192x8192)",
               [](Plan& p, const std::string& v) -> std::string {
                 // Uses the same WxH parser as --view-size, so the same limits apply.
                 const Result<std::pair<int, int>> size = ParseViewSize(v);
                 if (!size.ok()) return Bad("--render-size", v, size.error());
                 p.Set(Phase::Options, [w = size->first, h = size->second](Studio& s) {
                   s.renderRequest.width = w;
                   s.renderRequest.height = h;
                 });
                 return {};
               }});
  // Sets the quality for --render.
  f.push_back({"--render-quality", "0..11", "POV-Ray's quality for --render (9 unless given)",
               [](Plan& p, const std::string& v) -> std::string {
                 // The quality must be a whole number from 0 to 11 inclusive, and it is narrowed
                 // to int.
                 const std::optional<long long> q = IntegerValue(v, 0, 11);
                 if (!q) return Bad("--render-quality", v, "a whole number from 0 to 11");
                 p.Set(Phase::Options, [q = static_cast<int>(*q)](Studio& s) { s.renderRequest.quality = q; });
                 return {};
               }});
  // Writes the drawn objects as a mesh file.
  f.push_back({"--mesh", "FILE.obj|FILE.glb|FILE.stl",
               "write the drawn objects as a mesh: Wavefront OBJ (with FILE.mtl), glTF binary or binary STL, "
               "by its name",
               [](Plan& p, const std::string& v) -> std::string {
                 // MeshFormatOf picks the format from the file name. A name it does not recognise
                 // is refused at parse time.
                 if (!MeshFormatOf(v)) return Bad("--mesh", v, "a file name ending in .obj, .glb or .stl");
                 p.keepsMesh = true;
                 p.after.push_back([v](Studio& s, std::ostream&) { return s.exportMesh(v); });
                 return {};
               }});
  // Turns off the walk's STL file of cubes.
  f.push_back({"--no-walk-stl", nullptr,
               "the walk does not write its STL file of cubes (PruebaSTL.STL in the home folder), which can "
               "grow to gigabytes; --save-stl-cubes still writes it after the walk",
               [](Plan& p, const std::string&) {
                 // Clears writesWalkStl, which RunPlan copies to studio.writeWalkStl before the
                 // walk.
                 p.writesWalkStl = false;
                 return std::string();
               }});
  // Writes the visible canvas to a file.
  f.push_back({"--canvas", "FILE.png|FILE.bmp", "write the visible canvas as a PNG or 24-bit BMP file, by its name",
               [](Plan& p, const std::string& v) -> std::string {
                 // The lowercase extension must be .bmp or .png, and exportCanvas chooses the
                 // format from the name.
                 if (LowercaseExtension(v) != ".bmp" && LowercaseExtension(v) != ".png")
                   return Bad("--canvas", v, "a file name ending in .png or .bmp (the formats written)");
                 p.after.push_back([v](Studio& s, std::ostream&) { return s.exportCanvas(v); });
                 return {};
               }});
}

// --help.
void AddHelpFlag(std::vector<FlagEntry>& f) {
  // Only sets help. RunBatch then prints BatchHelp and returns 0 without running anything else.
  f.push_back({"--help", nullptr, "this list", [](Plan& p, const std::string&) {
                 p.help = true;
                 return std::string();
               }});
}

// --explain N and --explain-at P: the chain of passes and rules behind an object or a symbol.
FlagEntry ExplainFlag(const char* name, const char* argument, const char* help) {
  // The mode comes from the flag name: "--explain" counts objects from 0, and every other name
  // counts string positions from 1.
  const bool object = std::string_view(name) == "--explain";
  return {name, argument, help, [name, object](Plan& p, const std::string& v) -> std::string {
            // The upper bound is the largest long, because the value is later cast to long for
            // objects and to size_t for positions.
            auto n = IntegerValue(v, object ? 0 : 1, std::numeric_limits<long>::max());
            if (!n) return Bad(name, v, object ? "an object number from 0" : "a string position from 1");
            p.printsData = true;
            p.after.push_back([object, n = *n](Studio& s, std::ostream& out) -> Status {
              // Explains either an object or a string position, depending on which flag built this
              // action.
              auto e = object ? s.explainObject(static_cast<long>(n)) : s.explainPosition(static_cast<size_t>(n));
              // A failing Result becomes a failing Status, which stops the after-walk actions that
              // follow.
              if (!e.ok()) return Status::Fail(e.error());
              for (const std::string& line : e->lines) out << line << '\n';
              return {};
            });
            return {};
          }};
}

// After-walk actions, in the order given.
void AddAfterWalkFlags(std::vector<FlagEntry>& f) {
  // After the walk, saves the L-system string under the given name.
  f.push_back({"--save-string", "NAME", "after the walk: \"Save LSystem string\" as Grammars/NAME",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--save-string", v, "a file name");
                 // The name goes into Text3 before the save reads it.
                 p.after.push_back([v](Studio& s, std::ostream&) {
                   s.grammar.Text3 = v;
                   return s.saveLSystemString();
                 });
                 return {};
               }});
  // ActionFlag binds an after-walk action to a Studio member function.
  f.push_back(
      ActionFlag("--save-stl-cubes", "after the walk: \"Save STL Cubes\" (PruebaSTL.STL)", &Studio::saveStlCubes));
  f.push_back(
      ActionFlag("--save-rhino-points", "after the walk: \"Save RhinoScript Points\"", &Studio::saveRhinoPoints));
  f.push_back(ActionFlag("--save-rhino-lines", "after the walk: \"Save RhinoScripts Lines\"", &Studio::saveRhinoLines));
  // Saves the nodes after the walk.
  f.push_back(ActionFlag("--save-nodes", "after the walk: \"Save Nodes 1\" (Prueba.buf)", &Studio::saveNodes));
  // Saves the canvas after the walk.
  f.push_back({"--save-canvas", nullptr,
               "after the walk: \"Save Canvas\" (Canvas.bmp); turns Redraw On before the walk so the picture "
               "holds the drawing",
               [](Plan& p, const std::string&) {
                 // The saved picture is the persistent canvas: without Redraw On it would hold
                 // an empty grid, so the batch, knowing its plan, turns it on first.
                 p.Set(Phase::Palettes, [](Studio& s) { s.redrawOn(); });
                 // The save is queued after the walk, while the Redraw On setter queued just above
                 // runs before the walk.
                 p.after.push_back([](Studio& s, std::ostream&) { return s.saveCanvas(); });
                 return std::string();
               }});
  f.push_back(SaveImageFlag("--save-tga", "after the walk: save the output image as TGA", &Studio::saveOutputTga));
  f.push_back(SaveImageFlag("--save-bmp", "after the walk: save the output image as BMP", &Studio::saveOutputBmp));
  f.push_back(SaveImageFlag("--save-png", "after the walk: save the output image as PNG", &Studio::saveOutputPng));
  f.push_back(
      ActionFlag("--check-intersections", "after the walk: \"Controlar intersecciones\"", &Studio::checkIntersections));
  // After the walk, prints the Data window's listing of cells FROM to TO.
  f.push_back({"--list-cells", "FROM,TO", "after the walk: print the Data window's listing of cells FROM to TO",
               [](Plan& p, const std::string& v) -> std::string {
                 auto ft = Fields(v, ',', 2);
                 // Both bounds must read as numbers, and they are stored as the text that was
                 // given.
                 if (!ft || !RealValue((*ft)[0]) || !RealValue((*ft)[1]))
                   return Bad("--list-cells", v, "FROM,TO numbers");
                 p.printsData = true;
                 p.after.push_back([ft = *ft](Studio& s, std::ostream& out) {
                   // The Data window is shown before its FROM and TO boxes are filled.
                   s.showData();
                   s.data.Text2 = ft[0];
                   s.data.Text3 = ft[1];
                   Status listed = s.listCells();
                   // Text1 is written whether or not listCells succeeded, and the returned status
                   // then decides whether later actions run. No newline is added after it.
                   out << s.data.Text1;
                   return listed;
                 });
                 return {};
               }});
  // After the walk, runs "Dibujar nodo" for cell N.
  f.push_back({"--mark-node", "N", "after the walk: \"Dibujar nodo\" for cell N",
               [](Plan& p, const std::string& v) -> std::string {
                 if (!RealValue(v)) return Bad("--mark-node", v, "a cell number");
                 p.after.push_back([v](Studio& s, std::ostream&) {
                   // The progress window is opened and its box filled before markNode reads it.
                   s.openProgress();
                   s.progress.Text1 = v;
                   return s.markNode();
                 });
                 return {};
               }});
  // --explain and --explain-at share ExplainFlag and differ only in the name that selects the
  // mode.
  f.push_back(ExplainFlag("--explain", "N",
                          "after the walk: print where object N (from 0, as FROM and TO count) came from, pass by "
                          "pass back to the axiom"));
  f.push_back(ExplainFlag("--explain-at", "P",
                          "after the walk: print where the symbol at position P (from 1) of the expanded string "
                          "came from"));
}

// Flags are added group by group, so the vector holds them in the order these calls make.
std::vector<FlagEntry> MakeFlags() {
  std::vector<FlagEntry> f;
  AddGrammarFileFlags(f);
  AddGrammarBoxFlags(f);
  AddRuleTableFlags(f);
  AddEmptyContextFlags(f);
  AddIterationFlags(f);
  AddOptionWindowFlags(f);
  AddPaletteFlags(f);
  AddRunFlags(f);
  AddOutputFlags(f);
  AddAfterWalkFlags(f);
  AddSweepFlags(f);
  AddHelpFlag(f);
  return f;
}

}  // namespace

// The list is built once, on the first call, and every later call returns the same vector.
const std::vector<FlagEntry>& BatchFlags() {
  static const std::vector<FlagEntry> flags = MakeFlags();
  return flags;
}

}  // namespace veltrin
