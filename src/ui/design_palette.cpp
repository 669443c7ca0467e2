// FDesign, "Design": the three rewriting buttons and the answer to the symbol i.

#include "ui/palettes.h"

namespace veltrin::ui {

Palette* MakeDesignPalette(double dpi, Actor act) {
  auto* p = new Palette("FDesign", dpi, std::move(act));
  p->FitText(
      p->AddLabel("Label1", {120, 120, 240, 2400}, "the drawing mode", [](const Studio& s) { return s.design.Label1; }));
  // The two switches' labels side by side, in one type: the narrower column decides it.
  p->FitTextTogether({p->AddLabel("Label2", {360, 120, 240, 1200}, "the automatic angle change",
                                  [](const Studio& s) { return s.design.Label2; }),
                      p->AddLabel("Label3", {360, 1320, 240, 1200}, "the automatic size change",
                                  [](const Studio& s) { return s.design.Label3; })});
  QLineEdit* answer = p->AddText(
      "Text1", {720, 120, 330, 1500}, "the rule typed for the interactive symbol i",
      [](const Studio& s) { return s.design.Text1; }, [](Studio& s) -> std::string& { return s.design.Text1; });
  QPushButton* input = p->AddButton("Command3", "input", {720, 1680, 330, 840}, "ends the wait at the symbol i",
                                    [](Studio& s) { (void)s.pressInput(); });
  // While a walk waits at i, the answer box and "input" stand out.
  auto waiting = [](const Studio& s) { return s.design.WaitingAtI; };
  p->StyleWhen(answer, waiting, "background: rgb(255, 255, 128); border: 2px solid rgb(255, 0, 0);");
  p->StyleWhen(input, waiting, "background: rgb(255, 255, 128); border: 2px solid rgb(255, 0, 0); font-weight: bold;");
  p->FitText(p->AddButton(
      "Command4", "DOL parameteric LSystem", {1200, 120, 400, 2400}, "deterministic rewriting and drawing",
      [](Studio& s) { (void)s.pressDeterministic(); }, [](const Studio& s) { return s.design.Command4Enabled; }));
  p->FitText(p->AddButton(
      "Command2", "Random parametric LSystem", {1680, 120, 400, 2400}, "stochastic rewriting and drawing",
      [](Studio& s) { (void)s.pressStochastic(); }, [](const Studio& s) { return s.design.Command2Enabled; }));
  p->FitText(p->AddButton(
      "Command1", "Context parametric LSystem", {2160, 120, 400, 2400}, "context-sensitive rewriting and drawing",
      [](Studio& s) { (void)s.pressContext(); }, [](const Studio& s) { return s.design.Command1Enabled; }));
  return p;
}

}  // namespace veltrin::ui
