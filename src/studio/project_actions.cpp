// Projects: saving and opening everything a design needs, and the random seed.

#include <charconv>
#include <random>

#include "common/text_file.h"
#include "studio/studio.h"

namespace veltrin {

namespace {
// A project holds the sub-systems' strings, which may be long; past this it is not read.
constexpr size_t kMaxProjectBytes = size_t{1} << 30;
}  // namespace

ProjectParts Studio::takeProject() const {
  ProjectParts p;
  p.state = state;
  p.state.SystemString.clear();
  p.grammar = grammar;
  p.controls = controls;
  p.display = display;
  p.design = design;
  p.options = options;
  p.menu = menu;
  p.view = view;
  p.seed = seed_;
  p.imagePath = inputImagePath_;
  return p;
}

void Studio::markProjectSaved() {
  projectSaved_ = WriteProjectText(takeProject());
}

bool Studio::projectModified() const {
  return WriteProjectText(takeProject()) != projectSaved_;
}

Status Studio::saveProject(const std::filesystem::path& path) {
  settleWait();
  if (path.empty()) return refuse(Strip::Kept, " The project was not saved: no file name was given.");
  const std::string text = WriteProjectText(takeProject());
  Status s = reportWrite(WriteFileAtomically(path, text), path, "Veltrin project");
  if (!s.ok()) return s;
  projectPath_ = path;
  projectSaved_ = text;
  messages.BreakLine();
  messages.PrintLine(" The project was saved as " + path.string() + ".");
  return {};
}

Status Studio::openProject(const std::filesystem::path& path) {
  settleWait();
  auto cannot = [&](const std::string& why) {
    return refuse(Strip::Kept, " Cannot open the project " + path.string() + ": " + why + ". The design is unchanged.");
  };
  Result<std::string> bytes = ReadBytes(path, kMaxProjectBytes);
  if (!bytes.ok()) return cannot(bytes.error());
  ProjectParts base = takeProject();
  Result<ProjectParts> parts = ReadProjectText(*bytes, std::move(base));
  if (!parts.ok()) return cannot(parts.error());

  const std::string image = parts->imagePath;
  putProject(std::move(*parts), false);
  random.Reseed(seed_);
  inputImagePath_.clear();
  messages.Clear();
  if (!image.empty()) {
    // A failed load says why and keeps the path, so saving the project again does not lose it.
    loadImage.Text1 = image;
    (void)loadInputImage();
    inputImagePath_ = image;
  }
  refreshFileLists();
  projectPath_ = path;
  projectSaved_ = WriteProjectText(takeProject());
  undo_.Reset(undoFields());
  messages.BreakLine();
  messages.PrintLine(" The project " + path.string() + " was opened.");
  return {};
}

void Studio::newProject() {
  settleWait();
  StudioOptions fresh;
  fresh.home = home.Root();
  fresh.symbolLimit = symbolLimit_;
  const Studio start(fresh);
  putProject(start.takeProject(), false);
  random.Reseed(seed_);
  inputImagePath_.clear();
  refreshFileLists();
  projectPath_.clear();
  markProjectSaved();
  undo_.Reset(undoFields());
  messages.BreakLine();
  messages.PrintLine(" A new project.");
}

void Studio::putProject(ProjectParts parts, bool keepString) {
  std::string expanded = keepString ? std::move(state.SystemString) : std::string();
  state = std::move(parts.state);
  state.SystemString = std::move(expanded);
  if (!keepString) lastOtherString_.clear();
  grammar = std::move(parts.grammar);
  controls = std::move(parts.controls);
  display = std::move(parts.display);
  design = std::move(parts.design);
  options = std::move(parts.options);
  menu = parts.menu;
  view = parts.view;
  if (parts.seed != seed_) {
    seed_ = parts.seed;
    random.Reseed(seed_);
  }
  options.SeedText = std::to_string(seed_);
}

ProjectFieldTexts Studio::undoFields() const {
  ProjectFieldTexts fields = ProjectFields(takeProject());
  std::erase_if(fields, [](const auto& field) { return field.first == "image"; });
  return fields;
}

void Studio::recordUndoStep() {
  if (drew_) {
    undo_.Sync(undoFields());
    drew_ = false;
    return;
  }
  redrawWanted_ = false;
  for (const std::string& key : undo_.Record(undoFields())) {
    // What a press draws: the launched design and its options, the bars, the view, FROM and
    // TO, the mode. A box of the Grammar window waits for the launch.
    for (const char* drawn : {"state.", "controls.", "display.", "view.", "menu.Mode"}) {
      if (key.rfind(drawn, 0) == 0) redrawWanted_ = true;
    }
  }
}

Status Studio::autoRedraw() {
  if (Waiting()) return {};  // a wait at i is the user's: it is not ended for a redraw
  settleWait();
  redrawWanted_ = false;
  // TO holding the count the last press put there would cut a larger design short.
  if (!toByPress_.empty() && display.Text4 == toByPress_) display.Text4 = "All";
  pressClear();
  ++autoRedraws_;
  return pressCurrentMode();
}

Status Studio::undo() {
  settleWait();
  if (!undo_.CanUndo()) return refuse(Strip::Kept, " There is nothing to undo.");
  ProjectParts parts = takeProject();
  for (const auto& [key, text] : undo_.Undo()) (void)SetProjectField(parts, key, text);
  putProject(std::move(parts), true);
  undo_.Sync(undoFields());
  return {};
}

Status Studio::redo() {
  settleWait();
  if (!undo_.CanRedo()) return refuse(Strip::Kept, " There is nothing to redo.");
  ProjectParts parts = takeProject();
  for (const auto& [key, text] : undo_.Redo()) (void)SetProjectField(parts, key, text);
  putProject(std::move(parts), true);
  undo_.Sync(undoFields());
  return {};
}

Status Studio::setSeed(const std::string& text) {
  uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return refuse(Strip::Kept, " The seed must be a whole number from 0 to 18446744073709551615.");
  }
  seed_ = n;
  random.Reseed(seed_);
  options.SeedText = std::to_string(seed_);
  return {};
}

void Studio::newSeed() {
  std::random_device entropy;
  seed_ = (uint64_t{entropy()} << 32 | entropy()) & ((uint64_t{1} << 62) - 1);
  random.Reseed(seed_);
  options.SeedText = std::to_string(seed_);
}

}  // namespace veltrin
