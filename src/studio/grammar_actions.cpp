// Actions of the Grammar window.

#include <cmath>

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

namespace {

constexpr const char* kLengthCutNotice = " Random string length cut to 20: a random string holds at most 21 symbols.";

// "TRY": a sample random string shown in the result box; the design is not touched.
std::string TryRandom(const std::string& lengthBox, bool randomLength, const std::array<std::string, 6>& boxes,
                      RandomSource& random, bool* cut) {
  int n = RandomLengthParameter(lengthBox, 1);
  if (n > kMaxRandomLength) {
    n = kMaxRandomLength;
    *cut = true;
  }
  if (randomLength) n = static_cast<int>(std::floor(static_cast<float>(n) * random.Next())) + 1;
  std::string out;
  for (int i = 0; i <= n; ++i) out += boxes[static_cast<size_t>(random.NextIndex(6))];
  return out;
}

}  // namespace

Status Studio::launchSystem() {
  if (grammar.Check3 && grammar.SubNameText.empty()) {
    messages.Clear();
    messages.Beep();
    messages.PrintLine(" Please set a filename for subsystem... Remember that SubSystems do not parse rotations...");
    return Status::Fail(messages.LastLine());
  }
  state.Axiom = grammar.TextAxioma;
  state.RulesA.StandardRule = grammar.TextA;
  if (grammar.List1 >= 0 && grammar.List1 < kObjectKinds) state.RulesA.ObjectKind = static_cast<int16_t>(grammar.List1);
  state.RulesB.StandardRule = grammar.TextB;
  if (grammar.List2 >= 0 && grammar.List2 < kObjectKinds) state.RulesB.ObjectKind = static_cast<int16_t>(grammar.List2);
  state.MacroText = grammar.MText;
  state.ExportPov = grammar.Check1;
  state.ExportMaxScript = grammar.Check2;
  state.SaveSubSystem = grammar.Check3;
  state.AllowRandomLengthR = grammar.Check4;
  state.AllowRandomLengthS = grammar.Check5;
  cells.ClearForLaunch();

  grammar.Visible = false;
  canvas.Visible = canvas.Enabled = true;
  controls.Enabled = display.Enabled = design.Enabled = examples.Enabled = true;
  display.Text2 = "0";
  display.Text4 = "All";
  messages.Clear();
  messages.PrintLine(
      " Cells' buffer initialized. Init controls and press Dol, Random or Parametric LSystems in the Design "
      "Palette.");
  return {};
}

void Studio::tryR() {
  bool cut = false;
  grammar.TextPro = TryRandom(grammar.TextNumR, grammar.Check4, grammar.TextR, random, &cut);
  if (cut) {
    messages.BreakLine();
    messages.PrintLine(kLengthCutNotice);
  }
}

void Studio::tryS() {
  bool cut = false;
  grammar.TextPro2 = TryRandom(grammar.TextNumS, grammar.Check5, grammar.TextS, random, &cut);
  if (cut) {
    messages.BreakLine();
    messages.PrintLine(kLengthCutNotice);
  }
}

void Studio::clickCheck4() {
  grammar.TextWEnabled = grammar.Check4;
}

void Studio::clickCheck5() {
  grammar.TextWEnabled = grammar.Check5;
}

void Studio::clickCheck1() {
  if (grammar.Check1) grammar.Check2 = false;
}

void Studio::clickCheck2() {
  if (grammar.Check2) grammar.Check1 = false;
}

void Studio::clickCheck3() {
  messages.Clear();
  messages.Beep();
  messages.PrintLine(" Please do not use rotations when creating a SubSystem...");
}

void Studio::noteLengthCuts(int cuts) {
  if (cuts <= 0) return;
  messages.BreakLine();
  messages.PrintLine(kLengthCutNotice);
}

}  // namespace veltrin
