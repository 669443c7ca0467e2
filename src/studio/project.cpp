/*
 * Converts a ProjectParts to the line-per-field project text and back. One static table, built
 * once by Fields(), pairs each key with a writer and a reader that reach into ProjectParts through
 * an accessor; the small builder templates differ only in how a value is formatted and checked.
 * WriteProjectText walks the table in its order, so the table's order is the file's order.
 * ReadProjectText finds each key through a map built from the same table, runs that field's reader
 * on its copy of base, and finally requires every table key to have appeared exactly once.
 */
#include "studio/project.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace veltrin {

namespace {

// One field of the file: how its value is written and read back (an empty text when read
// fine, else the reason).
struct Field {
  // The exact text left of " = " on a line. Keys must be distinct, since ReadProjectText's lookup
  // map holds one Field per key.
  std::string key;
  // Returns the value already escaped or formatted, without the line ending; WriteProjectText adds
  // " = " and CR LF around it.
  std::function<std::string(const ProjectParts&)> write;
  // Receives everything after the first " = ". Every reader here checks the whole value before it
  // assigns, so a refused value leaves its member unchanged.
  std::function<std::string(ProjectParts&, std::string_view)> read;
};

// A backslash is doubled, a byte below 0x20 or from 0x7f up becomes \x and two lowercase hex
// digits, and any other byte is copied. For example, a tab gives "\x09" and byte 0xE9 gives
// "\xe9". Spaces are copied as they are, so blanks at either end of a value survive.
std::string EscapeText(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // This is only a lower bound, because each escape makes the output longer than the input.
  out.reserve(text.size());
  for (char c : text) {
    // The cast makes bytes from 0x80 up compare as 128..255, not as negative values where char is
    // signed.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b >= 0x7f) {
      out += "\\x";
      // The high nibble comes first, then the low one: 0xE9 gives 'e' and then '9'.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Accepts both cases, although EscapeText writes only lowercase. It returns -1 for any other
// character, which callers test with >= 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// This is the inverse of EscapeText. A raw control or non-ASCII byte inside a value is refused
// rather than kept, so any such byte must arrive escaped.
Result<std::string> UnescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      return Result<std::string>::Fail("a byte outside printable ASCII must be written as \\xHH");
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // "\\\\" in the file gives one backslash, and ++k skips the second one.
    if (k + 1 < text.size() && text[k + 1] == '\\') {
      out += '\\';
      ++k;
    } else if (k + 3 < text.size() && text[k + 1] == 'x' && HexDigit(text[k + 2]) >= 0 &&
               HexDigit(text[k + 3]) >= 0) {
      // "\x41" gives 4*16+1 = 65, which is 'A'. Adding 3 to k, plus the loop's ++k, steps past all
      // four characters.
      out += static_cast<char>(HexDigit(text[k + 2]) * 16 + HexDigit(text[k + 3]));
      k += 3;
    } else {
      // A lone backslash at the end or one followed by any other character, such as "\q", fails
      // the whole value.
      return Result<std::string>::Fail("a backslash must be followed by another or by xHH");
    }
  }
  return out;
}

// std::to_chars without a format gives the shortest text that parses back to the same double. For
// example, 30.0 gives "30" and 0.1 gives "0.1". Sixty-four bytes is more than any double needs.
std::string NumberText(double v) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

template <class Get>
void Text(std::vector<Field>& f, std::string key, Get get) {
  f.push_back({std::move(key), [get](const ProjectParts& p) { return EscapeText(get(p)); },
               [get](ProjectParts& p, std::string_view v) -> std::string {
                 Result<std::string> text = UnescapeText(v);
                 if (!text.ok()) return text.error();
                 get(p) = std::move(*text);
                 return {};
               }});
}

template <class Get>
void Whole(std::vector<Field>& f, std::string key, Get get, long long lo, long long hi) {
  f.push_back({std::move(key), [get](const ProjectParts& p) { return std::to_string(get(p)); },
               [get, lo, hi](ProjectParts& p, std::string_view v) -> std::string {
                 long long n = 0;
                 const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
                 if (error != std::errc() || end != v.data() + v.size() || n < lo || n > hi) {
                   return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " was expected";
                 }
                 get(p) = static_cast<std::remove_reference_t<decltype(get(p))>>(n);
                 return {};
               }});
}

template <class Get>
void Real(std::vector<Field>& f, std::string key, Get get, double lo = -std::numeric_limits<double>::max(),
          double hi = std::numeric_limits<double>::max()) {
  f.push_back({std::move(key), [get](const ProjectParts& p) { return NumberText(get(p)); },
               [get, lo, hi](ProjectParts& p, std::string_view v) -> std::string {
                 double x = 0;
                 const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), x);
                 // std::from_chars accepts "inf" and "nan", so isfinite is what refuses them. Text
                 // such as "1e400" fails with result_out_of_range instead.
                 if (error != std::errc() || end != v.data() + v.size() || !std::isfinite(x) || x < lo || x > hi) {
                   // With the default bounds, the message shows -1.7976931348623157e+308 to
                   // 1.7976931348623157e+308.
                   return "a number from " + NumberText(lo) + " to " + NumberText(hi) + " was expected";
                 }
                 get(p) = x;
                 return {};
               }});
}

