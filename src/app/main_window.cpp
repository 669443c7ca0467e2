#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <tuple>

#include "common/text_file.h"
#include "ui/bytes.h"
#include "ui/layout.h"
#include "ui/palettes.h"
#include "view3d/view_picture.h"

namespace veltrin::ui {

namespace {

// A child window the user cannot move: it goes back to its place whenever it is dragged.
class FixedSubWindow : public QMdiSubWindow {
 public:
  using QMdiSubWindow::QMdiSubWindow;
  void Pin(const QRect& place) {
    place_ = place;
    setGeometry(place);
  }
  // What its close box does: the studio's struct learns that the window is hidden.
  void OnClose(std::function<void()> closed) { closed_ = std::move(closed); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QMdiSubWindow::closeEvent(event);
    if (closed_) closed_();
  }
  void moveEvent(QMoveEvent* event) override {
    QMdiSubWindow::moveEvent(event);
    if (place_.isValid() && event->pos() != place_.topLeft()) move(place_.topLeft());
  }

 private:
  QRect place_;
  std::function<void()> closed_;
};

// The child windows placed at start, in the order they are created.
struct ChildEntry {
  const char* name;
  const char* caption;  // nullptr: no caption bar
  Place place;
  bool movable;
  bool closeBox;
  // Lies over the working windows (the canvas, the Grammar window, the palettes) whenever it
  // shows, whichever of those an action brings up after it.
  bool floating;
  // The place's size is the room of its controls, under the caption bar: counted as the whole
  // window, its bottom row of buttons would fall outside it.
  bool roomForControls;
  const char* description;
  std::function<WindowState*(Studio&)> state;
};

std::vector<ChildEntry> StartUpWindows() {
  return {
      {"FControls", "Controls", {0, 12600, 3560, 2700}, false, false, false, false, "iterations, size, decay and angle",
       [](Studio& s) { return &s.controls; }},
      {"FDisplay", "Display", {3560, 12600, 3250, 2700}, false, false, false, false, "the view, the origin and the drawn range",
       [](Studio& s) { return &s.display; }},
      {"FEjemplos", "Ejemplos", {7300, 12600, 2900, 2700}, false, false, false, false, "the examples palette",
       [](Studio& s) { return &s.examples; }},
      {"FDesign", "Design", {6800, 12600, 3400, 2700}, false, false, false, false, "starts the rewriting and answers the symbol i",
       [](Studio& s) { return &s.design; }},
      {"FProgress", "Edit", {6800, 12600, 3400, 2700}, false, false, false, false, "the node tools",
       [](Studio& s) { return &s.progress; }},
      {"FCanvas", nullptr, {0, 0, 10200, 12600}, false, false, false, false, "the drawing canvas",
       [](Studio& s) { return &s.canvas; }},
      {"FGrammar", "Grammar Design", {0, 0, 10200, 15300}, false, false, false, false, "the grammar: axiom, rules and objects",
       [](Studio& s) { return &s.grammar; }},
      {"FInfo", "Info", {0, 12600, 7300, 2700}, true, true, true, false, "the walk's listing",
       [](Studio& s) { return &s.infoWindow; }},
      {"FMessage", nullptr, {10200, 0, 4780, 15300}, false, false, false, false, "the message window", nullptr},
      {"FData", "Data", {0, 12600, 6780, 2700}, false, true, true, false, "the cell listing", [](Studio& s) { return &s.data; }},
      {"FNotas", "Notes - Notas", {0, 15300, 14535, 9765}, true, false, false, false, "notes on the exports",
       [](Studio& s) { return &s.notes; }},
      {"FExpand", "Edit Rule a", {330, 45, 4890, 11805}, true, false, true, true, "the stochastic rule editor",
       [](Studio& s) { return &s.ruleEditor; }},
      {"FExpand2", "Context sensitive rule", {330, 45, 6360, 10065}, true, false, true, true, "the context rule editor",
       [](Studio& s) { return &s.contextEditor; }},
      // Created the first time it is used; its button moves it to top 100.
      {"FGrOptions2", "System and Grammar Options", {100, 45, 9015, 10290}, true, false, true, true, "the options window",
       [](Studio& s) { return &s.options; }},
      {"FLoad", "Load Image", {2295, 1050, 4545, 6105}, false, true, true, true, "loads an input image",
       [](Studio& s) { return &s.loadImage; }},
      {"FSave", "Save Image", {2745, 2670, 4170, 6375}, false, true, true, true, "saves the output image",
       [](Studio& s) { return &s.saveImage; }},
      // Hidden until a Help topic moves it to top 250, left 900 and gives it the topic's caption.
      {"FAyuda", "", {250, 900, 6870, 11610}, true, false, true, true, "the help topics", [](Studio& s) { return &s.help; }},
      // Beyond the original windows: the drawn objects in 3D, over the canvas, moved and sized at will.
      {"FView3D", "3D View", {600, 600, 9000, 12000}, true, true, false, false, "the drawn objects in 3D",
       [](Studio& s) { return &s.view3d; }},
      // ... and the growth of the last press, pass by pass.
      {"FGenerations", "Generations", {1200, 600, 1500, 6000}, true, true, true, false,
       "the design after each pass of the last press", [](Studio& s) { return &s.generations; }},
      // ... and where the object Ctrl+clicked on the canvas came from, over the working windows.
      {"FWhereFrom", "Where from", {6600, 3000, 4200, 9300}, true, true, true, false,
       "the object Ctrl+clicked on the canvas and the rules that made it", [](Studio& s) { return &s.whereFrom; }},
  };
}

// The menu bar. parent names the menu an item sits in (nullptr: the bar itself); an item
// without action and without children does nothing.
struct MenuEntry {
  const char* name;
  const char* caption;
  const char* parent;
  bool checkable;
  std::function<void(Studio&)> action;
};

std::vector<MenuEntry> MenuItems() {
  auto mode = [](RewritingMode m) { return [m](Studio& s) { s.chooseMode(m); }; };
  auto help = [](const char* item) { return [item](Studio& s) { s.chooseHelpTopic(item); }; };
  return {
      {"MFile", "File", nullptr, false, nullptr},
      {"SLS", "Save LSystem string", "MFile", false, [](Studio& s) { (void)s.saveLSystemString(); }},
      {"MLoadImg", "Load Image", "MFile", false, [](Studio& s) { s.openLoadImage(); }},
      {"MSaveImg", "Save Image", "MFile", false, [](Studio& s) { s.openSaveImage(); }},
      {"MSaveC", "Save Canvas", "MFile", false, [](Studio& s) { (void)s.saveCanvas(); }},
      {"SNodes", "Save Nodes 1", "MFile", false, [](Studio& s) { (void)s.saveNodes(); }},
      {"SNodes2", "Save STL Cubes", "MFile", false, [](Studio& s) { (void)s.saveStlCubes(); }},
      {"SRhino", "Save RhinoScript Points", "MFile", false, [](Studio& s) { (void)s.saveRhinoPoints(); }},
      {"RSLines", "Save RhinoScripts Lines", "MFile", false, [](Studio& s) { (void)s.saveRhinoLines(); }},
      // Beyond the original menu: the canvas as a PNG for other programs, at a path the user picks.
      {"MExportPng", "Export Canvas as PNG\u2026", "MFile", false, nullptr},
      // ... and the drawn objects as a mesh for modellers, slicers and viewers.
      {"MExportMesh", "Export Mesh\u2026", "MFile", false, nullptr},
      // ... and projects: the whole design in one file, which a grammar file is not.
      {"MNewProject", "New Project", "MFile", false, nullptr},
      {"MOpenProject", "Open Project\u2026", "MFile", false, nullptr},
      {"MRecent", "Open Recent", "MFile", false, nullptr},
      {"MSaveProject", "Save Project", "MFile", false, nullptr},
      {"MSaveProjectAs", "Save Project As\u2026", "MFile", false, nullptr},
      // ... and a picture of the design by POV-Ray, framed along the canvas's view.
      {"MRender", "Render with POV-Ray\u2026", "MFile", false, nullptr},
      // ... and the way out every desktop program has; unsaved changes are asked about.
      {"MQuit", "Quit", "MFile", false, nullptr},
      // Beyond the original menu: undo and redo of every change of the design.
      {"MEdit", "Edit", nullptr, false, nullptr},
      {"MUndo", "Undo", "MEdit", false, [](Studio& s) { (void)s.undo(); }},
      {"MRedo", "Redo", "MEdit", false, [](Studio& s) { (void)s.redo(); }},
      {"MModes", "Modes", nullptr, false, nullptr},
      {"MStandard", "Standard", "MModes", true, mode(RewritingMode::Standard)},
      {"MStocastic", "Stocastic", "MModes", true, mode(RewritingMode::Stochastic)},
      {"MContext", "Context", "MModes", true, mode(RewritingMode::Context)},
      {"Mangles", "Draw", "MModes", false, nullptr},
      {"MNormal", "2D", "Mangles", true, nullptr},
      {"MEuler", "3D", "Mangles", true, [](Studio& s) { s.chooseEuler(); }},
      {"MROff", "Redraw Off", "Mangles", true, [](Studio& s) { s.redrawOff(); }},
      {"MROn", "Redraw On", "Mangles", true, [](Studio& s) { s.redrawOn(); }},
      {"MWin", "Windows", nullptr, false, nullptr},
      {"MCanvas", "Canvas", "MWin", false, [](Studio& s) { s.chooseCanvasView(); }},
      {"MGrammar", "Grammar", "MWin", false, [](Studio& s) { s.chooseGrammarView(); }},
      {"MHF", "Hide Info", "MWin", false, [](Studio& s) { s.hideInfo(); }},
      {"MSI", "Show Info", "MWin", false, [](Studio& s) { s.showInfo(); }},
      {"MSData", "ShowData", "MWin", false, [](Studio& s) { s.showData(); }},
      // Beyond the original menu: the views of the design besides the canvas.
      {"MView", "View", nullptr, false, nullptr},
      {"MView3D", "3D View", "MView", false, [](Studio& s) { s.openView3D(); }},
      {"MGenerations", "Generations", "MView", false, [](Studio& s) { s.openGenerations(); }},
      {"MFit", "Fit drawing", "MView", false, [](Studio& s) { (void)s.fitDrawing(); }},
      {"MAutoRedraw", "Auto redraw", "MView", true, nullptr},
      {"MTools", "Tools", nullptr, false, nullptr},
      {"MShowS", "Show Scratch", "MTools", false, [](Studio& s) { s.setScratchVisible(true); }},
      {"MHideS", "Hide Scratch", "MTools", false, [](Studio& s) { s.setScratchVisible(false); }},
      {"MShowImg", "Show Image", "MTools", false, [](Studio& s) { s.showInputImage(); }},
      {"MEjemplos", "Examples", "MTools", false, [](Studio& s) { s.showExamples(); }},
      {"MDesign", "Design", "MTools", false, [](Studio& s) { s.showDesign(); }},
      {"MProgress", "In Progress", "MTools", false, [](Studio& s) { s.openProgress(); }},
      {"MHelp", "Help", nullptr, false, nullptr},
      {"MQuick", "Quick overview", "MHelp", false, help("MQuick")},
      {"MGramhelp", "The grammar window", "MHelp", false, nullptr},
      {"MOverw", "Overview", "MGramhelp", false, help("MOverw")},
      {"MSub", "SubSystems", "MGramhelp", false, help("MSub")},
      {"MRules", "Rules", "MGramhelp", false, help("MRules")},
      {"MControls", "Controls and display", "MGramhelp", false, help("MControls")},
      {"Mobjects", "2D/3D Objects", "MGramhelp", false, help("Mobjects")},
      {"MTips", "Tips and tricks", "MHelp", false, nullptr},
      {"Mdg", "Design with grammars", "MTips", false, help("Mdg")},
      {"MHow", "How to", "MTips", false, help("MHow")},
      {"Mcm", "Common mistakes", "MTips", false, nullptr},
      {"Map", "Avoiding problems", "MTips", false, nullptr},
      {"MW", "Warnings or problems", "MTips", false, help("MW")},
  };
}

// The windows built from a control table, by name.
const std::map<QString, Palette* (*)(double, Actor)>& TableWindows() {
  static const std::map<QString, Palette* (*)(double, Actor)> makers = {
      {"FControls", MakeControlsPalette}, {"FDisplay", MakeDisplayPalette}, {"FDesign", MakeDesignPalette},
      {"FEjemplos", MakeExamplesPalette}, {"FGrammar", MakeGrammarWindow},   {"FAyuda", MakeHelpWindow},
      {"FExpand", MakeRuleEditorWindow},  {"FExpand2", MakeContextEditorWindow}, {"FGrOptions2", MakeOptionsWindow},
      {"FLoad", MakeLoadImageWindow},     {"FSave", MakeSaveImageWindow},        {"FProgress", MakeNodeToolsPalette},
      {"FData", MakeDataWindow},
  };
  return makers;
}

bool HasChildren(const std::vector<MenuEntry>& items, const char* name) {
  for (const MenuEntry& m : items) {
    if (m.parent && QString(m.parent) == name) return true;
  }
  return false;
}

}  // namespace

MainWindow::MainWindow(Studio& studio, QWidget* parent) : QMainWindow(parent), studio_(studio) {
  setObjectName("MDILSystem");
  setWindowTitle("Veltrin 2.4");
  setAccessibleName("Veltrin 2.4");
  setAccessibleDescription("the studio's main window");
  area_ = new QMdiArea(this);
  area_->setObjectName("MDIArea");
  // The desktop's application-workspace colour: Qt's MDI areas take the palette's dark shade.
  area_->setBackground(QApplication::palette().brush(QPalette::Dark));
  setCentralWidget(area_);
  // A window the user clicks comes to the front, and keeps that place when the next action
  // puts the windows back in order.
  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
    if (restacking_ || !activated) return;
    for (ChildWindow& child : children_) {
      if (child.window == activated) child.order = ++stackClock_;
    }
  });
  const QScreen* screen = QApplication::primaryScreen();
  dpi_ = screen ? screen->logicalDotsPerInch() : 96.0;
  studio_.watcher = &busy_;
  // The 3D view's pictures are drawn offscreen with OpenGL, as veltrin-batch draws them.
  if (!studio_.viewRenderer) studio_.viewRenderer = RenderViewPicture;
  settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Veltrin", "veltrin");
  setAcceptDrops(true);
  BuildWindows(dpi_);
  BuildMenus();
  BuildProjectItems();
  BuildRenderItem();
  studio_.markProjectSaved();  // the design the studio starts with has nothing to save
  Refresh();
}

