// Actions of the Design palette: the three rewriting buttons and "input".

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

namespace {
constexpr size_t kInfoBoxLimit = 50000;  // longer strings are not put into the canvas info box
}

Status Studio::pressDeterministic() {
  settleWait();
  return runExpansion(ExpansionMode::Deterministic);
}
Status Studio::pressStochastic() {
  settleWait();
  return runExpansion(ExpansionMode::Stochastic);
}
Status Studio::pressContext() {
  settleWait();
  return runExpansion(ExpansionMode::Context);
}

Status Studio::runExpansion(ExpansionMode mode) {
  state.DrawFrom = LeadingNumber(display.Text2);
  state.DrawTo = display.Text4 == "All" ? 10000 : LeadingNumber(display.Text4);

  Rewriter rewriter(state, grammar, grammar, random, messages, symbolLimit_);
  Result<std::string> result = rewriter.Expand(mode);
  if (!result.ok()) return Status::Fail(result.error());

  const bool deterministic = mode == ExpansionMode::Deterministic;
  std::string& text = deterministic ? state.SystemString : lastOtherString_;
  text = std::move(*result);
  lastWasDeterministic_ = deterministic;
  state.ObjectCounter = 0;

  if (text.size() < kInfoBoxLimit) canvas.Text1 = text;
  PendingRun pending;
  if (state.SaveSubSystem) {
    pending.subSystemSaved = saveSubSystemFile(deterministic ? grammar.SubNameText : grammar.TextSubS, text);
  }
  pending.lengthCuts = rewriter.LengthCuts();
  display.Text4 = std::to_string(text.size());
  return walkOn(text, std::move(pending));
}

}  // namespace veltrin
