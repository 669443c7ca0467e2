// Actions of the Grammar window.

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

namespace {

constexpr const char* kLengthCutNotice = " Random string length cut to 20: a random string holds at most 21 symbols.";

}  // namespace

Status Studio::launchSystem() {
  settleWait();
  // A sub-system save needs a file name, so with Check3 on and no name the launch stops before
  // anything is copied into the design.
  if (grammar.Check3 && grammar.SubNameText.empty()) {
    return refuse(Strip::Cleared,
                  " Please set a filename for subsystem... Remember that SubSystems do not parse rotations...");
  }
  state.Axiom = grammar.TextAxioma;
  state.RulesA.StandardRule = grammar.TextA;
  // A list index outside 0..kObjectKinds-1 leaves the rule's earlier object kind in place.
  if (grammar.List1 >= 0 && grammar.List1 < kObjectKinds) state.RulesA.ObjectKind = static_cast<int16_t>(grammar.List1);
  state.RulesB.StandardRule = grammar.TextB;
  if (grammar.List2 >= 0 && grammar.List2 < kObjectKinds) state.RulesB.ObjectKind = static_cast<int16_t>(grammar.List2);
  state.MacroText = grammar.MText;
  // The five checkboxes map one to one onto the two exports, the sub-system save and the two
  // random-length options.
  state.ExportPov = grammar.Check1;
  state.ExportMaxScript = grammar.Check2;
  state.SaveSubSystem = grammar.Check3;
  state.AllowRandomLengthR = grammar.Check4;
  state.AllowRandomLengthS = grammar.Check5;
  cells.ClearForLaunch();

  grammar.Visible = false;
  bringUp(canvas);
  controls.Enabled = display.Enabled = design.Enabled = examples.Enabled = true;
  display.Text2 = "0";
  // FROM starts at 0 and TO at All, which a press reads as 10000.
  display.Text4 = "All";
  messages.Clear();
  messages.PrintLine(
      " Cells' buffer initialized. Init controls and press Dol, Random or Parametric LSystems in the Design "
      "Palette.");
  return {};
}

// "TRY": a sample random string in the result box; the design is not touched.
void Studio::tryRandom(const std::string& lengthBox, bool randomLength, const std::array<std::string, 6>& boxes,
                       std::string& result) {
  bool cut = false;
  int length = 0;
  // The length box's leading number goes through RandomLengthParameter before sampling.
  // RandomEntries reports through cut whether it had to shorten the length, and only then is the
  // notice printed.
  result =
      RandomEntries(RandomLengthParameter(LeadingNumber(lengthBox), 1), randomLength, boxes, random, &cut, &length);
  if (cut) {
    messages.BreakLine();
    messages.PrintLine(kLengthCutNotice);
  }
}

RewriteSettings ReadRewriteSettings(const RandomSymbolSets& boxes, const FreeSymbolChoice& free) {
  RewriteSettings s;
  s.lengthR = LeadingNumber(boxes.TextNumR);
  s.lengthS = LeadingNumber(boxes.TextNumS);
  s.symbolsR = boxes.TextR;
  s.symbolsS = boxes.TextS;
  s.symbolsW = boxes.TextW;
  // Free-symbol rules are set only when wnumber rounds to a step in 1..kSteps and one option is
  // on; option a wins when both are on.
  const auto step = RoundToInt16(LeadingNumber(free.wnumber));
  if (step && *step >= 1 && *step <= kSteps && (free.optionwa || free.optionwb)) {
    s.freeSymbolRules = free.optionwa ? 'a' : 'b';
    s.freeSymbolStep = *step;
  }
  return s;
}

void Studio::tryR() {
  settleWait();
  tryRandom(grammar.TextNumR, grammar.Check4, grammar.TextR, grammar.TextPro);
}

void Studio::tryS() {
  settleWait();
  tryRandom(grammar.TextNumS, grammar.Check5, grammar.TextS, grammar.TextPro2);
}

void Studio::chooseFreeSymbolRules(char symbol) {
  settleWait();
  // Symbol a or b turns exactly one option on; any other symbol clears both.
  grammar.optionwa = symbol == 'a';
  grammar.optionwb = symbol == 'b';
}

void Studio::clickCheck4() {
  settleWait();
  // Both random-length checkboxes drive the same W box, so its enabled state follows whichever was
  // clicked last.
  grammar.TextWEnabled = grammar.Check4;
}

void Studio::clickCheck5() {
  settleWait();
  grammar.TextWEnabled = grammar.Check5;
}

void Studio::clickCheck1() {
  settleWait();
  // Check1 and Check2 exclude each other: turning one on clears the other, while turning it off
  // leaves the other as it is.
  if (grammar.Check1) grammar.Check2 = false;
}

void Studio::clickCheck2() {
  settleWait();
  if (grammar.Check2) grammar.Check1 = false;
}

void Studio::clickCheck3() {
  settleWait();
  messages.Clear();
  messages.Beep();
  messages.PrintLine(" Please do not use rotations when creating a SubSystem...");
}

void Studio::noteLengthCuts(int cuts) {
  // The notice prints once, however many cuts there were.
  if (cuts <= 0) return;
  messages.BreakLine();
  messages.PrintLine(kLengthCutNotice);
}

}  // namespace veltrin