template <class Get>
void Tick(std::vector<Field>& f, std::string key, Get get) {
  f.push_back({std::move(key), [get](const ProjectParts& p) { return std::string(get(p) ? "1" : "0"); },
               [get](ProjectParts& p, std::string_view v) -> std::string {
                 if (v != "0" && v != "1") return "0 or 1 was expected";
                 get(p) = v == "1";
                 return {};
               }});
}

// A one-letter choice such as the view's axis.
template <class Get>
void Letter(std::vector<Field>& f, std::string key, Get get, std::string_view letters) {
  // The value must be exactly one character from letters, and the test is case-sensitive, so "x"
  // is refused for "XYZ".
  f.push_back({std::move(key), [get](const ProjectParts& p) { return std::string(1, get(p)); },
               [get, letters](ProjectParts& p, std::string_view v) -> std::string {
                 if (v.size() != 1 || letters.find(v[0]) == std::string_view::npos) {
                   return "one of " + std::string(letters) + " was expected";
                 }
                 get(p) = v[0];
                 return {};
               }});
}

// Separate mutable and const accessors are passed as function pointers, to which the captureless
// lambdas below convert. Only the bar's Value is written and read.
void Bar(std::vector<Field>& f, const std::string& key, ScrollBar& (*bar)(ProjectParts&),
         const ScrollBar& (*cbar)(const ProjectParts&), int lo, int hi) {
  // Only the const accessor is captured for writing, because the writer receives a const
  // ProjectParts.
  f.push_back({key, [cbar](const ProjectParts& p) { return std::to_string(cbar(p).Value); },
               [bar, lo, hi](ProjectParts& p, std::string_view v) -> std::string {
                 long long n = 0;
                 const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
                 if (error != std::errc() || end != v.data() + v.size() || n < lo || n > hi) {
                   return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " was expected";
                 }
                 bar(p).Value = static_cast<int>(n);
                 return {};
               }});
}

// These are -32768 and 32767, the bounds for the int16_t members such as ObjectKind.
constexpr long long kInt16Lo = std::numeric_limits<int16_t>::min(), kInt16Hi = std::numeric_limits<int16_t>::max();

