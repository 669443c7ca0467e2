#pragma once
// What each window's controls show: texts, ticks, selections and enabled flags, with the
// defaults the windows open with. The studio's actions read and write these; a front end only
// copies user edits in and shows them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "grammar/design_state.h"
#include "grammar/rewrite.h"

namespace veltrin {

struct WindowState {
  bool Visible = false;
  bool Enabled = false;
  // Changes when anything the window shows changes (Studio::refreshRevisions), so a front end
  // refreshes only the windows whose revision moved.
  uint64_t Revision = 0;
  // When an action last brought the window to the front (Studio::bringUp), counted across all
  // windows so that a later one lies above an earlier one; 0 while no action has done so.
  uint64_t BroughtUp = 0;
  bool operator==(const WindowState&) const = default;
};

// A horizontal scroll bar: its range and value.
struct ScrollBar {
  int Min = 0;
  int Max = 0;
  int SmallChange = 1;
  int LargeChange = 1;
  int Value = 0;
  bool operator==(const ScrollBar&) const = default;
};

// A file list of the Grammars folder for one pattern ("*.cad" or "*.sub").
struct FileList {
  std::string Pattern;
  std::vector<std::string> Names;
  int Selected = -1;  // index into Names, -1 when nothing is selected
  const std::string* SelectedName() const {
    return Selected >= 0 && Selected < static_cast<int>(Names.size()) ? &Names[static_cast<size_t>(Selected)] : nullptr;
  }
  bool operator==(const FileList&) const = default;
};

// The object captions of the lists List1 and List2, in kind order.
extern const std::array<const char*, kObjectKinds> kObjectCaptions;

// The Grammar window's random-function boxes, read into RewriteSettings at a press.
struct RandomSymbolSets {
  std::string TextNumR = "4";
  std::array<std::string, 6> TextR = {"a", "b", "p", "g", "f", "F"};
  std::string TextNumS = "4";
  std::array<std::string, 6> TextS = {"a", "b", "p", "g", "f", "F"};
  std::array<std::string, 6> TextW = {"a", "b", "p", "g", "f", "F"};
  bool operator==(const RandomSymbolSets&) const = default;
};

// The Grammar window's choice for the free symbol w.
struct FreeSymbolChoice {
  bool optionwa = false;
  bool optionwb = false;
  std::string wnumber = "0";
  bool operator==(const FreeSymbolChoice&) const = default;
};

// FGrammar, "Grammar Design". The random-function boxes (TextNumR, TextR0..5, TextNumS,
// TextS0..5, TextW0..5) and the free-symbol controls (optionwa, optionwb, wnumber) come from
// the two bases, which the rewriting reads directly.
struct GrammarWindow : WindowState, RandomSymbolSets, FreeSymbolChoice {
  std::string TextAxioma = "aaaaaaa";
  StepTexts TextA = {"a", "a", "a", "a", "a", "a", "a"};  // Text0A .. Text6A
  StepTexts TextB = {"b", "b", "b", "b", "b", "b", "b"};  // Text0B .. Text6B
  int List1 = -1;                                         // selected object row of a, -1 none
  int List2 = -1;                                         // selected object row of b
  std::string TextPa = "Line";
  std::string Text5 = "Line";
  std::string MText = "FF";
  bool TextWEnabled = false;  // the six W boxes
  bool Check4 = false;        // "Allow random length" of R
  bool Check5 = false;        // "Allow random length" of S
  std::string TextPro;        // result of "TRY" for R
  std::string TextPro2;       // result of "TRY" for S
  std::string SubNameText = "prueba.sub";
  bool Check3 = false;  // "Save SubSystem"
  std::string TextSubS;
  std::string Text3 = "LSystem.lsy";
  std::string ExportNameText = "default.ms";
  bool Check2 = false;  // "Save MaxScript .ms"
  std::string ExportNameText2 = "default.POV";
  bool Check1 = false;  // " Save POVRay .POV"
  std::string Text11;   // grammar file name
  // Set while "Save grammar" waits to hear whether it may replace an existing file: the
  // question the front end asks (Studio::answerReplaceGrammar takes the answer).
  std::string ReplaceQuestion;
  FileList File1{"*.cad", {}, -1};
  FileList File2{"*.sub", {}, -1};
  bool ExpandButtonsEnabled = false;  // Expa, Expb
  bool SubButtonASelected = false;    // ComSA
  bool SubButtonBSelected = false;    // ComSB
  bool ScratchVisible = false;
  std::string ScratchText = "Scratch Palette";
  std::vector<std::string> Ayuda;  // the help box: the lines of the last help label clicked
  bool operator==(const GrammarWindow&) const = default;
};

// FControls, "Controls".
struct ControlsPalette : WindowState {
  ScrollBar HSCiclos{0, 10, 1, 1, 0};
  std::string TextCiclos = "Iterations: 0";
  ScrollBar HSSize{1, 170, 2, 2, 50};
  std::string TextSize = "Size: 50";
  ScrollBar HSDecay{0, 90, 1, 1, 5};
  std::string TextDecay = "Decay: 5%";
  ScrollBar HSAngle{0, 180, 1, 1, 30};
  std::string TextAngle = "Angle: 30";
  bool CommandAEnabled = false;
  bool CommandBEnabled = false;
  int Selected = 0;  // shown selected: 0 "LS", 1 "A", 2 "B"
  bool operator==(const ControlsPalette&) const = default;
};

// FDisplay, "Display".
struct DisplayPalette : WindowState {
  char SelectedAxis = 'Z';        // "X", "Y" or "Z" shown selected
  bool ParallelSelected = false;  // "A" shown selected, else "P"
  std::string TextCx = "390";
  std::string TextcY = "300";
  ScrollBar HSViewPoint{50, 1900, 5, 5, 600};
  std::string TextVP = "ViewPoint 600";
  bool AxisOnSelected = false;  // "Axis  ON" shown selected, else "Axis OFF"
  std::string Text2 = "0";      // FROM
  std::string Text4 = "All";    // TO
  bool operator==(const DisplayPalette&) const = default;
};

// FDesign, "Design".
struct DesignPalette : WindowState {
  std::string Label1 = "3D mode is ON";
  std::string Label2 = " Auto  angle off";
  std::string Label3 = " Auto size off";
  std::string Text1 = " ";       // the text typed for the interactive symbol i
  bool WaitingAtI = false;       // a walk waits at i for "input"; other actions would end it
  bool Command4Enabled = true;   // "DOL parameteric LSystem"
  bool Command2Enabled = false;  // "Random parametric LSystem"
  bool Command1Enabled = false;  // "Context parametric LSystem"
  bool operator==(const DesignPalette&) const = default;
};

// The canvas's eight labels Label1..Label8, which move the origin: caption, the step of a
// left-button release (in tens of pixels; the sign also says at which edge or corner of the
// canvas the label sits) and where a release of any other button puts the origin.
struct CanvasLabel {
  const char* caption;
  int dx, dy;
  int jumpX, jumpY;
  const char* description;
};
extern const std::array<CanvasLabel, 8> kCanvasLabels;

// FCanvas: its information box and the origin marker LXY.
struct CanvasWindow : WindowState {
  std::string Text1;
  bool InfoVisible = false;
  int MarkerLeft = 387;
  int MarkerTop = 297;
  bool operator==(const CanvasWindow&) const = default;
};

// FGrOptions2, "System and Grammar Options". Created the first time something refers to it.
struct OptionsWindow : WindowState {
  bool Created = false;
  int Top = 330, Left = 45;  // layout units; "Options" moves it to top 100
  bool ZCheck = false;  // "          Use bitmap as Z buffer"
  bool ZCheckEnabled = false;
  bool CheckASize = false;  // "   Affect Size"
  bool CheckAZB = true;     // "   Affect ZBuffer"
  bool CheckARGB = false;   // "   Affect RGB"
  bool AffectBoxesEnabled = false;
  std::string Text3 = "4";  // object of p
  std::string Text1 = "4";  // object of g
  bool Check2 = false;      // "          Auto angle inc/decrease"
  bool AngleButtonsEnabled = false;
  int AngleButtonShown = 0;  // +1 "+" shown selected, -1 "-", 0 neither
  bool Check3 = false;       // "          Auto size inc/decrease"
  bool SizeButtonsEnabled = false;
  int SizeButtonShown = 0;
  std::string Text4 = "50";  // chance of the stochastic rules (disabled)
  std::string AFixV;         // fixed angle, filled when created
  std::string ArndV;         // random angle, filled when created
  std::string SmallSizeText = "0";
  std::string Text2, Text6, Text7, Text8, Text9;  // star rules of a, b, p/g, A, B
  std::string hText, hAText, hBText;              // replacements of h
  // Beyond the original window, below its controls: the random source's seed, as typed (taken
  // by "Submit and close"), and "New seed".
  std::string SeedText;
  bool operator==(const OptionsWindow&) const = default;
};

// FProgress, the "Edit" palette of the node tools.
struct ProgressPalette : WindowState {
  std::string Text1 = "0";  // the cell "Dibujar nodo" marks
  bool operator==(const ProgressPalette&) const = default;
};

// FData, "Data": the cell listing.
struct DataWindow : WindowState {
  std::string Text1;          // the listing
  std::string Text2 = "0";    // from
  std::string Text3 = "100";  // to
  bool operator==(const DataWindow&) const = default;
};

// FLoad ("Load Image") and FSave ("Save Image"): a folder, its sub-folders and the files that
// match the window's patterns, and the path field the buttons use.
struct ImageWindow : WindowState {
  std::vector<std::string> Patterns;  // extensions such as ".tga", matched without regard to case
  std::string Folder;
  std::vector<std::string> Folders;  // ".." first, then the sub-folders, sorted
  std::vector<std::string> Files;    // sorted
  std::string Text1;                 // the path
  bool Opened = false;
  bool operator==(const ImageWindow&) const = default;
};

// FExpand, "Edit Rule a": the stochastic rules of a or b beside their standard rules, opened by
// the Grammar window's "Expand". A row whose step has its context rules on shows a green marker
// and " Context sensitive rule" in place of its stochastic box.
struct RuleEditorWindow : WindowState {
  char Symbol = 'a';
  std::string Caption = "Edit Rule a";
  std::array<std::string, 7> Standard;    // Text0R1..Text6R1, read-only copies of the Grammar window's boxes
  std::array<std::string, 7> Stochastic;  // Text0R2..Text6R2
  std::array<bool, 7> ContextOn{};        // Shape1..Shape7 shown, the row's stochastic box hidden
  bool SetAEnabled = true;                // "set rule a"
  bool SetBEnabled = true;                // "set rule b"
  bool ContextButtonsEnabled = true;      // the seven "Context" buttons: off in the Stocastic mode
  bool operator==(const RuleEditorWindow&) const = default;
};

// FExpand2, "Context sensitive rule": the five context rules of one step of a or b.
struct ContextEditorWindow : WindowState {
  std::string Caption = "Context sensitive rule";
  std::array<std::string, 5> TokenLeft = {"  [", "  a", "  b", "  F", "p"};
  std::array<std::string, 5> TokenRight = {"  ] ", "  a", "  b", "  F", "p"};
  std::array<std::string, 5> Production = {"a", "a", "a", "a", "a"};
  std::string CRuleS = "a";  // the step's standard rule, for a look; never read back
  bool operator==(const ContextEditorWindow&) const = default;
};

// FNotas, "Notes - Notas": lines printed at start, a blank line between the groups.
struct NotesWindow : WindowState {
  std::vector<std::string> Lines = {
      "The export to STL format function is now available. It generates a STL file of cubes, one for",
      "every symbol, does'mnt matter which object you have selected for the symbol.",
      "",
      "Export to RhinoScript available (Fle --> Save RhinoScript Points or Lines).",
      "Se pueden exportar datos a RhinoScript(Fle --> Save RhinoScript Points or Lines).",
  };
  bool operator==(const NotesWindow&) const = default;
};

// FAyuda, the help window: created hidden the first time a Help topic is chosen; each topic
// moves it to its place, sets the caption and prints its lines.
struct HelpWindow : WindowState {
  bool Created = false;
  int Top = 0, Left = 0;  // layout units
  std::string Caption;
  std::vector<std::string> Lines;
  bool operator==(const HelpWindow&) const = default;
};

enum class RewritingMode { Standard, Stochastic, Context };

// The main window's menu marks.
struct MainMenu {
  uint64_t Revision = 0;
  RewritingMode Mode = RewritingMode::Standard;
  bool RedrawOn = false;  // "Redraw On" checked, else "Redraw Off"
  bool operator==(const MainMenu&) const = default;
};

}  // namespace veltrin
