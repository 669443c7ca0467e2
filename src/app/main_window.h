#pragma once
// MDILSystem, "Veltrin 2.4": the frame of the studio. Its child windows are placed from the
// start-up table and its menus built from the menu table; every user action runs one studio
// method, then the windows whose revision moved are shown again.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <map>
#include <vector>

#include "studio/studio.h"
#include "ui/busy_watch.h"
#include "ui/canvas_window.h"
#include "ui/palette.h"
#include "ui/pane_view.h"
#include "ui/text_view.h"
#include "ui/view3d_window.h"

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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindows(double dpi);
  void BuildMenus();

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
  QMdiArea* area_;
  std::vector<ChildWindow> children_;
  std::map<QString, QAction*> items_;
  CanvasWindow* canvas_ = nullptr;
  PaneView* messages_ = nullptr;
  TextView* notes_ = nullptr;
  PaneView* info_ = nullptr;
  View3DWindow* view3d_ = nullptr;
  std::vector<Palette*> palettes_;
};

}  // namespace veltrin::ui