// Keys are made in this order: name.StandardRule.k and then name.StochasticRule.k for each step k,
// then for each step ContextEnabled.k followed by its context rules, and last name.ObjectKind.
// Context rules count from 1, so step 2, rule index 0 gives
// "state.RulesA.ContextRules.2.1.LeftToken".
void RuleFields(std::vector<Field>& f, const std::string& name, SymbolRules& (*rules)(ProjectParts&),
                const SymbolRules& (*crules)(const ProjectParts&)) {
  // The accessors are made for each entry, so each lambda holds its own index.
  for (size_t k = 0; k < kSteps; ++k) {
    // Steps count from 0, unlike the context rules within them.
    const std::string step = "." + std::to_string(k);
    f.push_back({name + ".StandardRule" + step, [crules, k](const ProjectParts& p) { return EscapeText(crules(p).StandardRule[k]); },
                 [rules, k](ProjectParts& p, std::string_view v) -> std::string {
                   Result<std::string> t = UnescapeText(v);
                   if (!t.ok()) return t.error();
                   rules(p).StandardRule[k] = std::move(*t);
                   return {};
                 }});
  }
  for (size_t k = 0; k < kSteps; ++k) {
    const std::string step = "." + std::to_string(k);
    f.push_back({name + ".StochasticRule" + step,
                 [crules, k](const ProjectParts& p) { return EscapeText(crules(p).StochasticRule[k]); },
                 [rules, k](ProjectParts& p, std::string_view v) -> std::string {
                   Result<std::string> t = UnescapeText(v);
                   if (!t.ok()) return t.error();
                   rules(p).StochasticRule[k] = std::move(*t);
                   return {};
                 }});
  }
  for (size_t k = 0; k < kSteps; ++k) {
    const std::string step = "." + std::to_string(k);
    f.push_back({name + ".ContextEnabled" + step,
                 [crules, k](const ProjectParts& p) { return std::string(crules(p).ContextEnabled[k] ? "1" : "0"); },
                 [rules, k](ProjectParts& p, std::string_view v) -> std::string {
                   if (v != "0" && v != "1") return "0 or 1 was expected";
                   rules(p).ContextEnabled[k] = v == "1";
                   return {};
                 }});
    for (size_t j = 0; j < kContextRules; ++j) {
      using Part = std::string ContextRule::*;
      // Each pair is a pointer to one of ContextRule's three string members and its key suffix, so
      // every context rule gets three text fields.
      for (auto [part, partName] : {std::pair<Part, const char*>{&ContextRule::LeftToken, "LeftToken"},
                                    {&ContextRule::RightToken, "RightToken"},
                                    {&ContextRule::Production, "Production"}}) {
        f.push_back({name + ".ContextRules" + step + "." + std::to_string(j + 1) + "." + partName,
                     [crules, k, j, part = part](const ProjectParts& p) { return EscapeText(crules(p).ContextRules[k][j].*part); },
                     [rules, k, j, part = part](ProjectParts& p, std::string_view v) -> std::string {
                       Result<std::string> t = UnescapeText(v);
                       if (!t.ok()) return t.error();
                       rules(p).ContextRules[k][j].*part = std::move(*t);
                       return {};
                     }});
      }
    }
  }
  // ObjectKind is stored as int16_t, so the read is limited to the int16_t range before the cast.
  f.push_back({name + ".ObjectKind", [crules](const ProjectParts& p) { return std::to_string(crules(p).ObjectKind); },
               [rules](ProjectParts& p, std::string_view v) -> std::string {
                 long long n = 0;
                 const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
                 if (error != std::errc() || end != v.data() + v.size() || n < kInt16Lo || n > kInt16Hi) {
                   return "a whole number from " + std::to_string(kInt16Lo) + " to " + std::to_string(kInt16Hi) +
                          " was expected";
                 }
                 rules(p).ObjectKind = static_cast<int16_t>(n);
                 return {};
               }});
}

// Six boxes (the random functions' symbols) as six fields.
template <class Get>
void Six(std::vector<Field>& f, const std::string& key, Get get) {
  for (size_t k = 0; k < 6; ++k) {
    // The generic auto& parameter lets one accessor serve both the const writer and the mutable
    // reader. The element reference keeps the index captured by value.
    Text(f, key + "." + std::to_string(k), [get, k](auto& p) -> auto& { return get(p)[k]; });
  }
}

template <class Get>
void Seven(std::vector<Field>& f, const std::string& key, Get get) {
  for (size_t k = 0; k < kSteps; ++k) {
    Text(f, key + "." + std::to_string(k), [get, k](auto& p) -> auto& { return get(p)[k]; });
  }
}

