// FExpand2, "Context sensitive rule": the five context rules of one step: left token, right
// token and production, with buttons that copy them to other steps.

#include <array>

#include "ui/palettes.h"

namespace veltrin::ui {

namespace {
// Starts from the widget's current font, so only the point size and the weight change and the
// family and other settings stay as they were.
void Type(QWidget* w, double points, bool bold) {
  QFont f = w->font();
  f.setPointSizeF(points);
  f.setBold(bold);
  w->setFont(f);
}

// Shown in the grey tips box under the rules (Label2), wrapped to the box's width and read from
// its top-left corner.
const char* const kTips =
    "TIPS\n"
    "Avoid blank spaces in tokens and rules.\n"
    "Use the \"*\" symbol as a wild char that means any valid symbol. Using \"*\" force the parser to ignore this "
    "token. Using \"*\" in the left token force the system to consider only the right token (and viceversa). Using "
    "\"*\" in both the left and right token will force the parser to use always this rule, since it will be applied "
    "to any combination of symbols.";
}  // namespace

// Every rule box is bound by a getter that shows the text and by a setter that returns a reference
// into s.contextEditor, so typing writes straight into that array slot; each button only calls one
// Studio method.
Palette* MakeContextEditorWindow(double dpi, Actor act) {
  auto* p = new Palette("FExpand2", dpi, std::move(act));
  p->setAutoFillBackground(true);
  QPalette ground = p->palette();
  // With autofill on, Qt paints the frame in its Window colour, so putting the Light colour in
  // that role gives the whole frame that ground.
  ground.setColor(QPalette::Window, ground.color(QPalette::Light));  // the button-highlight colour
  p->setPalette(ground);
  // Places: top, left, height, width in layout units.
  QLabel* titles = p->AddCaption("Label1",
                         "LEFT             RIGHT                                             RULE"
                         "                                          UTILITIES",
                         {120, 360, 255, 9375}, "column titles");
  Type(titles, 8, true);
  titles->setStyleSheet("background: rgb(192, 192, 192);");

  // Builds rules 1 to 5. Each lambda captures j by value, so every box keeps its own slot after
  // the loop has moved on.
  for (size_t j = 0; j < 5; ++j) {
    // Rows sit 600 units apart: j = 0 gives 600 and j = 4 gives 3000, and the else row at 3600
    // continues the same step.
    const int top = 600 + 600 * static_cast<int>(j);
    const std::string rule = "rule " + std::to_string(j + 1);
    // The fifth row's two tokens get 13.5 point plain type, centred; rows 1 to 4 keep 12 point
    // bold, left-aligned.
    const bool last = j == 4;
    QLineEdit* left = p->AddText(
        ("TokenLeft" + std::to_string(j + 1)).c_str(), {top, 360, 375, 615}, ("Left token, " + rule).c_str(),
        [j](const Studio& s) { return s.contextEditor.TokenLeft[j]; },
        [j](Studio& s) -> std::string& { return s.contextEditor.TokenLeft[j]; });
    p->AddCaption(("Label" + std::to_string(6 + j)).c_str(), "and", {top, 1080, 375, 615}, "and");
    QLineEdit* right = p->AddText(
        ("TokenRight" + std::to_string(j + 1)).c_str(), {top, 1800, 375, 735}, ("Right token, " + rule).c_str(),
        [j](const Studio& s) { return s.contextEditor.TokenRight[j]; },
        [j](Studio& s) -> std::string& { return s.contextEditor.TokenRight[j]; });
    p->AddCaption(("Label" + std::to_string(11 + j)).c_str(), "then", {top, 2640, 375, 735}, "then");
    QLineEdit* production = p->AddText(
        ("CRule" + std::to_string(j + 1)).c_str(), {top, 3480, 375, 3615}, ("Production, " + rule).c_str(),
        [j](const Studio& s) { return s.contextEditor.Production[j]; },
        [j](Studio& s) -> std::string& { return s.contextEditor.Production[j]; });
    for (QLineEdit* token : {left, right}) {
      Type(token, last ? 13.5 : 12, !last);
      if (last) token->setAlignment(Qt::AlignCenter);
    }
    Type(production, 12, false);
  }
  p->AddCaption("Label5", " else       ", {3600, 1080, 375, 1215}, "else");
  QLineEdit* otherwise = p->AddText(
      "CRuleS", {3600, 3480, 375, 3615}, "the step's standard rule, used when no rule fits",
      [](const Studio& s) { return s.contextEditor.CRuleS; },
      [](Studio& s) -> std::string& { return s.contextEditor.CRuleS; });
  Type(otherwise, 12, false);

  p->AddButton("Command3", "Reset rules", {600, 7800, 375, 1935}, "takes the blanks off both ends of every box",
               [](Studio& s) { s.resetContextRules(); });
  p->AddButton("Command11", "Copy to ALL", {1200, 7800, 255, 1935}, "stores these rules into every step",
               [](Studio& s) { s.copyContextRulesToAll(); });
  // Seven copy buttons, Command4 to Command10, are stacked 360 units apart from 1560. For example
  // n = 3 gives Command6 at top 1560 + 720 = 2280, and it stores into step index 2, because steps
  // count from 0 here.
  for (int n = 1; n <= 7; ++n) {
    p->AddButton(("Command" + std::to_string(3 + n)).c_str(), ("Copy to " + std::to_string(n)).c_str(),
                 {1560 + 360 * (n - 1), 7800, 255, 1935}, ("stores these rules into step " + std::to_string(n)).c_str(),
                 [n](Studio& s) { s.copyContextRulesTo(n - 1); });
  }
  QLabel* tips = p->AddCaption("Label2", kTips, {4440, 120, 1095, 9735}, "tips on tokens and wild chars");
  tips->setWordWrap(true);
  // Top alignment starts the tips at the top of the tall box instead of centring them vertically.
  tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  tips->setStyleSheet("background: rgb(192, 192, 192);");
  QPushButton* apply = p->AddButton("Command2", "Apply rules and Close", {5760, 4920, 495, 2175},
                                    "stores these rules, switches the step's context rules on and closes",
                                    [](Studio& s) { s.applyContextRules(); });
  QPushButton* disable = p->AddButton("Command1", "Disable rules and Close", {5760, 7440, 495, 2295},
                                      "switches the step's context rules off and closes, storing nothing",
                                      [](Studio& s) { s.disableContextRules(); });
  Type(apply, 9.75, false);
  Type(disable, 9.75, false);
  // Line1 runs across the frame just above the tips box, which starts at 4440. Line2 runs just
  // below it, where the box ends at 5535, parting the tips from the two closing buttons at 5760.
  p->AddLine("Line1", {4320, 120, 15, 9735}, QColor(0, 0, 0), true);
  p->AddLine("Line2", {5640, 120, 15, 9735}, QColor(0, 0, 0), true);
  // Line3 stands at left 7440 from 600 down to 4320, where it meets Line1, parting the rule boxes
  // from the utility buttons at 7800.
  p->AddLine("Line3", {600, 7440, 3720, 15}, QColor(0, 0, 0), true);
  return p;
}

}  // namespace veltrin::ui