void MainWindow::BuildWindows(double dpi) {
  for (const ChildEntry& entry : StartUpWindows()) {
    QWidget* content = nullptr;
    const QString name = entry.name;
    if (name == "FCanvas") {
      canvas_ = new CanvasWindow(dpi, [this](int label, bool left) {
        Act([label, left](Studio& s) { (void)s.releaseCanvasLabel(label, left); });
      });
      canvas_->OnCtrlClick([this](double x, double y) { Act([x, y](Studio& s) { (void)s.pickOnCanvas(x, y); }); });
      content = canvas_;
    } else if (auto make = TableWindows().find(name); make != TableWindows().end()) {
      Palette* palette = make->second(dpi, [this](const std::function<void(Studio&)>& action) { Act(action); });
      palette->setAccessibleName(entry.caption && *entry.caption ? entry.caption : entry.name);
      palette->setAccessibleDescription(entry.description);
      palettes_.push_back(palette);
      content = palette;
    } else if (name == "FView3D") {
      view3d_ = new View3DWindow(studio_, [this](const std::function<void(Studio&)>& action) { Act(action); }, askPath_);
      view3d_->setAccessibleName(entry.caption);
      view3d_->setAccessibleDescription(entry.description);
      content = view3d_;
    } else if (name == "FGenerations") {
      generations_ = new GenerationsWindow(studio_, [this](const std::function<void(Studio&)>& action) { Act(action); });
      generations_->setAccessibleName(entry.caption);
      generations_->setAccessibleDescription(entry.description);
      content = generations_;
    } else if (name == "FWhereFrom") {
      whereFrom_ = new WhereFromWindow;
      whereFrom_->setAccessibleName(entry.caption);
      whereFrom_->setAccessibleDescription(entry.description);
      content = whereFrom_;
    } else if (name == "FMessage") {
      messages_ = new PaneView("FMessage", "what the studio says");
      content = messages_;
    } else if (name == "FInfo") {
      info_ = new PaneView("FInfo", "the walk's listing");
      content = info_;
    } else if (name == "FNotas") {
      notes_ = new TextView("FNotas", "notes on the exports");
      content = notes_;
    } else {
      content = new QWidget;
      content->setObjectName(name);
      content->setAccessibleName(entry.caption ? entry.caption : entry.name);
      content->setAccessibleDescription(entry.description);
    }
    auto* window = new FixedSubWindow;
    window->setObjectName(name);
    window->setWidget(content);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (entry.closeBox && entry.state) {
      window->OnClose([this, state = entry.state] { Act([state](Studio& s) { state(s)->Visible = false; }); });
    }
    window->setAccessibleName(entry.caption ? entry.caption : entry.name);
    window->setAccessibleDescription(entry.description);
    Qt::WindowFlags flags = Qt::SubWindow;
    if (!entry.caption) {
      flags |= Qt::FramelessWindowHint;
    } else {
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (entry.closeBox) flags |= Qt::WindowCloseButtonHint;
      window->setWindowTitle(entry.caption);
    }
    window->setWindowFlags(flags);
    area_->addSubWindow(window, flags);
    QRect place = ToRect(entry.place, dpi);
    if (entry.roomForControls) {
      content->setFixedSize(place.size());
      window->adjustSize();
      place.setSize(window->size());
    }
    if (entry.movable) {
      window->setGeometry(place);
    } else {
      window->Pin(place);
    }
    children_.push_back({name, window, entry.state, entry.floating});
  }
  if (notes_) {
    std::string text;
    for (const std::string& line : studio_.notes.Lines) text += line + "\n";
    notes_->Show(0, text);
  }
}