// The table is built on the first call and kept for the program's life, because byKey in
// ReadProjectText holds views into its keys. Appending or renaming a key makes every file without
// it fail to read with "is missing", since reading requires every key. Reordering entries changes
// what is written but not what can be read.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = [] {
    std::vector<Field> f;
// REF(x) is a generic lambda returning a reference to p.x, so the same accessor works on const and
// non-const ProjectParts.
#define REF(expr) [](auto& p) -> auto& { return p.expr; }
    // The Grammar window.
    Text(f, "grammar.TextAxioma", REF(grammar.TextAxioma));
    Seven(f, "grammar.TextA", REF(grammar.TextA));
    Seven(f, "grammar.TextB", REF(grammar.TextB));
    // The range runs from -1 up to the last object kind, kObjectKinds - 1.
    Whole(f, "grammar.List1", REF(grammar.List1), -1, kObjectKinds - 1);
    Whole(f, "grammar.List2", REF(grammar.List2), -1, kObjectKinds - 1);
    Text(f, "grammar.TextPa", REF(grammar.TextPa));
    Text(f, "grammar.Text5", REF(grammar.Text5));
    Text(f, "grammar.MText", REF(grammar.MText));
    Text(f, "grammar.TextNumR", REF(grammar.TextNumR));
    Six(f, "grammar.TextR", REF(grammar.TextR));
    Text(f, "grammar.TextNumS", REF(grammar.TextNumS));
    Six(f, "grammar.TextS", REF(grammar.TextS));
    Six(f, "grammar.TextW", REF(grammar.TextW));
    Tick(f, "grammar.optionwa", REF(grammar.optionwa));
    Tick(f, "grammar.optionwb", REF(grammar.optionwb));
    Text(f, "grammar.wnumber", REF(grammar.wnumber));
    Tick(f, "grammar.TextWEnabled", REF(grammar.TextWEnabled));
    Tick(f, "grammar.Check4", REF(grammar.Check4));
    Tick(f, "grammar.Check5", REF(grammar.Check5));
    Text(f, "grammar.TextPro", REF(grammar.TextPro));
    Text(f, "grammar.TextPro2", REF(grammar.TextPro2));
    Text(f, "grammar.SubNameText", REF(grammar.SubNameText));
    Tick(f, "grammar.Check3", REF(grammar.Check3));
    Text(f, "grammar.TextSubS", REF(grammar.TextSubS));
    Text(f, "grammar.Text3", REF(grammar.Text3));
    Text(f, "grammar.ExportNameText", REF(grammar.ExportNameText));
    Tick(f, "grammar.Check2", REF(grammar.Check2));
    Text(f, "grammar.ExportNameText2", REF(grammar.ExportNameText2));
    Tick(f, "grammar.Check1", REF(grammar.Check1));
    Text(f, "grammar.Text11", REF(grammar.Text11));
    Tick(f, "grammar.ExpandButtonsEnabled", REF(grammar.ExpandButtonsEnabled));
    Tick(f, "grammar.SubButtonASelected", REF(grammar.SubButtonASelected));
    Tick(f, "grammar.SubButtonBSelected", REF(grammar.SubButtonBSelected));

    // The options window.
    Tick(f, "options.Created", REF(options.Created));
    Tick(f, "options.ZCheck", REF(options.ZCheck));
    Tick(f, "options.ZCheckEnabled", REF(options.ZCheckEnabled));
    Tick(f, "options.CheckASize", REF(options.CheckASize));
    Tick(f, "options.CheckAZB", REF(options.CheckAZB));
    Tick(f, "options.CheckARGB", REF(options.CheckARGB));
    Tick(f, "options.AffectBoxesEnabled", REF(options.AffectBoxesEnabled));
    Text(f, "options.Text3", REF(options.Text3));
    Text(f, "options.Text1", REF(options.Text1));
    Tick(f, "options.Check2", REF(options.Check2));
    Tick(f, "options.AngleButtonsEnabled", REF(options.AngleButtonsEnabled));
    // Only -1, 0 or 1 is accepted.
    Whole(f, "options.AngleButtonShown", REF(options.AngleButtonShown), -1, 1);
    Tick(f, "options.Check3", REF(options.Check3));
    Tick(f, "options.SizeButtonsEnabled", REF(options.SizeButtonsEnabled));
    Whole(f, "options.SizeButtonShown", REF(options.SizeButtonShown), -1, 1);
    Text(f, "options.AFixV", REF(options.AFixV));
    Text(f, "options.ArndV", REF(options.ArndV));
    Text(f, "options.SmallSizeText", REF(options.SmallSizeText));
    Text(f, "options.Text2", REF(options.Text2));
    Text(f, "options.Text6", REF(options.Text6));
    Text(f, "options.Text7", REF(options.Text7));
    Text(f, "options.Text8", REF(options.Text8));
    Text(f, "options.Text9", REF(options.Text9));
    Text(f, "options.hText", REF(options.hText));
    Text(f, "options.hAText", REF(options.hAText));
    Text(f, "options.hBText", REF(options.hBText));

    // The palettes and the menu.
    Bar(f, "controls.HSCiclos", [](ProjectParts& p) -> ScrollBar& { return p.controls.HSCiclos; },
        [](const ProjectParts& p) -> const ScrollBar& { return p.controls.HSCiclos; }, 0, 10);
    Text(f, "controls.TextCiclos", REF(controls.TextCiclos));
    // Each bar has its own accepted range, here 1 to 170, checked on reading only.
    Bar(f, "controls.HSSize", [](ProjectParts& p) -> ScrollBar& { return p.controls.HSSize; },
        [](const ProjectParts& p) -> const ScrollBar& { return p.controls.HSSize; }, 1, 170);
    Text(f, "controls.TextSize", REF(controls.TextSize));
    Bar(f, "controls.HSDecay", [](ProjectParts& p) -> ScrollBar& { return p.controls.HSDecay; },
        [](const ProjectParts& p) -> const ScrollBar& { return p.controls.HSDecay; }, 0, 90);
    Text(f, "controls.TextDecay", REF(controls.TextDecay));
    Bar(f, "controls.HSAngle", [](ProjectParts& p) -> ScrollBar& { return p.controls.HSAngle; },
        [](const ProjectParts& p) -> const ScrollBar& { return p.controls.HSAngle; }, 0, 180);
    Text(f, "controls.TextAngle", REF(controls.TextAngle));
    Tick(f, "controls.CommandAEnabled", REF(controls.CommandAEnabled));
    Tick(f, "controls.CommandBEnabled", REF(controls.CommandBEnabled));
    Whole(f, "controls.Selected", REF(controls.Selected), 0, 2);
    Letter(f, "display.SelectedAxis", REF(display.SelectedAxis), "XYZ");
    Tick(f, "display.ParallelSelected", REF(display.ParallelSelected));
    Text(f, "display.TextCx", REF(display.TextCx));
    Text(f, "display.TextcY", REF(display.TextcY));
    Bar(f, "display.HSViewPoint", [](ProjectParts& p) -> ScrollBar& { return p.display.HSViewPoint; },
        [](const ProjectParts& p) -> const ScrollBar& { return p.display.HSViewPoint; }, 50, 1900);
    Text(f, "display.TextVP", REF(display.TextVP));
    Tick(f, "display.AxisOnSelected", REF(display.AxisOnSelected));
    Text(f, "display.Text2", REF(display.Text2));
    Text(f, "display.Text4", REF(display.Text4));
    Text(f, "design.Label1", REF(design.Label1));
    Text(f, "design.Label2", REF(design.Label2));
    Text(f, "design.Label3", REF(design.Label3));
    Text(f, "design.Text1", REF(design.Text1));
    Tick(f, "design.Command4Enabled", REF(design.Command4Enabled));
    Tick(f, "design.Command2Enabled", REF(design.Command2Enabled));
    Tick(f, "design.Command1Enabled", REF(design.Command1Enabled));
    // Any Mode other than Stochastic or Context is written as "standard". Reading accepts exactly
    // these three lowercase words.
    f.push_back({"menu.Mode",
                 [](const ProjectParts& p) {
                   return std::string(p.menu.Mode == RewritingMode::Stochastic ? "stochastic"
                                      : p.menu.Mode == RewritingMode::Context  ? "context"
                                                                               : "standard");
                 },
                 [](ProjectParts& p, std::string_view v) -> std::string {
                   if (v == "standard") {
                     p.menu.Mode = RewritingMode::Standard;
                   } else if (v == "stochastic") {
                     p.menu.Mode = RewritingMode::Stochastic;
                   } else if (v == "context") {
                     p.menu.Mode = RewritingMode::Context;
                   } else {
                     return "standard, stochastic or context was expected";
                   }
                   return {};
                 }});
    Tick(f, "menu.RedrawOn", REF(menu.RedrawOn));
    Letter(f, "view.ViewAxis", REF(view.ViewAxis), "XYZ");
    // ViewPoint and the centre coordinates take any finite number.
    Real(f, "view.ViewPoint", REF(view.ViewPoint));
    Real(f, "view.CenterX", REF(view.CenterX));
    Real(f, "view.CenterY", REF(view.CenterY));

    // The design.
    Text(f, "state.Axiom", REF(state.Axiom));
    RuleFields(f, "state.RulesA", [](ProjectParts& p) -> SymbolRules& { return p.state.RulesA; },
               [](const ProjectParts& p) -> const SymbolRules& { return p.state.RulesA; });
    RuleFields(f, "state.RulesB", [](ProjectParts& p) -> SymbolRules& { return p.state.RulesB; },
               [](const ProjectParts& p) -> const SymbolRules& { return p.state.RulesB; });
    Text(f, "state.MacroText", REF(state.MacroText));
    Text(f, "state.EmptyContextText", REF(state.EmptyContextText));
    Text(f, "state.EmptyContextTextA", REF(state.EmptyContextTextA));
    Text(f, "state.EmptyContextTextB", REF(state.EmptyContextTextB));
    Tick(f, "state.AllowRandomLengthR", REF(state.AllowRandomLengthR));
    Tick(f, "state.AllowRandomLengthS", REF(state.AllowRandomLengthS));
    Text(f, "state.LastRandomR", REF(state.LastRandomR));
    Text(f, "state.LastRandomS", REF(state.LastRandomS));
    Whole(f, "state.LastRandomLength", REF(state.LastRandomLength), kInt16Lo, kInt16Hi);
    Whole(f, "state.LastPassIndex", REF(state.LastPassIndex), -1, kInt16Hi);
    Whole(f, "state.ObjectKindP", REF(state.ObjectKindP), kInt16Lo, kInt16Hi);
    Whole(f, "state.ObjectKindG", REF(state.ObjectKindG), kInt16Lo, kInt16Hi);
    Real(f, "state.Size", REF(state.Size));
    Real(f, "state.BaseSize", REF(state.BaseSize));
    Real(f, "state.Angle", REF(state.Angle));
    Real(f, "state.FixedAngle", REF(state.FixedAngle));
    Real(f, "state.RandomAngle", REF(state.RandomAngle));
    Real(f, "state.SpaceValue", REF(state.SpaceValue));
    Real(f, "state.Decay", REF(state.Decay));
    Tick(f, "state.AutoSize", REF(state.AutoSize));
    Tick(f, "state.AutoAngle", REF(state.AutoAngle));
    Whole(f, "state.AutoSizeDirection", REF(state.AutoSizeDirection), -1, 1);
    Whole(f, "state.AutoAngleDirection", REF(state.AutoAngleDirection), -1, 1);
    Tick(f, "state.ExportPov", REF(state.ExportPov));
    Tick(f, "state.ExportMaxScript", REF(state.ExportMaxScript));
    Tick(f, "state.SaveSubSystem", REF(state.SaveSubSystem));
    Tick(f, "state.ShowAxes", REF(state.ShowAxes));
    Whole(f, "state.ProjectionMode", REF(state.ProjectionMode), 0, 1);
    Tick(f, "state.BitmapZBuffer", REF(state.BitmapZBuffer));
    Tick(f, "state.AffectZBuffer", REF(state.AffectZBuffer));
    Tick(f, "state.AffectSize", REF(state.AffectSize));
    Tick(f, "state.AffectRGB", REF(state.AffectRGB));
    Real(f, "state.DrawFrom", REF(state.DrawFrom));
    Real(f, "state.DrawTo", REF(state.DrawTo));
    Text(f, "state.ParamRuleA", REF(state.ParamRuleA));
    Text(f, "state.ParamRuleB", REF(state.ParamRuleB));
    Text(f, "state.ParamRulePG", REF(state.ParamRulePG));
    Text(f, "state.ParamRuleSubA", REF(state.ParamRuleSubA));
    Text(f, "state.ParamRuleSubB", REF(state.ParamRuleSubB));
    // s = 0 gives the keys under "state.SlotA" and s = 1 gives those under "state.SlotB".
    for (size_t s = 0; s < 2; ++s) {
      const std::string slot = std::string("state.Slot") + (s == 0 ? "A" : "B");
      Text(f, slot + ".SubSystemString", [s](auto& p) -> auto& { return p.state.Slots[s].SubSystemString; });
      for (size_t k = 0; k < 6; ++k) {
        // This gives keys such as state.SlotB.SubObjectKinds.5, each limited to the int16_t range.
        Whole(f, slot + ".SubObjectKinds." + std::to_string(k),
              [s, k](auto& p) -> auto& { return p.state.Slots[s].SubObjectKinds[k]; }, kInt16Lo, kInt16Hi);
      }
      Real(f, slot + ".SubSize", [s](auto& p) -> auto& { return p.state.Slots[s].SubSize; });
      Real(f, slot + ".SubDecay", [s](auto& p) -> auto& { return p.state.Slots[s].SubDecay; });
      Real(f, slot + ".SubAngle", [s](auto& p) -> auto& { return p.state.Slots[s].SubAngle; });
    }
    Whole(f, "state.SizeTarget", REF(state.SizeTarget), 0, 2);
    Text(f, "state.SubSystemTarget", REF(state.SubSystemTarget));
    Text(f, "state.EditedSymbol", REF(state.EditedSymbol));
    // The edited step must be a valid step index, 0 to kSteps - 1.
    Whole(f, "state.EditedStep", REF(state.EditedStep), 0, kSteps - 1);

    // The random source and the input image.
    f.push_back({"seed", [](const ProjectParts& p) { return std::to_string(p.seed); },
                 [](ProjectParts& p, std::string_view v) -> std::string {
                   // The seed is parsed as uint64_t directly. std::from_chars refuses "-1" for an
                   // unsigned type, and any value above 2^64 - 1 fails as result_out_of_range.
                   uint64_t n = 0;
                   const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
                   if (error != std::errc() || end != v.data() + v.size()) {
                     return "a whole number from 0 to 18446744073709551615 was expected";
                   }
                   p.seed = n;
                   return {};
                 }});
    // The input image's path is stored under the bare key "image"; an empty path reads back as an
    // empty string.
    Text(f, "image", REF(imagePath));
