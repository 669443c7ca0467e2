// The flags of veltrin-batch.

#include <sstream>

#include "cli/batch_plan.h"
#include "cli/flag_values.h"
#include "common/number_text.h"

namespace veltrin {

namespace {

using Plan = BatchPlan;

std::string Bad(const std::string& flag, const std::string& value, const std::string& expected) {
  return "bad value for " + flag + ": \"" + value + "\" (expected " + expected + ")";
}

// --rule-a K=TEXT and --rule-b K=TEXT: the Grammar window's rule boxes of step K.
FlagSpec RuleFlag(const char* name, char symbol) {
  return {name, "K=TEXT", symbol == 'a' ? "rule of a for step K (0..6), as typed in Text0A..Text6A"
                                        : "rule of b for step K (0..6), as typed in Text0B..Text6B",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            auto kv = IndexedText(v, 0, kSteps - 1);
            if (!kv) return Bad(name, v, "K=TEXT with K from 0 to 6");
            p.Set(Phase::GrammarBoxes, [symbol, kv = *kv](Studio& s) {
              (symbol == 'a' ? s.grammar.TextA : s.grammar.TextB)[static_cast<size_t>(kv.first)] = kv.second;
            });
            return {};
          }};
}

FlagSpec StochasticFlag(const char* name, char symbol) {
  return {name, "K=TEXT", "stochastic rule of this symbol for step K (0..6)",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            auto kv = IndexedText(v, 0, kSteps - 1);
            if (!kv) return Bad(name, v, "K=TEXT with K from 0 to 6");
            p.Set(Phase::RuleTables, [symbol, kv = *kv](Studio& s) {
              s.state.Rules(symbol).StochasticRule[static_cast<size_t>(kv.first)] = kv.second;
            });
            return {};
          }};
}

FlagSpec ContextFlag(const char* name, char symbol) {
  return {name, "K:J=LEFT,RIGHT,PRODUCTION",
          "context rule J (1..5) of step K (0..6); the production may be empty and holds any further commas",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            const std::string expected = "K:J=LEFT,RIGHT,PRODUCTION with K 0..6 and J 1..5";
            auto step = IndexedText(v, 0, kSteps - 1, ':');
            if (!step) return Bad(name, v, expected);
            auto rule = IndexedText(step->second, 1, kContextRules, '=');
            if (!rule) return Bad(name, v, expected);
            auto fields = Fields(rule->second, ',', 3);
            if (!fields) return Bad(name, v, expected);
            p.Set(Phase::RuleTables, [symbol, k = step->first, j = rule->first, f = *fields](Studio& s) {
              s.state.Rules(symbol).ContextRules[static_cast<size_t>(k)][static_cast<size_t>(j - 1)] = {f[0], f[1], f[2]};
            });
            return {};
          }};
}

FlagSpec ContextOnFlag(const char* name, char symbol) {
  return {name, "K", "switch the context rules of step K (0..6) on",
          [name, symbol](Plan& p, const std::string& v) -> std::string {
            auto k = IntegerValue(v, 0, kSteps - 1);
            if (!k) return Bad(name, v, "a step from 0 to 6");
            p.Set(Phase::RuleTables,
                  [symbol, k = *k](Studio& s) { s.state.Rules(symbol).ContextEnabled[static_cast<size_t>(k)] = true; });
            return {};
          }};
}

FlagSpec TextFlag(const char* name, const char* help, Phase phase, std::function<void(Studio&, const std::string&)> set) {
  return {name, "TEXT", help, [phase, set](Plan& p, const std::string& v) -> std::string {
            p.Set(phase, [set, v](Studio& s) { set(s, v); });
            return {};
          }};
}

FlagSpec NumberBoxFlag(const char* name, const char* help, std::function<void(Studio&, const std::string&)> set) {
  return {name, "N", help, [name, set](Plan& p, const std::string& v) -> std::string {
            if (!RealValue(v)) return Bad(name, v, "a number");
            p.Set(Phase::GrammarBoxes, [set, v](Studio& s) { set(s, v); });
            return {};
          }};
}