void MainWindow::BuildMenus() {
  const std::vector<MenuEntry> items = MenuItems();
  std::map<QString, QMenu*> menus;
  for (const MenuEntry& m : items) {
    const QString name = m.name;
    QMenu* parent = m.parent ? menus[m.parent] : nullptr;
    if (HasChildren(items, m.name)) {
      QMenu* menu = parent ? parent->addMenu(m.caption) : menuBar()->addMenu(m.caption);
      menu->setObjectName(name);
      menu->setAccessibleName(m.caption);
      menu->menuAction()->setObjectName(name);
      menus[name] = menu;
      items_[name] = menu->menuAction();
      continue;
    }
    QAction* action = parent->addAction(m.caption);
    action->setObjectName(name);
    action->setCheckable(m.checkable);
    // Every item refreshes the window, so an item without action keeps its mark as it was.
    connect(action, &QAction::triggered, this, [this, run = m.action] { Act(run ? run : [](Studio&) {}); });
    items_[name] = action;
  }
  items_["MQuick"]->setShortcut(QKeySequence(Qt::Key_F1));
  items_["MQuit"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Auto redraw: off unless the user left it on last time.
  QAction* autoRedraw = items_["MAutoRedraw"];
  disconnect(autoRedraw, nullptr, this, nullptr);
  autoRedraw->setChecked(settings_->value("autoRedraw", false).toBool());
  autoRedraw->setStatusTip("Draw the design again a moment after each change of what a press draws");
  connect(autoRedraw, &QAction::toggled, this, [this](bool on) {
    settings_->setValue("autoRedraw", on);
    if (!on) redrawTimer_.stop();
  });
  redrawTimer_.setSingleShot(true);
  connect(&redrawTimer_, &QTimer::timeout, this, [this] {
    // Never two presses at once: a redraw that falls due during an action waits for its end.
    if (acting_) {
      redrawTimer_.start(kRedrawPauseMs);
      return;
    }
    if (studio_.Waiting()) return;
    Act([](Studio& s) { (void)s.autoRedraw(); });
  });
  items_["MFit"]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  items_["MFit"]->setShortcutContext(Qt::ApplicationShortcut);
  items_["MUndo"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  items_["MRedo"]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  for (const char* name : {"MUndo", "MRedo"}) {
    items_[name]->setShortcutContext(Qt::ApplicationShortcut);
    items_[name]->setStatusTip("Changes of the design only: drawing, exports and written files are not undone");
    items_[name]->setToolTip(items_[name]->statusTip());
  }
  items_["MEdit"]->menu()->setToolTipsVisible(true);
  items_["MQuit"]->setShortcutContext(Qt::ApplicationShortcut);
  disconnect(items_["MQuit"], nullptr, this, nullptr);
  connect(items_["MQuit"], &QAction::triggered, this, &QWidget::close);
  // The items that ask for a path: the desktop's file dialog, then the studio writes.
  struct PathItem {
    const char* name;
    const char* title;
    const char* filter;
    const char* extension;  // added to a name typed without one
    std::function<void(Studio&, const std::filesystem::path&)> write;
  };
  const PathItem pathItems[] = {
      {"MExportPng", "Export Canvas as PNG", "PNG pictures (*.png)", ".png",
       [](Studio& s, const std::filesystem::path& p) { (void)s.exportCanvas(p); }},
      {"MExportMesh", "Export Mesh", "glTF binary (*.glb);;Wavefront OBJ (*.obj);;Binary STL (*.stl)", ".glb",
       [](Studio& s, const std::filesystem::path& p) { (void)s.exportMesh(p); }},
  };
  for (const PathItem& item : pathItems) {
    disconnect(items_[item.name], nullptr, this, nullptr);
    connect(items_[item.name], &QAction::triggered, this, [this, item] {
      const QString chosen = askPath_ ? askPath_()
                                      : QFileDialog::getSaveFileName(this, item.title,
                                                                     QString::fromStdString(studio_.home.Root().string()),
                                                                     item.filter);
      if (chosen.isEmpty()) return;
      std::filesystem::path path = chosen.toStdString();
      if (!path.has_extension()) path += item.extension;
      Act([path, write = item.write](Studio& s) { write(s, path); });
    });
  }
}

MainWindow::~MainWindow() {
  studio_.watcher = nullptr;
  delete render_;  // a render under way ends with the studio
  // The child windows go after this part of the frame: their activations on the way out must
  // not reach it.
  disconnect(area_, nullptr, this, nullptr);
  redrawTimer_.stop();
}

void MainWindow::BuildRenderItem() {
  QAction* item = items_["MRender"];
  disconnect(item, nullptr, this, nullptr);
  if (FindPovray().empty()) {
    // The item says how to get POV-Ray; a click says it again in the message strip.
    item->setText(QString("Render with POV-Ray\u2026 (") + kPovrayMissing + ")");
  }
  item->setStatusTip("Renders the last walk's POV-Ray scene, framed along the canvas's view");
  connect(item, &QAction::triggered, this, &MainWindow::StartRender);
}

void MainWindow::StartRender() {
  if (render_ || acting_) return;
  const RenderRequest last{settings_->value("render/width", 640).toInt(),
                           settings_->value("render/height", 480).toInt(),
                           settings_->value("render/quality", 9).toInt()};
  std::optional<RenderRequest> request = last;
  // Without a scene or povray the refusal comes before any question.
  if (!studio_.lastScene().empty() && !FindPovray().empty()) {
    request = askRender_ ? askRender_() : AskRenderRequest(this, last);
    if (!request) return;
    settings_->setValue("render/width", request->width);
    settings_->setValue("render/height", request->height);
    settings_->setValue("render/quality", request->quality);
    settings_->sync();
  }
  std::optional<RenderJob> job;
  Act([&](Studio& s) {
    s.renderRequest = *request;
    Result<RenderJob> prepared = s.prepareRender(*request);
    if (prepared.ok()) job = *prepared;
  });
  if (!job) return;
  render_ = new RenderRun(*job, this);
  renderProgress_ = new QProgressDialog("POV-Ray is rendering\u2026", "Cancel", 0, 100, this);
  renderProgress_->setObjectName("FRenderProgress");
  renderProgress_->setWindowTitle("Render");
  renderProgress_->setMinimumDuration(0);
  renderProgress_->setAutoClose(false);
  renderProgress_->setAutoReset(false);
  renderProgress_->setValue(0);
  connect(render_, &RenderRun::Progress, renderProgress_, &QProgressDialog::setValue);
  connect(renderProgress_, &QProgressDialog::canceled, render_, &RenderRun::Cancel);
  connect(render_, &RenderRun::Ended, this, &MainWindow::RenderEnded);
  renderProgress_->show();
  render_->Start();
}

void MainWindow::RenderEnded(RenderOutcome outcome, const QString& errors) {
  const RenderJob job = render_->Job();
  QImage picture;
  if (outcome == RenderOutcome::Finished) {
    picture.load(QString::fromStdString(job.output.string()));
    if (picture.isNull()) outcome = RenderOutcome::Failed;
  }
  RemoveRenderFolder(job);
  render_->deleteLater();
  render_ = nullptr;
  if (renderProgress_) {
    disconnect(renderProgress_, nullptr, nullptr, nullptr);
    renderProgress_->deleteLater();
    renderProgress_ = nullptr;
  }
  Act([&](Studio& s) { (void)s.renderEnded(job, outcome, errors.toStdString()); });
  if (outcome != RenderOutcome::Finished) return;
  if (!renderWindow_) {
    renderWindow_ = new RenderWindow(this);
    if (askPath_) renderWindow_->AnswerPathsWith(askPath_);
  }
  renderWindow_->Show(picture);
}

void MainWindow::Act(const std::function<void(Studio&)>& action) {
  if (acting_) return;  // an action runs: its dialog holds input off, and nothing re-enters
  acting_ = true;
  busy_.Begin();
  action(studio_);
  studio_.recordUndoStep();
  if (studio_.redrawWanted() && items_["MAutoRedraw"]->isChecked()) redrawTimer_.start(kRedrawPauseMs);
  busy_.End();
  acting_ = false;
  Refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A walk waiting at i ends as its stop would end it; then, unless the user keeps the design
  // to save it, the studio quits.
  if (studio_.Waiting()) Act([](Studio& s) { (void)s.stopWaiting(); });
  if (!MaySetDesignAside()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void MainWindow::BuildProjectItems() {
  // Open Recent is a menu of its own, filled when it opens.
  QAction* placeholder = items_["MRecent"];
  QMenu* file = qobject_cast<QMenu*>(placeholder->parent());
  recentMenu_ = new QMenu("Open Recent", this);
  recentMenu_->setObjectName("MRecent");
  recentMenu_->setAccessibleName("Open Recent");
  recentMenu_->menuAction()->setObjectName("MRecent");
  if (file) {
    file->insertMenu(placeholder, recentMenu_);
    file->removeAction(placeholder);
  }
  items_["MRecent"] = recentMenu_->menuAction();
  connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::ShowRecent);

  auto rewire = [this](const char* name, QKeySequence keys, std::function<void()> run) {
    QAction* item = items_[name];
    disconnect(item, nullptr, this, nullptr);
    item->setShortcut(keys);
    connect(item, &QAction::triggered, this, std::move(run));
  };
  rewire("MNewProject", QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
    if (MaySetDesignAside()) Act([](Studio& s) { s.newProject(); });
  });
  rewire("MOpenProject", QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
    if (!MaySetDesignAside()) return;
    const QString chosen =
        askOpenPath_ ? askOpenPath_()
                     : QFileDialog::getOpenFileName(this, "Open Project",
                                                    QString::fromStdString(studio_.home.Root().string()),
                                                    "Veltrin projects (*.vlt)");
    if (!chosen.isEmpty()) OpenProject(chosen);
  });
  rewire("MSaveProject", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveProject(false); });
  rewire("MSaveProjectAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveProject(true); });
}

void MainWindow::KeepSettingsIn(const QString& iniFile) {
  settings_ = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
  items_["MAutoRedraw"]->setChecked(settings_->value("autoRedraw", false).toBool());
}

QStringList MainWindow::RecentProjects() const {
  return settings_->value("recentProjects").toStringList();
}

void MainWindow::RememberRecent(const QString& path) {
  std::vector<std::string> list;
  for (const QString& p : RecentProjects()) list.push_back(p.toStdString());
  list = veltrin::RememberRecent(std::move(list), std::filesystem::absolute(path.toStdString()).string());
  QStringList kept;
  for (const std::string& p : list) kept << QString::fromStdString(p);
  settings_->setValue("recentProjects", kept);
  settings_->sync();
}

void MainWindow::ShowRecent() {
  recentMenu_->clear();
  const QStringList list = RecentProjects();
  if (list.isEmpty()) {
    recentMenu_->addAction("(none yet)")->setEnabled(false);
    return;
  }
  for (const QString& path : list) {
    const bool there = std::filesystem::exists(path.toStdString());
    // A project that is no longer there says so; choosing it says why and takes it off.
    QAction* item = recentMenu_->addAction(there ? path : path + " (no longer there)");
    connect(item, &QAction::triggered, this, [this, path] {
      if (!std::filesystem::exists(path.toStdString())) {
        Act([path](Studio& s) { (void)s.openProject(path.toStdString()); });
        QStringList list = RecentProjects();
        list.removeAll(path);
        settings_->setValue("recentProjects", list);
        settings_->sync();
        return;
      }
      if (MaySetDesignAside()) OpenProject(path);
    });
  }
}

bool MainWindow::MaySetDesignAside() {
  if (!studio_.projectModified()) return true;
  const QMessageBox::StandardButton answer =
      askSave_ ? askSave_()
               : QMessageBox::question(this, "Veltrin", "The design has changes that are not saved in a project. Save them?",
                                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                       QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveProject(false);
  return answer == QMessageBox::Discard;
}

bool MainWindow::SaveProject(bool askName) {
  std::filesystem::path path = studio_.projectPath();
  if (askName || path.empty()) {
    const QString chosen =
        askPath_ ? askPath_()
                 : QFileDialog::getSaveFileName(this, "Save Project", QString::fromStdString(studio_.home.Root().string()),
                                                "Veltrin projects (*.vlt)");
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    if (!path.has_extension()) path += ".vlt";
  }
  bool saved = false;
  Act([&](Studio& s) { saved = s.saveProject(path).ok(); });
  if (saved) RememberRecent(QString::fromStdString(path.string()));
  return saved;
}

void MainWindow::OpenProject(const QString& path) {
  bool opened = false;
  Act([&](Studio& s) { opened = s.openProject(path.toStdString()).ok(); });
  if (opened) RememberRecent(path);
}

void MainWindow::OpenFile(const QString& path) {
  const std::string file = path.toStdString();
  const std::string kind = LowercaseExtension(file);
  if (kind == ".vlt") {
    if (MaySetDesignAside()) OpenProject(path);
  } else if (kind == ".cad") {
    Act([file](Studio& s) { (void)s.loadGrammarFrom(file); });
  } else if (kind == ".sub") {
    Act([file](Studio& s) { (void)s.loadSubSystemFrom(file); });
  } else if (kind == ".tga") {
    Act([file](Studio& s) {
      s.loadImage.Text1 = file;
      (void)s.loadInputImage();
    });
  }
}

namespace {
// The first local file of a drop that the studio opens.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const std::string kind = LowercaseExtension(url.toLocalFile().toStdString());
    if (kind == ".vlt" || kind == ".cad" || kind == ".sub" || kind == ".tga") return url.toLocalFile();
  }
  return {};
}
}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(path);
}

