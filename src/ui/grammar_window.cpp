// FGrammar, "Grammar Design": the axiom, the rules of a and b for each step, the objects, the
// macro and the random functions, the sub-systems and grammar files, the output switches, the
// help strip and the scratch pad. Places are top, left, height, width in layout units.

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "studio/grammar_help.h"
#include "ui/bytes.h"
#include "ui/palettes.h"

namespace veltrin::ui {

namespace {

// Joins the lines with "\n" between them and none at the end: {"x", "y"} gives "x\ny", a single
// line gives itself, and an empty list gives "".
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// A text box bound to one string of the Grammar window.
void Field(Palette* p, const char* name, Place at, const char* description, std::string GrammarWindow::*field) {
  // field is a member pointer into GrammarWindow, so this one helper binds any of that window's
  // string members both ways.
  p->AddText(
      name, at, description, [field](const Studio& s) { return s.grammar.*field; },
      [field](Studio& s) -> std::string& { return s.grammar.*field; });
}

// Asks whether "Save grammar" may replace a file: a Yes/No box, or a test's answer.
class ReplaceQuestion : public QObject {
 public:
  // Parented to the window, so Qt deletes it along with the window; the fixed object name is how
  // AnswerGrammarQuestionsWith finds it later.
  explicit ReplaceQuestion(QWidget* window) : QObject(window), window_(window) { setObjectName(kName); }
  static constexpr const char* kName = "GrammarReplaceQuestion";
  // When set, this is used in place of the Yes/No box.
  std::function<bool(const QString&)> answer;