FlagSpec SymbolsFlag(const char* name, const char* help, std::function<std::array<std::string, 6>&(Studio&)> boxes) {
  return {name, "S0,S1,S2,S3,S4,S5", help, [name, boxes](Plan& p, const std::string& v) -> std::string {
            auto f = Fields(v, ',', 6);
            if (!f) return Bad(name, v, "six comma-separated symbol texts");
            p.Set(Phase::GrammarBoxes, [boxes, f = *f](Studio& s) {
              auto& b = boxes(s);
              for (size_t i = 0; i < 6; ++i) b[i] = f[i];
            });
            return {};
          }};
}

std::vector<FlagSpec> MakeFlags() {
  std::vector<FlagSpec> f;
  // --- Grammar window boxes.
  f.push_back(TextFlag("--axiom", "the axiom (TextAxioma)", Phase::GrammarBoxes,
                       [](Studio& s, const std::string& v) { s.grammar.TextAxioma = v; }));
  f.push_back(RuleFlag("--rule-a", 'a'));
  f.push_back(RuleFlag("--rule-b", 'b'));
  f.push_back(TextFlag("--macro", "the macro text of M (MText)", Phase::GrammarBoxes,
                       [](Studio& s, const std::string& v) { s.grammar.MText = v; }));
  f.push_back(NumberBoxFlag("--r-length", "length box of R (TextNumR)",
                            [](Studio& s, const std::string& v) { s.grammar.TextNumR = v; }));
  f.push_back(NumberBoxFlag("--s-length", "length box of S (TextNumS)",
                            [](Studio& s, const std::string& v) { s.grammar.TextNumS = v; }));
  f.push_back(SymbolsFlag("--r-symbols", "the six symbol boxes of R",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextR; }));
  f.push_back(SymbolsFlag("--s-symbols", "the six symbol boxes of S",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextS; }));
  f.push_back(SymbolsFlag("--w-symbols", "the six symbol boxes of W",
                          [](Studio& s) -> std::array<std::string, 6>& { return s.grammar.TextW; }));
  f.push_back({"--random-length-r", nullptr, "tick \"Allow random length\" of R", [](Plan& p, const std::string&) {
                 p.Set(Phase::GrammarBoxes, [](Studio& s) {
                   s.grammar.Check4 = true;
                   s.clickCheck4();
                 });
                 return std::string();
               }});
  f.push_back({"--random-length-s", nullptr, "tick \"Allow random length\" of S", [](Plan& p, const std::string&) {
                 p.Set(Phase::GrammarBoxes, [](Studio& s) {
                   s.grammar.Check5 = true;
                   s.clickCheck5();
                 });
                 return std::string();
               }});
  f.push_back({"--w-rule", "a:K|b:K", "the free symbol w takes rule K (1..7) of a or b; K 0 deletes it",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.size() < 3 || (v[0] != 'a' && v[0] != 'b') || v[1] != ':' || !IntegerValue(v.substr(2), 0, 7)) {
                   return Bad("--w-rule", v, "a:K or b:K with K from 0 to 7");
                 }
                 p.Set(Phase::GrammarBoxes, [v](Studio& s) {
                   s.grammar.optionwa = v[0] == 'a';
                   s.grammar.optionwb = v[0] == 'b';
                   s.grammar.wnumber = v.substr(2);
                 });
                 return {};
               }});

  // --- Rule tables.
  f.push_back(StochasticFlag("--stochastic-a", 'a'));
  f.push_back(StochasticFlag("--stochastic-b", 'b'));
  f.push_back(ContextFlag("--context-a", 'a'));
  f.push_back(ContextFlag("--context-b", 'b'));
  f.push_back(ContextOnFlag("--context-on-a", 'a'));
  f.push_back(ContextOnFlag("--context-on-b", 'b'));

  // --- Options window.
  f.push_back(TextFlag("--empty-context", "replacement of h (hText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextText = v; }));
  f.push_back(TextFlag("--empty-context-a", "replacement of h before A (hAText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextTextA = v; }));
  f.push_back(TextFlag("--empty-context-b", "replacement of h before B (hBText)", Phase::Options,
                       [](Studio& s, const std::string& v) { s.state.EmptyContextTextB = v; }));

  // --- Palettes.
  f.push_back({"--iterations", "N", "the Controls palette's iterations bar (0..10)",
               [](Plan& p, const std::string& v) -> std::string {
                 auto n = IntegerValue(v, 0, 10);
                 if (!n) return Bad("--iterations", v, "a whole number from 0 to 10");
                 p.Set(Phase::Palettes, [n = static_cast<int>(*n)](Studio& s) { s.setIterationsBar(n); });
                 return {};
               }});

  // --- Run.
  f.push_back({"--mode", "standard|stochastic|context", "the Modes menu: which rewriting button is pressed",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v == "standard") p.mode = RewritingMode::Standard;
                 else if (v == "stochastic") p.mode = RewritingMode::Stocastic;
                 else if (v == "context") p.mode = RewritingMode::Context;
                 else return Bad("--mode", v, "standard, stochastic or context");
                 return {};
               }});
  f.push_back({"--seed", "N", "start the random source from seed N instead of the fixed start",
               [](Plan& p, const std::string& v) -> std::string {
                 auto n = IntegerValue(v, 0, (1LL << 62));
                 if (!n) return Bad("--seed", v, "a whole number from 0 to 2^62");
                 p.seed = static_cast<uint64_t>(*n);
                 return {};
               }});
  f.push_back({"--home", "DIR", "the home folder (else $VELTRIN_HOME, else ~/Veltrin)",
               [](Plan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--home", v, "a folder");
                 p.home = v;
                 return {};
               }});

  // --- Output.
  f.push_back({"--print-string", nullptr, "print the expanded string alone on one line",
               [](Plan& p, const std::string&) {
                 p.printString = true;
                 return std::string();
               }});
  f.push_back({"--messages", nullptr, "print the message strip's lines after the run",
               [](Plan& p, const std::string&) {
                 p.printMessages = true;
                 return std::string();
               }});
  f.push_back({"--help", nullptr, "this list", [](Plan& p, const std::string&) {
                 p.help = true;
                 return std::string();
               }});
  return f;
}

}  // namespace