void MainWindow::ShowCaption() {
  // The start-up caption, then the project's name, and a star while it has unsaved changes.
  const bool named = !studio_.projectPath().empty();
  const bool modified = studio_.projectModified();
  QString title = "Veltrin 2.4";
  if (named || modified) {
    title += " - " + (named ? QString::fromStdString(studio_.projectPath().stem().string()) : QString("Untitled"));
  }
  if (modified) title += " *";
  if (title != windowTitle()) setWindowTitle(title);
}

void MainWindow::Refresh() {
  studio_.refreshRevisions();
  bool restack = false;
  ChildWindow* front = nullptr;
  uint64_t frontBroughtUp = 0;
  for (ChildWindow& child : children_) {
    if (!child.state) {
      child.window->show();
      continue;
    }
    const WindowState& state = *child.state(studio_);
    if (state.Visible != child.shown) {
      child.shown = state.Visible;
      restack = true;
    }
    if (state.BroughtUp != child.broughtUp) {
      // An action brought it up: above every other window, and the one the keys go to.
      child.broughtUp = state.BroughtUp;
      if (state.Visible) {
        child.order = ++stackClock_;
        restack = true;
        if (state.BroughtUp > frontBroughtUp) {
          front = &child;
          frontBroughtUp = state.BroughtUp;
        }
      }
    }
    child.window->setVisible(state.Visible);
    child.window->setEnabled(state.Enabled);
    if (child.name == "FExpand") child.window->setWindowTitle(FromBytes(studio_.ruleEditor.Caption));
    if (child.name == "FExpand2") child.window->setWindowTitle(FromBytes(studio_.contextEditor.Caption));
    if (child.name == "FGrOptions2" && studio_.options.Revision != optionsShown_) {
      optionsShown_ = studio_.options.Revision;
      child.window->move(Pixels(studio_.options.Left, dpi_), Pixels(studio_.options.Top, dpi_));
    }
    if (child.name == "FAyuda" && studio_.help.Revision != helpShown_) {
      // Each topic puts the window back at its place, under the topic's caption.
      helpShown_ = studio_.help.Revision;
      child.window->setWindowTitle(FromBytes(studio_.help.Caption));
      child.window->move(Pixels(studio_.help.Left, dpi_), Pixels(studio_.help.Top, dpi_));
      child.window->setAccessibleName(FromBytes(studio_.help.Caption));
    }
  }
  if (canvas_) canvas_->Show(studio_);
  if (view3d_ && studio_.view3d.Visible) view3d_->Show(studio_);
  if (whereFrom_) whereFrom_->Show(studio_);
  if (generations_) generations_->Show(studio_);
  for (Palette* palette : palettes_) palette->Show(studio_);
  // After the palettes, so that the controls the keys go to show their state.
  if (restack) Restack(front);
  if (messages_) messages_->Show(studio_.messages);
  if (info_ && info_->isVisible()) info_->Show(studio_.info);
  // The menu marks.
  const MainMenu& menu = studio_.menu;
  items_["MStandard"]->setChecked(menu.Mode == RewritingMode::Standard);
  items_["MStocastic"]->setChecked(menu.Mode == RewritingMode::Stochastic);
  items_["MContext"]->setChecked(menu.Mode == RewritingMode::Context);
  items_["MNormal"]->setChecked(false);
  items_["MEuler"]->setChecked(true);
  items_["MROff"]->setChecked(!menu.RedrawOn);
  items_["MROn"]->setChecked(menu.RedrawOn);
  items_["Mcm"]->setEnabled(false);
  items_["Map"]->setEnabled(false);
  items_["MUndo"]->setEnabled(studio_.canUndo());
  items_["MRedo"]->setEnabled(studio_.canRedo());
  ShowCaption();
}

