#pragma once
// MDILSystem, "Veltrin 2.4": the frame of the studio. Its child windows are placed from the
// start-up table and its menus built from the menu table; every user action runs one studio
// method, then the windows whose revision moved are shown again.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "studio/studio.h"
#include "ui/busy_watch.h"
#include "ui/canvas_window.h"
#include "ui/palette.h"
#include "ui/pane_view.h"
#include "ui/render_window.h"
#include "ui/text_view.h"
#include "ui/view3d_window.h"
#include "ui/generations_window.h"
#include "ui/where_from_window.h"

namespace veltrin::ui {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Studio& studio, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs a studio action, then refreshes the windows.
  void Act(const std::function<void(Studio&)>& action);
  // Shows every window as the studio's structs say.
  void Refresh();

  QMdiSubWindow* Child(const QString& name) const;
  QAction* MenuItem(const QString& name) const;
  CanvasWindow* Canvas() const { return canvas_; }
  PaneView* Messages() const { return messages_; }
  BusyWatch& Busy() { return busy_; }
  // Where "Export Canvas as PNG..." asks for its path: the file dialog unless a test answers.
  // So does "Save View as PNG..." of the 3D view.
  void AnswerPathsWith(std::function<QString()> ask) {
    askPath_ = ask;
    if (view3d_) view3d_->AnswerPathsWith(std::move(ask));
  }
  View3DWindow* View3D() const { return view3d_; }
  WhereFromWindow* WhereFrom() const { return whereFrom_; }
  GenerationsWindow* Generations() const { return generations_; }
  // Where "Open Project..." asks for the file to open, and whether unsaved changes are saved
  // first (Save, Discard or Cancel): the desktop's dialogs unless a test answers.
  void AnswerOpenPathsWith(std::function<QString()> ask) { askOpenPath_ = std::move(ask); }
  void AnswerSaveChangesWith(std::function<QMessageBox::StandardButton()> ask) { askSave_ = std::move(ask); }
  // Keeps the recent projects in an INI file of its own (the user's settings unless a test
  // chooses one).
  void KeepSettingsIn(const QString& iniFile);
  QStringList RecentProjects() const;
  QMenu* RecentMenu() const { return recentMenu_; }
  bool RedrawPending() const { return redrawTimer_.isActive(); }
  // "Render with POV-Ray...": where the size and quality come from (the small dialog unless a
  // test answers), the run under way (null when none), its progress and the "Render" window.
  void AnswerRenderWith(std::function<std::optional<RenderRequest>()> ask) { askRender_ = std::move(ask); }
  RenderRun* Rendering() const { return render_; }
  QProgressDialog* RenderProgress() const { return renderProgress_; }
  RenderWindow* Render() const { return renderWindow_; }
  // Opens a file as its menu item would: a project, a grammar, a sub-system or an input image.
  void OpenFile(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWindows(double dpi);
  void BuildMenus();
  void BuildProjectItems();
  // Unsaved changes: asks whether to save them; false when the user keeps the design (Cancel,
  // or a save that did not happen).
  bool MaySetDesignAside();
  // Saves the project, asking for a name when it has none or when asked to.
  bool SaveProject(bool askName);
  void OpenProject(const QString& path);
  void RememberRecent(const QString& path);
  void ShowRecent();
  void ShowCaption();
  void BuildRenderItem();
  void StartRender();
  void RenderEnded(RenderOutcome outcome, const QString& errors);

  struct ChildWindow {
    QString name;
    QMdiSubWindow* window;
    std::function<WindowState*(Studio&)> state;  // nullptr: always shown and enabled
    bool floating = false;   // lies over the working windows
    bool shown = false;      // as the last refresh showed it
    uint64_t broughtUp = 0;  // the studio's BroughtUp the last refresh saw
    uint64_t order = 0;      // its place in the stack: higher lies above; 0 never raised
  };
  // Puts the shown child windows in their stacking order, then makes front (if any) the
  // active window with the keyboard in its first control.
  void Restack(ChildWindow* front);

  Studio& studio_;
  double dpi_ = 96;
  BusyWatch busy_{this};
  bool acting_ = false;
  uint64_t helpShown_ = 0;
  uint64_t optionsShown_ = 0;
  uint64_t stackClock_ = 0;  // the last order handed to a child window
  bool restacking_ = false;
  std::function<QString()> askPath_;
  std::function<QString()> askOpenPath_;
  std::function<QMessageBox::StandardButton()> askSave_;
  std::unique_ptr<QSettings> settings_;
  // Auto redraw: the design is drawn again this long after the last change that asks for it.
  static constexpr int kRedrawPauseMs = 150;
  QTimer redrawTimer_;
  std::function<std::optional<RenderRequest>()> askRender_;
  RenderRun* render_ = nullptr;
  QProgressDialog* renderProgress_ = nullptr;
  RenderWindow* renderWindow_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMdiArea* area_;
  std::vector<ChildWindow> children_;
  std::map<QString, QAction*> items_;
  CanvasWindow* canvas_ = nullptr;
  PaneView* messages_ = nullptr;
  TextView* notes_ = nullptr;
  PaneView* info_ = nullptr;
  View3DWindow* view3d_ = nullptr;
  WhereFromWindow* whereFrom_ = nullptr;
  GenerationsWindow* generations_ = nullptr;
  std::vector<Palette*> palettes_;
};

}  // namespace veltrin::ui