const std::vector<FlagSpec>& BatchFlags() {
  static const std::vector<FlagSpec> flags = MakeFlags();
  return flags;
}

Result<BatchPlan> ParseBatchArguments(const std::vector<std::string>& args) {
  BatchPlan plan;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const FlagSpec* spec = nullptr;
    std::string value;
    bool inlineValue = false;
    for (const FlagSpec& f : BatchFlags()) {
      std::string name = f.name;
      if (arg == name) {
        spec = &f;
        break;
      }
      if (f.argument && arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        spec = &f;
        value = arg.substr(name.size() + 1);
        inlineValue = true;
        break;
      }
    }
    if (!spec) return Result<BatchPlan>::Fail("unknown flag: " + arg + " (see --help)");
    if (spec->argument && !inlineValue) {
      if (i + 1 >= args.size()) return Result<BatchPlan>::Fail(std::string(spec->name) + " needs a value: " + spec->argument);
      value = args[++i];
    }
    std::string error = spec->parse(plan, value);
    if (!error.empty()) return Result<BatchPlan>::Fail(error);
  }
  return plan;
}

std::string BatchHelp() {
  std::ostringstream out;
  out << "Usage: veltrin-batch [FLAGS]\n"
         "Fills the studio's windows from the flags, launches the system, presses the Design palette's\n"
         "rewriting button of the chosen mode, walks the string and runs the after-walk actions.\n"
         "Flags that set boxes are applied in this order, whatever their order on the line: grammar file,\n"
         "Grammar window boxes, rule tables, options, sub-systems, palettes. After-walk actions run in the\n"
         "order given. Exit status: 0 done, 1 the studio refused or failed an action, 2 bad usage.\n\n";
  for (const FlagSpec& f : BatchFlags()) {
    std::string head = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : std::string());
    out << head;
    if (head.size() < 36) out << std::string(36 - head.size(), ' ');
    else out << "\n" << std::string(36, ' ');
    out << f.help << "\n";
  }
  return out.str();
}

}  // namespace veltrin