namespace {
// The first control of a window that takes the keyboard by tab, in the order it was placed.
QWidget* FirstControl(QWidget* content) {
  if (!content) return nullptr;
  for (QWidget* w : content->findChildren<QWidget*>()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(content)) return w;
  }
  return nullptr;
}
}  // namespace

void MainWindow::Restack(ChildWindow* front) {
  // Showing a child lets Qt put it anywhere in the stack; the order the actions brought the
  // windows up in is the one the user sees. Windows never brought up keep their start order
  // beneath them.
  std::vector<ChildWindow*> shown;
  for (ChildWindow& child : children_) {
    if (child.window->isVisibleTo(area_)) shown.push_back(&child);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const ChildWindow* a, const ChildWindow* b) {
    return std::tie(a->floating, a->order) < std::tie(b->floating, b->order);
  });
  restacking_ = true;
  // Activating a child raises it; the order is set after, so a window brought up beneath a
  // floating one stays beneath it.
  if (front && front->window->isVisibleTo(area_) && front->window->isEnabled()) {
    area_->setActiveSubWindow(front->window);
    if (QWidget* first = FirstControl(front->window->widget())) {
      first->setFocus(Qt::OtherFocusReason);
    } else {
      front->window->setFocus(Qt::OtherFocusReason);
    }
  }
  for (ChildWindow* child : shown) child->window->raise();
  restacking_ = false;
}

QMdiSubWindow* MainWindow::Child(const QString& name) const {
  for (const ChildWindow& child : children_) {
    if (child.name == name) return child.window;
  }
  return nullptr;
}

QAction* MainWindow::MenuItem(const QString& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

}  // namespace veltrin::ui
