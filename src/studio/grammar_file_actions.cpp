// The Grammar window's file lists and file buttons, and the string file.

#include <algorithm>
#include <cmath>
#include <system_error>

#include "common/number_text.h"
#include "common/text_file.h"
#include "grammar/grammar_files.h"
#include "studio/grammar_help.h"
#include "studio/studio.h"

namespace veltrin {

namespace {

void Fill(FileList& list, const std::vector<std::string>& names, const char* ext) {
  // The chosen name is copied before Names is cleared, because the pointer points into that list.
  const std::string* chosen = list.SelectedName();
  const std::string keep = chosen ? *chosen : std::string();
  list.Names.clear();
  for (const std::string& n : names) {
    if (LowercaseExtension(n) == ext) list.Names.push_back(n);
  }
  auto it = std::find(list.Names.begin(), list.Names.end(), keep);
  // The earlier choice survives only if its name is still listed; otherwise nothing is chosen.
  list.Selected = keep.empty() || it == list.Names.end() ? -1 : static_cast<int>(it - list.Names.begin());
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  // Every line, the last included, ends in CR LF.
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

void Studio::refreshFileLists() {
  std::vector<std::string> names;
  // Errors go into error_code, so a missing or unreadable grammars folder gives empty lists
  // instead of throwing.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(home.Grammars(), ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read is skipped.
    if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
  }
  // Sorting before filtering keeps both lists in name order.
  std::sort(names.begin(), names.end());
  Fill(grammar.File1, names, ".cad");
  Fill(grammar.File2, names, ".sub");
}

void Studio::clickFile1(int index) {
  grammar.File1.Selected = index;
  // An index that selects no name leaves the name box as it was.
  if (const std::string* name = grammar.File1.SelectedName()) grammar.Text11 = *name;
}

void Studio::clickFile2(int index) {
  grammar.File2.Selected = index;
  if (const std::string* name = grammar.File2.SelectedName()) grammar.TextSubS = *name;
}

void Studio::clickList1(int index) {
  // An index outside the object kinds changes neither the list nor the caption.
  if (index < 0 || index >= kObjectKinds) return;
  grammar.List1 = index;
  grammar.TextPa = kObjectCaptions[static_cast<size_t>(index)];
}

void Studio::clickList2(int index) {
  if (index < 0 || index >= kObjectKinds) return;
  grammar.List2 = index;
  grammar.Text5 = kObjectCaptions[static_cast<size_t>(index)];
}

void Studio::clickHelpLabel(int index) {
  const auto& labels = GrammarHelpLabels();
  if (index < 0 || index >= static_cast<int>(labels.size())) return;
  grammar.Ayuda.assign(labels[static_cast<size_t>(index)].lines.begin(), labels[static_cast<size_t>(index)].lines.end());
}

void Studio::copyDownA() {
  // Copies the first rule box into every later box of the column.
  std::fill(grammar.TextA.begin() + 1, grammar.TextA.end(), grammar.TextA[0]);
}
void Studio::copyDownB() {
  std::fill(grammar.TextB.begin() + 1, grammar.TextB.end(), grammar.TextB[0]);
}

// --- Grammar files ---------------------------------------------------------------------------

Status Studio::saveGrammar() {
  settleWait();
  // Any pending replace question is dropped first, so each save starts fresh.
  grammar.ReplaceQuestion.clear();
  // An empty name box saves nothing and returns success.
  if (grammar.Text11.empty()) return {};
  const auto path = HomeFolder::In(home.Grammars(), grammar.Text11);
  std::error_code ec;
  // An existing directory of that name is not asked about and goes straight to the write.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)) {
    // Nothing is written until the user says the file may go.
    grammarToReplace_ = path;
    grammar.ReplaceQuestion = "The grammar file " + path.string() + " already exists. Replace it?";
    return {};
  }
  return writeGrammarFile(path);
}

Status Studio::answerReplaceGrammar(bool replace) {
  settleWait();
  // Without a pending question the answer is ignored, so a repeated answer cannot write twice.
  if (grammar.ReplaceQuestion.empty()) return {};
  grammar.ReplaceQuestion.clear();
  if (!replace) return {};
  // grammarToReplace_ holds the path saveGrammar kept when it asked.
  return writeGrammarFile(grammarToReplace_);
}

Status Studio::writeGrammarFile(const std::filesystem::path& path) {
  GrammarFileContent c;
  c.axiom = grammar.TextAxioma;
  c.rulesA = grammar.TextA;
  c.rulesB = grammar.TextB;
  // The stochastic and context rules come from the design state; the other rule and symbol fields
  // come from the window's boxes.
  c.stochasticA = state.RulesA.StochasticRule;
  c.stochasticB = state.RulesB.StochasticRule;
  c.contextA = state.RulesA.ContextRules;
  c.contextB = state.RulesB.ContextRules;
  c.macro = grammar.MText;
  c.lengthR = grammar.TextNumR;
  c.symbolsR = grammar.TextR;
  c.lengthS = grammar.TextNumS;
  c.symbolsS = grammar.TextS;
  c.size = state.Size;
  c.decay = state.Decay;
  c.angle = state.Angle;
  c.fixedAngle = state.FixedAngle;
  c.randomAngle = state.RandomAngle;
  auto lines = GrammarFileLines(c);
  if (!lines.ok()) return refuse(Strip::Cleared, " Cannot save " + path.string() + ": " + lines.error() + ".");
  Status written = reportWrite(WriteFileAtomically(path, Joined(*lines)), path, "grammar file");
  // The lists are refreshed whether or not the write succeeded; only a success changes the
  // selection.
  refreshFileLists();
  if (written.ok()) {
    // The list shows the file just saved as the chosen one, so "Load grammar" loads it back.
    // A file the list does not show (no .cad, another folder) leaves nothing chosen rather
    // than another file.
    const std::string name = path.parent_path() == home.Grammars() ? path.filename().string() : std::string();
    auto it = std::find(grammar.File1.Names.begin(), grammar.File1.Names.end(), name);
    grammar.File1.Selected = it == grammar.File1.Names.end() ? -1 : static_cast<int>(it - grammar.File1.Names.begin());
  }
  return written;
}

Status Studio::loadGrammar() {
  settleWait();
  const std::string* name = grammar.File1.SelectedName();
  if (!name) return {};
  return loadGrammarFrom(HomeFolder::In(home.Grammars(), *name));
}

namespace {
// A loaded value outside a bar's range is put on the bar's nearest end.
double OnBar(MessageStrip& strip, const char* what, double value, double min, double max) {
  // Values at either end are kept as they are.
  if (value >= min && value <= max) return value;
  // A NaN fails both tests and is put on max; an angle of 200 on 0..180 gives 180 with one notice
  // line.
  const double clamped = value < min ? min : max;
  strip.PrintLine(std::string(" The grammar's ") + what + " " + NumberText(value) + " is outside " + NumberText(min) +
                  " to " + NumberText(max) + "; " + NumberText(clamped) + " is used.");
  return clamped;
}
}  // namespace

Status Studio::loadGrammarFrom(const std::filesystem::path& path) {
  settleWait();
  TextLimits limits;
  limits.maxFileBytes = kGrammarFileLines << 20;  // 273 lines of at most 1 MB
  auto lines = ReadTextLines(path, limits);
  if (!lines.ok()) {
    // Nothing is assigned until reading and parsing have both succeeded, so a bad file leaves the
    // window and the design as they were.
    return refuse(Strip::Cleared, " Cannot load the grammar: " + lines.error() + ". Nothing was changed.");
  }
  auto parsed = ParseGrammarFile(*lines);
  if (!parsed.ok()) {
    return refuse(Strip::Cleared,
                  " Cannot load the grammar " + path.string() + ": " + parsed.error() + ". Nothing was changed.");
  }
  const GrammarFileContent& c = *parsed;
  grammar.TextAxioma = c.axiom;
  grammar.TextA = c.rulesA;
  grammar.TextB = c.rulesB;
  state.RulesA.StochasticRule = c.stochasticA;
  state.RulesB.StochasticRule = c.stochasticB;
  state.RulesA.ContextRules = c.contextA;
  state.RulesB.ContextRules = c.contextB;
  grammar.MText = c.macro;
  grammar.TextNumR = c.lengthR;
  grammar.TextR = c.symbolsR;
  grammar.TextNumS = c.lengthS;
  grammar.TextS = c.symbolsS;

  // One line break comes before any out-of-range notices OnBar prints.
  messages.BreakLine();
  // Size is floored first: a loaded 12.7 becomes 12, and 200 becomes 170 with a notice.
  state.Size = OnBar(messages, "size", std::floor(c.size), 1, 170);
  setSizeBar(state.Size);
  // The label reads the bar's value after setSizeBar, so it shows what the bar holds.
  controls.TextSize = "Size: " + std::to_string(controls.HSSize.Value);
  state.Decay = OnBar(messages, "decay", c.decay, 0, 30);
  // The decay bar holds three times the decay, and its label divides the bar's value by 3 again,
  // so a decay of 2 shows as Decay: 2.
  setDecayBar(state.Decay * 3);
  controls.TextDecay = "Decay: " + NumberText(controls.HSDecay.Value / 3.0);
  state.Angle = OnBar(messages, "angle", c.angle, 0, 180);
  setAngleBar(state.Angle);
  controls.TextAngle = "Angle: " + std::to_string(controls.HSAngle.Value);
  state.FixedAngle = c.fixedAngle;
  state.RandomAngle = c.randomAngle;
  messages.PrintLine("Grammar import complete.");
  return {};
}

// --- Sub-system files ------------------------------------------------------------------------

void Studio::pressSubA() {
  settleWait();
  // The slot target lives in the design state as a or b, and the two buttons are shown as
  // exclusive.
  state.SubSystemTarget = "a";
  grammar.SubButtonASelected = true;
  grammar.SubButtonBSelected = false;
}

void Studio::pressSubB() {
  settleWait();
  state.SubSystemTarget = "b";
  grammar.SubButtonBSelected = true;
  grammar.SubButtonASelected = false;
}

Status Studio::loadSubSystem() {
  settleWait();
  const std::string* name = grammar.File2.SelectedName();
  if (!name) return refuse(Strip::Cleared, "Please select a file");
  return loadSubSystemFrom(HomeFolder::In(home.Grammars(), *name));
}

Status Studio::loadSubSystemFrom(const std::filesystem::path& path) {
  settleWait();
  // Until A or B has been pressed there is no target, and nothing is read.
  if (state.SubSystemTarget.empty()) return refuse(Strip::Cleared, "Please assign the file to A or B");
  const bool slotA = state.SubSystemTarget == "a";
  TextLimits limits;
  // The first line, the string, may be as long as the symbol limit; any other line at most 1024
  // bytes, and the whole file the limit plus 8192.
  limits.maxFirstLineBytes = symbolLimit_;
  limits.maxLineBytes = 1024;
  limits.maxFileBytes = symbolLimit_ + 8192;
  auto lines = ReadTextLines(path, limits);
  if (!lines.ok()) {
    return refuse(Strip::Cleared,
                  " Cannot load the sub-system: " + lines.error() + ". Slot " + (slotA ? "A" : "B") + " is unchanged.");
  }
  char refused = 0;
  auto slot = ParseSubSystemFile(*lines, &refused);
  // A refused symbol is checked before the parse result, so its message wins even when parsing
  // also failed.
  if (refused) return refuse(Strip::Cleared, std::string(" Invalid SubSystem!!! ") + refused + " found!!!");
  if (!slot.ok()) {
    return refuse(Strip::Cleared, " Cannot load the sub-system " + path.string() + ": " + slot.error() + ". Slot " +
                  (slotA ? "A" : "B") + " is unchanged.");
  }
  SubSystemSlot& target = state.Slot(slotA ? SlotId::A : SlotId::B);
  // The slot is replaced as a whole, and only after the file has parsed.
  target = std::move(*slot);
  messages.Clear();
  messages.Print(std::string("Loading subgrammar ") + (slotA ? "A" : "B") + ": " + path.string() + " ");
  messages.Print(target.SubSystemString);
  messages.PrintLine(PrintedNumber(target.SubSize) + PrintedNumber(target.SubDecay) + PrintedNumber(target.SubAngle));
  (slotA ? controls.CommandAEnabled : controls.CommandBEnabled) = true;
  return {};
}

Status Studio::saveSubSystemFile(const std::string& name, const std::string& text) {
  // runExpansion keeps this status in the pending run, so an empty name clears the strip with this
  // message while the new string is still walked.
  if (name.empty()) {
    return refuse(Strip::Cleared,
                  " The sub-system was not saved: it has no file name. Pick or type one in the Grammar window.");
  }
  const auto path = HomeFolder::In(home.Grammars(), name);
  SubSystemFileContent c;
  c.text = text;
  // The text is stored with the current object kinds and the size, decay and angle of the design.
  c.kindA = state.RulesA.ObjectKind;
  c.kindB = state.RulesB.ObjectKind;
  c.kindP = state.ObjectKindP;
  c.size = state.Size;
  c.decay = state.Decay;
  c.angle = state.Angle;
  auto lines = SubSystemFileLines(c);
  if (!lines.ok()) return refuse(Strip::Cleared, " The sub-system was not saved: " + lines.error() + ".");
  if (Status s = reportWrite(WriteFileAtomically(path, Joined(*lines)), path, "sub-system file"); !s.ok()) return s;
  messages.Clear();
  messages.Print("SubSystem's grammar saved as: " + path.string() + " ");
  refreshFileLists();
  return {};
}

Status Studio::saveLSystemString() {
  settleWait();
  if (grammar.Text3.empty()) {
    return refuse(Strip::Cleared, " The string was not saved: the file name box is empty.");
  }
  // The string file holds a single line, so a string with a line break is refused rather than
  // split.
  if (state.SystemString.find_first_of("\r\n") != std::string::npos) {
    return refuse(Strip::Cleared, " The string was not saved: it holds a line break.");
  }
  const auto path = HomeFolder::In(home.Grammars(), grammar.Text3);
  // A CR LF ends that single line.
  return reportWrite(WriteFileAtomically(path, state.SystemString + "\r\n"), path, "string file");
}

}  // namespace veltrin