#undef REF
    return f;
  }();
  return fields;
}

}  // namespace

// Writes the header line first, then one "key = value" line for each table entry, all ending in CR
// LF. Every value is escaped or numeric, so no value can contain a line break and split its field
// across lines.
std::string WriteProjectText(const ProjectParts& parts) {
  std::string out = std::string(kProjectHeader) + " " + std::to_string(kProjectVersion) + "\r\n";
  for (const Field& field : Fields()) {
    out += field.key;
    out += " = ";
    out += field.write(parts);
    out += "\r\n";
  }
  return out;
}

// base is taken by value and each reader writes straight into it. On any failure the partly filled
// copy is dropped and only the message is returned.
Result<ProjectParts> ReadProjectText(std::string_view text, ProjectParts base) {
  using R = Result<ProjectParts>;
  // The string_view keys point into the static table's strings, which live as long as the program.
  static const std::map<std::string_view, const Field*> byKey = [] {
    std::map<std::string_view, const Field*> m;
    for (const Field& f : Fields()) m[f.key] = &f;
    return m;
  }();
  auto at = [](size_t line, const std::string& why) { return R::Fail("line " + std::to_string(line) + ": " + why); };

  // Repeats are tracked through the map's own key view, and the first line is stored so that the
  // message can point back to it.
  std::map<std::string_view, size_t> seen;  // key -> its line
  size_t line = 0;
  bool headed = false;
  size_t start = 0;
  // The loop splits at LF. A last line without LF is still read, and a final LF adds no empty row
  // because start then equals the size.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    start = end + 1;
    // Only one trailing CR is removed, so both CR LF and LF line endings read the same.
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    ++line;
    // The header must be the very first row: blank or "#" lines before it are not skipped but
    // refused.
    if (!headed) {
      const std::string head = std::string(kProjectHeader) + " ";
      // For a row shorter than the header, substr returns the whole row, which then compares
      // unequal.
      if (row.substr(0, head.size()) != head) {
        return at(line, "this is not a Veltrin project (its first line must be \"" + head + "N\")");
      }
      long long version = 0;
      const std::string_view number = row.substr(head.size());
      const auto [e, error] = std::from_chars(number.data(), number.data() + number.size(), version);
      // This refuses "Veltrin project 0", a version with trailing blanks such as "1 ", and a
      // missing number.
      if (error != std::errc() || e != number.data() + number.size() || version < 1) {
        return at(line, "the format's version must be a whole number from 1");
      }
      // Any version from 1 up to kProjectVersion is read with the same table; only newer versions
      // are refused.
      if (version > kProjectVersion) {
        return at(line, "the project was saved in version " + std::to_string(version) +
                            " of the format, newer than this program reads (" + std::to_string(kProjectVersion) + ")");
      }
      headed = true;
      continue;
    }
    // A blank line must be empty once its CR is removed. A line of spaces has no " = " and so
    // fails below. Comments need "#" in the first column.
    if (row.empty() || row[0] == '#') continue;
    // The split is at the first " = ". Keys never contain it, but values may, so "state.Axiom = a
    // = b" gives the value "a = b".
    const size_t equals = row.find(" = ");
    if (equals == std::string_view::npos) return at(line, "a field must read \"key = value\"");
    const std::string_view key = row.substr(0, equals);
    const auto field = byKey.find(key);
    // The unknown key is escaped in the message, so control or non-ASCII bytes from the file show
    // as \xHH.
    if (field == byKey.end()) return at(line, "unknown field \"" + EscapeText(key) + "\"");
    if (const auto earlier = seen.find(field->first); earlier != seen.end()) {
      return at(line, "the field " + field->second->key + " is given twice (first on line " +
                          std::to_string(earlier->second) + ")");
    }
    seen[field->first] = line;
    if (std::string why = field->second->read(base, row.substr(equals + 3)); !why.empty()) {
      return at(line, field->second->key + ": " + why);
    }
  }
  // This is reached only for empty text: any other first row was already checked as a header.
  if (!headed) return R::Fail("line 1: the file is empty: this is not a Veltrin project");
  // All or nothing: every table key must have appeared, checked in table order, so the first
  // missing key in that order is the one reported.
  for (const Field& f : Fields()) {
    if (!seen.count(f.key)) return R::Fail("the field " + f.key + " is missing");
  }
  return base;
}

// Removes every earlier copy of path, puts it first and keeps at most kRecentProjects entries. For
// example, [a, b, c] with b gives [b, a, c]. Paths are compared as exact strings, so two spellings
// of the same file are both kept.
std::vector<std::string> RememberRecent(std::vector<std::string> list, const std::string& path) {
  std::erase(list, path);
  list.insert(list.begin(), path);
  if (list.size() > kRecentProjects) list.resize(kRecentProjects);
  return list;
}

}  // namespace veltrin