  // Returns true only for Yes. The box opens with No as its default button, so pressing Enter
  // declines.
  bool Ask(const std::string& question) const {
    const QString text = FromBytes(question);
    if (answer) return answer(text);
    return QMessageBox::question(window_, "Save grammar", text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }

 private:
  QWidget* window_;
};

// The file lists follow the Grammars folder: a file added, renamed or removed by another
// program shows in them at once, with the chosen name kept while it is there.
void FollowGrammarsFolder(Palette* p, const Actor& act) {
  // The watcher and the settle timer are both children of p, so they end with the window.
  auto* watcher = new QFileSystemWatcher(p);
  auto* settle = new QTimer(p);  // a burst of changes (a file written and renamed) rereads once
  settle->setSingleShot(true);
  // The closure handed to act may not run; done records whether the lists were refreshed and the
  // folder path read.
  auto reread = [watcher, settle, act] {
    bool done = false;
    QString folder;
    act([&](Studio& s) {
      s.refreshFileLists();
      folder = QString::fromStdString(s.home.Grammars().string());
      done = true;
    });
    if (!done) {
      // The retry goes through the same single-shot timer, so a reread that failed is tried again
      // 100 ms later.
      settle->start(100);  // another action was under way: reread once it has ended
      return;
    }
    // A folder that is gone is checked again every second. A present folder is added to the
    // watcher only when it is not already watched, so a folder that comes back is watched again
    // and none is added twice.
    if (!QFileInfo(folder).isDir()) {
      settle->start(1000);  // the folder is gone: look again until it is back
    } else if (!watcher->directories().contains(folder)) {
      watcher->addPath(folder);
    }
  };
  // Every change restarts the single-shot timer, so changes that come less than 100 ms apart give
  // one reread, 100 ms after the last of them.
  QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle, [settle] { settle->start(100); });
  QObject::connect(settle, &QTimer::timeout, p, reread);
  // A delay of 0 runs the first reread after control returns to the event loop.
  QTimer::singleShot(0, p, reread);  // once the frame is built
}

}  // namespace

void AnswerGrammarQuestionsWith(QWidget* window, std::function<bool(const QString& question)> answer) {
  // findChild looks for the named object among the window's descendants. dynamic_cast leaves asker
  // null for anything that isn't a ReplaceQuestion, and then no answer is set.
  auto* asker = dynamic_cast<ReplaceQuestion*>(window->findChild<QObject*>(ReplaceQuestion::kName));
  if (asker) asker->answer = std::move(answer);
}

Palette* MakeGrammarWindow(double dpi, Actor act) {
  // act is copied here, not moved, because FollowGrammarsFolder uses it on the next line.
  auto* p = new Palette("FGrammar", dpi, act);
  FollowGrammarsFolder(p, act);
  // Made before the buttons, so the Save grammar lambda can capture its pointer.
  auto* replace = new ReplaceQuestion(p);

  // The help strip: the labels print their lines into the help box below them.
  p->AddCaption("Label11", "Press for help  -->", {285, 240, 240, 1800});
  int left = 2160;
  const auto& labels = GrammarHelpLabels();
  for (size_t k = 0; k < labels.size(); ++k) {
    // The width grows with the caption: 220 plus 75 per character, so a 3-character caption gets
    // 445 units. With the 20-unit gap the next label starts 465 further on, for example at 2160
    // and then 2625.
    const int width = 220 + 75 * static_cast<int>(std::string(labels[k].caption).size());
    p->AddClickLabel(labels[k].name, labels[k].caption, {240, left, 285, width}, "prints help on these symbols",
                     [k](Studio& s) { s.clickHelpLabel(static_cast<int>(k)); });
    left += width + 20;
  }
  // The help lines in s.grammar.Ayuda are joined by Lines into one string for the box, which is
  // only given a getter.
  p->AddArea("Ayuda", {680, 240, 1080, 9735}, "the help box", [](const Studio& s) { return Lines(s.grammar.Ayuda); })
      ->setStyleSheet("background: white;");

  // The axiom.
  p->AddLabel("Label1", {2040, 240, 240, 9735}, "caption",
              [](const Studio&) {
                return std::string(
                    "AXIOM {a, b, i, F, f, p, X, Y, Z, :, |, #,P,T,D,O,+, -, <, >, @,/,\\,!,[, ],),=,M,R,S,A,B,*}");
              })
      ->setStyleSheet("background: rgb(192, 192, 192);");
  QLineEdit* axiom = p->AddText(
      "TextAxioma", {2280, 240, 420, 9735}, "the axiom", [](const Studio& s) { return s.grammar.TextAxioma; },
      [](Studio& s) -> std::string& { return s.grammar.TextAxioma; });
  // A 12 point copy of the axiom's font, used again later for the scratch pad.
  QFont large = axiom->font();
  large.setPointSize(12);
  axiom->setFont(large);

  // Sub-systems and grammar files.
  p->AddList(
      "File2", {300, 10680, 1455, 1815}, "the sub-system files of the Grammars folder",
      [](const Studio& s) { return s.grammar.File2.Names; }, [](const Studio& s) { return s.grammar.File2.Selected; },
      [](Studio& s, int row) { s.clickFile2(row); });
  Field(p, "TextSubS", {1920, 10680, 240, 1815}, "the chosen sub-system file", &GrammarWindow::TextSubS);
  p->AddButton(
      "ComSA", "A", {2160, 10680, 240, 360}, "the next sub-system loads into A", [](Studio& s) { s.pressSubA(); }, {},
      [](const Studio& s) { return s.grammar.SubButtonASelected; });
  p->AddButton(
      "ComSB", "B", {2160, 11040, 240, 360}, "the next sub-system loads into B", [](Studio& s) { s.pressSubB(); }, {},
      [](const Studio& s) { return s.grammar.SubButtonBSelected; });
  // C, D and E have no action and an enabled test that is always false, beside the A and B
  // sub-system buttons.
  for (auto [name, caption, at] : {std::tuple{"Command33", "C", 11400}, {"Command3", "D", 11760}, {"Command34", "E", 12120}})
    p->AddButton(name, caption, {2160, at, 240, 360}, "not in use", nullptr, [](const Studio&) { return false; });
  p->AddButton("Command2", "Load SubSystem", {2400, 10680, 330, 1815}, "loads the chosen sub-system file",
               [](Studio& s) { (void)s.loadSubSystem(); });
  p->AddList(
      "File1", {300, 12960, 1455, 1815}, "the grammar files of the Grammars folder",
      [](const Studio& s) { return s.grammar.File1.Names; }, [](const Studio& s) { return s.grammar.File1.Selected; },
      [](Studio& s, int row) { s.clickFile1(row); });
  Field(p, "Text11", {1920, 12960, 240, 1815}, "the grammar file name", &GrammarWindow::Text11);
  p->AddButton("Command25", "Save grammar", {2160, 12960, 240, 1815}, "saves the grammar under that name",
               [replace](Studio& s) {
                 (void)s.saveGrammar();
                 // A non-empty ReplaceQuestion after saveGrammar is asked through the
                 // ReplaceQuestion object, by box or by a test's answer, and the yes or no is
                 // handed to answerReplaceGrammar. An empty one skips the question.
                 if (!s.grammar.ReplaceQuestion.empty())
                   (void)s.answerReplaceGrammar(replace->Ask(s.grammar.ReplaceQuestion));
               });
  p->AddButton("Command24", "Load grammar", {2400, 12960, 330, 1815}, "loads the chosen grammar file",
               [](Studio& s) { (void)s.loadGrammar(); });

  // The rules: a row per rewriting step.
  p->AddCaption("Label2", "Rules \"a\"", {3000, 720, 240, 1000});
  p->AddCaption("Label7", "Rules \"b\"", {3000, 3120, 240, 1000});
  p->AddCaption("Label13", "Rules \"c\"", {3000, 5520, 240, 1000});
  p->AddCaption("Label20", "Rules \"d\"", {3000, 7920, 240, 1000});
  // Only a and b get Expand buttons; the c and d captions have none. Both buttons follow
  // ExpandButtonsEnabled.
  for (auto [name, symbol, at] : {std::tuple{"Expa", 'a', 1800}, {"Expb", 'b', 4200}}) {
    p->AddButton(
        name, "Expand", {3000, at, 240, 800}, "opens the stochastic rule editor",
        [symbol](Studio& s) { s.openRuleEditor(symbol); }, [](const Studio& s) { return s.grammar.ExpandButtonsEnabled; });
  }
  for (int k = 0; k < kSteps; ++k) {
    // Rows are 360 units apart from 3240: k = 0 sits at 3240 and k = 2 at 3960.
    const int top = 3240 + 360 * k;
    // The row label shows k + 1 while the box names use k, so the first row's boxes are Text0A and
    // Text0B beside a label reading 1.
    QLabel* row = p->AddLabel(("Row" + std::to_string(k + 1)).c_str(), {top, 240, 330, 400}, "the step",
                              [k](const Studio&) { return std::to_string(k + 1); });
    QFont bold = row->font();
    bold.setBold(true);
    row->setFont(bold);
    const size_t step = static_cast<size_t>(k);
    p->AddText(
        ("Text" + std::to_string(k) + "A").c_str(), {top, 720, 330, 2040}, "the rule of a for this step",
        [step](const Studio& s) { return s.grammar.TextA[step]; },
        [step](Studio& s) -> std::string& { return s.grammar.TextA[step]; });
    p->AddText(
        ("Text" + std::to_string(k) + "B").c_str(), {top, 3120, 330, 2040}, "the rule of b for this step",
        [step](const Studio& s) { return s.grammar.TextB[step]; },
        [step](Studio& s) -> std::string& { return s.grammar.TextB[step]; });
  }
  // The down-arrow buttons sit on the first row just right of each rule column. The a boxes end at
  // 720 + 2040 = 2760, and this arrow starts at 2790.
  p->AddButton("Command18", "\u25BC", {3240, 2790, 330, 300}, "copies the first rule of a to every step",
               [](Studio& s) { s.copyDownA(); });
  p->AddButton("Command19", "\u25BC", {3240, 5190, 330, 300}, "copies the first rule of b to every step",
               [](Studio& s) { s.copyDownB(); });

  // The free symbol w.
  p->AddCaption("Label30", "Free symbol \"w\"", {3000, 10320, 240, 2400});
  p->AddArea("Note1", {3240, 10320, 480, 2400}, "note",
             [](const Studio&) { return std::string("Takes any rule number (0-7) \nof a or b."); });
  // Both options call chooseFreeSymbolRules with their letter; which one shows as on comes from
  // optionwa and optionwb.
  p->AddOption(
      "optionwa", "a", {3780, 10320, 300, 600}, "w takes a rule of a", [](const Studio& s) { return s.grammar.optionwa; },
      [](Studio& s) { s.chooseFreeSymbolRules('a'); });
  p->AddOption(
      "optionwb", "b", {3780, 10920, 300, 600}, "w takes a rule of b", [](const Studio& s) { return s.grammar.optionwb; },
      [](Studio& s) { s.chooseFreeSymbolRules('b'); });
  p->AddCaption("Label21", "rule number:", {4140, 10320, 285, 1200});
  Field(p, "wnumber", {4140, 11520, 285, 600}, "the rule number w takes", &GrammarWindow::wnumber);

  // Notes.
  p->AddCaption("Label44", "Interactive symbol \"i\"", {3000, 12960, 240, 2160});
  // The notes are given fixed text and only a getter, so they show the same words whatever the
  // studio holds.
  p->AddArea("Note2", {3240, 12960, 960, 2160}, "note", [](const Studio&) {
    return std::string(
        "Use this symbol to set the\nrule interactively in the\ndesign window text field.\nPress input to apply the rule.");
  });
  p->AddCaption("Label35", "Fixed \"double\" rule \"g\"", {4320, 12960, 240, 2160});
  p->AddArea("Note3", {4560, 12960, 720, 2160}, "note", [](const Studio&) {
    return std::string("\"g\" always doubles itself.\n          g --> gg\nThis rule is automathic.");
  });
  p->AddCaption("Label43", "LSystem symbol s", {5400, 12960, 240, 2160});
  p->AddArea("Note4", {5640, 12960, 720, 2160}, "note", [](const Studio&) {
    return std::string("\"s\" holds a LSystem.\nTakes actual params.\nUse FIle to fill \"s\".");
  });
  p->AddButton("Command4", "Options", {6960, 12960, 615, 1815}, "opens the options window",
               [](Studio& s) { s.openOptions(); });

  // Objects.
  p->AddCaption("Label18", "          Objects a                                   Objects b", {6000, 240, 240, 5000});
  // Both object lists show the same fixed captions from kObjectCaptions; only the selected row,
  // List1 or List2, differs.
  auto objects = [](const Studio&) {
    std::vector<std::string> names;
    for (const char* caption : kObjectCaptions) names.emplace_back(caption);
    return names;
  };
  p->AddList(
      "List1", {6360, 720, 900, 2040}, "the object of a", objects, [](const Studio& s) { return s.grammar.List1; },
      [](Studio& s, int row) { s.clickList1(row); });
  p->AddList(
      "List2", {6360, 3120, 900, 2040}, "the object of b", objects, [](const Studio& s) { return s.grammar.List2; },
      [](Studio& s, int row) { s.clickList2(row); });
  Field(p, "TextPa", {7320, 720, 285, 2040}, "the object last clicked for a", &GrammarWindow::TextPa);
  Field(p, "Text5", {7320, 3120, 285, 2040}, "the object last clicked for b", &GrammarWindow::Text5);

  // The macro and the random functions.
  p->AddCaption("Label23", "Macro {F,X,Y,Z}", {7920, 240, 285, 1300});
  p->AddCaption("Label24", "M", {7920, 1640, 285, 200});
  Field(p, "MText", {7920, 1880, 285, 1520}, "the macro", &GrammarWindow::MText);
  // Describes one random-function row, R or S, through member pointers, so the loop below builds
  // both rows from the same code.
  struct Strip {
    const char* label;
    const char* letter;
    const char* letterName;
    int top;
    std::string RandomSymbolSets::*length;
    std::array<std::string, 6> RandomSymbolSets::*symbols;
    const char* prefix;
    const char* tryName;
    void (Studio::*tryIt)();
    std::string GrammarWindow::*result;
    const char* resultName;
    const char* checkName;
    bool GrammarWindow::*check;
    void (Studio::*clicked)();
  };
  // R's row sits at 7920 and S's at 8280, each naming its own length, symbols, TRY action, sample
  // field and check box.
  for (const Strip& r : {Strip{"Label27", "R", "Label29", 7920, &RandomSymbolSets::TextNumR, &RandomSymbolSets::TextR,
                               "TextR", "Command1", &Studio::tryR, &GrammarWindow::TextPro, "TextPro", "Check4",
                               &GrammarWindow::Check4, &Studio::clickCheck4},
                         Strip{"Label22", "S", "Label19", 8280, &RandomSymbolSets::TextNumS, &RandomSymbolSets::TextS,
                               "TextS", "Command5", &Studio::tryS, &GrammarWindow::TextPro2, "TextPro2", "Check5",
                               &GrammarWindow::Check5, &Studio::clickCheck5}}) {
    p->AddCaption(r.label, "Funct {a,b,g,p,F}", {r.top, 3600, 285, 1500});
    p->AddCaption(r.letterName, r.letter, {r.top, 5100, 285, 200});
    // Box names are built from the letter, giving TextNumR and TextNumS. The lambdas copy the
    // member pointer out of r, because r refers into an initializer list that ends with the loop.
    p->AddText(
        (std::string("TextNum") + r.letter).c_str(), {r.top, 5340, 285, 360}, "the length of the random string",
        [l = r.length](const Studio& s) { return s.grammar.*l; },
        [l = r.length](Studio& s) -> std::string& { return s.grammar.*l; });
    // Six symbol boxes sit 380 apart from 5760: i = 5 starts at 7660 and ends at 8000, just before
    // TRY at 8040.
    for (size_t i = 0; i < 6; ++i) {
      p->AddText(
          (r.prefix + std::to_string(i)).c_str(), {r.top, 5760 + 380 * static_cast<int>(i), 285, 340},
          "a symbol the random string draws from", [sy = r.symbols, i](const Studio& s) { return (s.grammar.*sy)[i]; },
          [sy = r.symbols, i](Studio& s) -> std::string& { return (s.grammar.*sy)[i]; });
    }
    p->AddButton(r.tryName, "TRY", {r.top, 8040, 285, 600}, "shows a sample of the random string",
                 [t = r.tryIt](Studio& s) { (s.*t)(); });
    // The sample has only a getter, so the box shows whatever the result field holds after TRY.
    p->AddText(r.resultName, {r.top, 8700, 285, 2400}, "the sample", [res = r.result](const Studio& s) {
      return s.grammar.*res;
    });
    // The check box is bound through a bool reference for its state and also calls the Studio
    // click method.
    p->AddCheck(
        r.checkName, "Allow random length", {r.top, 11200, 285, 2100}, "lets the string's length vary",
        [c = r.check](Studio& s) -> bool& { return s.grammar.*c; }, [cl = r.clicked](Studio& s) { (s.*cl)(); });
  }
  p->AddCaption("Label42", "Subset uses R's length", {8640, 3000, 285, 2050});
  p->AddCaption("Label41", "W", {8640, 5100, 285, 200});
  // W's six boxes line up under the R and S symbol boxes, at the same lefts, and are enabled only
  // while TextWEnabled holds.
  for (size_t i = 0; i < 6; ++i) {
    QLineEdit* w = p->AddText(
        ("TextW" + std::to_string(i)).c_str(), {8640, 5760 + 380 * static_cast<int>(i), 285, 340},
        "a symbol W draws from", [i](const Studio& s) { return s.grammar.TextW[i]; },
        [i](Studio& s) -> std::string& { return s.grammar.TextW[i]; });
    p->EnableWhen(w, [](const Studio& s) { return s.grammar.TextWEnabled; });
  }

  // The output row.
  Field(p, "Text3", {9120, 240, 285, 1500}, "the name Save LSystem string writes", &GrammarWindow::Text3);
  Field(p, "SubNameText", {9120, 1800, 285, 1300}, "the name the sub-system is saved as", &GrammarWindow::SubNameText);
  // Each export check box is bound to its bool in s.grammar and calls the matching clickCheck
  // method; each name box to its left is bound through Field.
  p->AddCheck(
      "Check3", "Save SubSystem", {9120, 3160, 285, 1900}, "saves the next expanded string as a sub-system",
      [](Studio& s) -> bool& { return s.grammar.Check3; }, [](Studio& s) { s.clickCheck3(); });
  Field(p, "ExportNameText", {9120, 5100, 285, 1300}, "the MaxScript file name", &GrammarWindow::ExportNameText);
  p->AddCheck(
      "Check2", "Save MaxScript .ms", {9120, 6440, 285, 2200}, "writes a MaxScript during the walk",
      [](Studio& s) -> bool& { return s.grammar.Check2; }, [](Studio& s) { s.clickCheck2(); });
  Field(p, "ExportNameText2", {9120, 8680, 285, 1300}, "the POV-Ray scene file name", &GrammarWindow::ExportNameText2);
  p->AddCheck(
      "Check1", " Save POVRay .POV", {9120, 10020, 285, 2300}, "writes a POV-Ray scene during the walk",
      [](Studio& s) -> bool& { return s.grammar.Check1; }, [](Studio& s) { s.clickCheck1(); });
  // The value launchSystem returns is discarded here.
  p->AddButton("CLaunch", "Close and Launch System", {9120, 12720, 495, 2295},
               "takes the grammar into the design and returns to the canvas",
               [](Studio& s) { (void)s.launchSystem(); });

  // The scratch pad, over the rules when shown.
  QPlainTextEdit* scratch = p->AddArea(
      "ScratchText", {3480, 2880, 3615, 6735}, "a scratch pad nothing reads",
      [](const Studio& s) { return s.grammar.ScratchText; }, [](Studio& s) -> std::string& { return s.grammar.ScratchText; });
  // Gets the same 12 point font as the axiom.
  scratch->setFont(large);
  scratch->setStyleSheet("background: rgb(255, 255, 225);");
  // Raised above the boxes added before it, the pad covers the rule boxes it overlaps (top 3480 to
  // 7095, left 2880 to 9615) and appears only while ScratchVisible holds.
  scratch->raise();
  p->ShowWhen(scratch, [](const Studio& s) { return s.grammar.ScratchVisible; });
  return p;
}

}  // namespace veltrin::ui
