// The two rule editors through their widgets: the stochastic editor's arrow that copies every
// standard rule, and the context editor's seven "Copy to N" buttons, each into its own step.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

struct RuleEditorWidgets : ShownWindow {
  // Opens the stochastic editor of a from the Grammar window, whose rule boxes hold a0..a6.
  void OpenEditorOfA() {
    window.MenuItem("MContext")->trigger();
    window.MenuItem("MGrammar")->trigger();
    for (int k = 0; k < 7; ++k) {
      QLineEdit* rule = Find<QLineEdit>("FGrammar", ("Text" + std::to_string(k) + "A").c_str());
      rule->selectAll();
      QTest::keyClicks(rule, QString("a%1").arg(k));
    }
    Click("FGrammar", "Expa");
    ASSERT_TRUE(window.Child("FExpand")->isVisible());
  }
};

TEST_F(RuleEditorWidgets, TheArrowAboveTheRowsCopiesEveryStandardRule) {
  OpenEditorOfA();
  Click("FExpand", "Command8");
  const std::array<std::string, 7> expected = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
  EXPECT_EQ(s.ruleEditor.Stochastic, expected);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(Find<QLineEdit>("FExpand", ("Text" + std::to_string(k) + "R2").c_str())->text().toStdString(),
              expected[static_cast<size_t>(k)])
        << "row " << k + 1;
  }
  Click("FExpand", "ComSeta");
  EXPECT_EQ(s.state.RulesA.StochasticRule, expected);
}

TEST_F(RuleEditorWidgets, EachCopyToButtonStoresIntoItsOwnStep) {
  OpenEditorOfA();
  Click("FExpand", "Command1");  // "Context" of the first step
  ASSERT_TRUE(window.Child("FExpand2")->isVisible());
  QLineEdit* production = Find<QLineEdit>("FExpand2", "CRule1");
  for (int n = 1; n <= 7; ++n) {
    production->selectAll();
    QTest::keyClicks(production, QString("to%1").arg(n));
    Click("FExpand2", ("Command" + std::to_string(3 + n)).c_str());  // "Copy to n"
  }
  for (size_t step = 0; step < 7; ++step) {
    const ContextRule& rule = s.state.RulesA.ContextRules[step][0];
    EXPECT_EQ(rule.Production, "to" + std::to_string(step + 1)) << "step " << step;
    EXPECT_EQ(rule.LeftToken, s.contextEditor.TokenLeft[0]) << "step " << step;
    EXPECT_EQ(rule.RightToken, s.contextEditor.TokenRight[0]) << "step " << step;
  }
  EXPECT_EQ(s.state.RulesA.ContextEnabled, (std::array<bool, 7>{}));  // copying switches nothing on
}

}  // namespace
}  // namespace veltrin::ui
