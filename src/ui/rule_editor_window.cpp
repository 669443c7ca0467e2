// FExpand, "Edit Rule a": the stochastic rules of a or b beside their standard rules, one row
// per step; a step with context rules on shows a green marker and a label in place of its box.

#include <array>

#include "ui/palettes.h"

namespace veltrin::ui {

namespace {
// Sets a bold copy of w's own font, keeping its family and size.
void Bold(QWidget* w) {
  QFont bold = w->font();
  bold.setBold(true);
  w->setFont(bold);
}

}  // namespace

// Three column titles, then seven rows of step controls 480 units apart, then the set buttons.
// Every row's controls read s.ruleEditor at the row's index k, so the name tables must stay in
// step order.
Palette* MakeRuleEditorWindow(double dpi, Actor act) {
  auto* p = new Palette("FExpand", dpi, std::move(act));
  // Places: top, left, height, width in layout units.
  Bold(p->AddCaption("Label1", "                    Standard rules                          ", {120, 480, 375, 4215}, "column title"));
  Bold(p->AddCaption("Label11", "Stocastic rules", {120, 5280, 375, 4335}, "column title"));
  Bold(p->AddCaption("Label12", "Context rules", {120, 9960, 375, 1575}, "column title"));
  // This arrow copies every step at once; each row's own arrow copies just that step.
  p->AddButton("Command8", "\u25BA", {135, 4680, 330, 375}, "copies every standard rule into its stochastic box",
               [](Studio& s) { s.copyAllStandardToStochastic(); });

  // Control names for each step, index 0 being step 1; they are not in numeric order, so each row
  // looks its names up here.
  const std::array<const char*, 7> numbers = {"Label5", "Label6", "Label14", "Label15", "Label16", "Label17", "Label8"};
  const std::array<const char*, 7> contextLabels = {"Context01", "Label2", "Label3", "Label4",
                                                    "Label7",    "Label9", "Label10"};
  const std::array<const char*, 7> contextButtons = {"Command1", "Command7", "Command2", "Command3",
                                                     "Command4", "Command5", "Command6"};
  const std::array<const char*, 7> arrows = {"Command9",  "Command16", "Command15", "Command14",
                                             "Command13", "Command12", "Command11"};
  for (size_t k = 0; k < 7; ++k) {
    // Step 1 sits at 600 and step 7 at 600 + 6 × 480 = 3480.
    const int top = 600 + 480 * static_cast<int>(k);
    const std::string step = "step " + std::to_string(k + 1);
    Bold(p->AddLabel(numbers[k], {top, 120, 330, 300}, "the step",
                     [k](const Studio&) { return std::to_string(k + 1); }));
    QLineEdit* standard = p->AddText(("Text" + std::to_string(k) + "R1").c_str(), {top, 480, 330, 4215},
                                     ("Standard rule, " + step).c_str(),
                                     [k](const Studio& s) { return s.ruleEditor.Standard[k]; });
    standard->setEnabled(false);  // a copy of the Grammar window's box, for a look
    p->AddButton(arrows[k], "\u25BA", {top, 4800, 330, 420}, ("copies the standard rule of " + step).c_str(),
                 [k](Studio& s) { s.copyStandardToStochastic(static_cast<int>(k)); });
    // Shared by the label and the marker; the stochastic box uses the negation, so only one of
    // label and box shows in their common place.
    auto contextOn = [k](const Studio& s) { return s.ruleEditor.ContextOn[k]; };
    QLabel* label = p->AddLabel(contextLabels[k], {top, 5280, 330, 4335}, "this step uses its context rules",
                                [](const Studio&) { return std::string(" Context sensitive rule                                "); });
    p->ShowWhen(label, contextOn);
    QLineEdit* stochastic = p->AddText(
        ("Text" + std::to_string(k) + "R2").c_str(), {top, 5280, 330, 4335}, ("Stochastic rule, " + step).c_str(),
        [k](const Studio& s) { return s.ruleEditor.Stochastic[k]; },
        [k](Studio& s) -> std::string& { return s.ruleEditor.Stochastic[k]; });
    p->ShowWhen(stochastic, [k](const Studio& s) { return !s.ruleEditor.ContextOn[k]; });
    // A 240-unit marker 45 units below the row's top is centred in the 330-unit row: (330 − 240) /
    // 2 = 45.
    QLabel* marker = p->AddShape(("Shape" + std::to_string(k + 1)).c_str(), {top + 45, 9960, 240, 240},
                                 ("context rules on for " + step).c_str(),
                                 "background: rgb(0, 192, 0); border-radius: 8px;");
    p->ShowWhen(marker, contextOn);
    // One flag, ContextButtonsEnabled, enables or disables all seven Context buttons together.
    p->AddButton(
        contextButtons[k], "Context", {top, 10320, 330, 1215}, ("opens the context rules of " + step).c_str(),
        [k](Studio& s) { s.openContextEditor(static_cast<int>(k)); },
        [](const Studio& s) { return s.ruleEditor.ContextButtonsEnabled; });
  }
  // Placed beside the first row's stochastic box, above the rows it copies into.
  p->AddButton("Command10", "\u25BC", {608, 9608, 330, 330}, "copies the first stochastic rule to every step",
               [](Studio& s) { s.copyFirstStochasticDown(); });

  // Set a and set b each have their own enabling flag in ruleEditor.
  p->AddButton(
      "ComSeta", "set rule a", {4320, 4800, 375, 1215}, "stores the stochastic rules of a and closes",
      [](Studio& s) { s.setStochasticRules('a'); }, [](const Studio& s) { return s.ruleEditor.SetAEnabled; });
  p->AddButton(
      "ComSetb", "set rule b", {4320, 6120, 375, 1215}, "stores the stochastic rules of b and closes",
      [](Studio& s) { s.setStochasticRules('b'); }, [](const Studio& s) { return s.ruleEditor.SetBEnabled; });
  // Buttons c to e have no action and are always disabled; they continue the 1320-unit spacing of
  // a and b (4800, 6120, 7680, …).
  for (auto [name, caption, left] :
       {std::tuple{"ComSetc", "set rule c", 7680}, {"ComSetd", "set rule d", 9000}, {"ComSete", "set rule e", 10320}}) {
    p->AddButton(name, caption, {4320, left, 375, 1215}, "not in use", {}, [](const Studio&) { return false; });
  }
  return p;
}

}  // namespace veltrin::ui
