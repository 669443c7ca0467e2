#pragma once
// "3D View": the solids of the last walk, shaded, with a camera the mouse moves. Left drag
// orbits, middle (or Shift+left) drag pans, the wheel zooms towards the pointer, a click picks an
// object; the row above holds Fit, the canvas's X, Y and Z views, the perspective switch, "Fit
// after each walk" and "Save View as PNG...". Every change goes through the studio, which keeps
// the camera and what was picked. While a drag moves a view that draws slowly, its frames are
// drawn at half or a third of the size and stretched; the frame after the drag is full size.
//
// The view draws with an OpenGL context of its own on an offscreen surface and shows each frame
// as a picture in a plain widget. An OpenGL widget would have Qt compose the whole main window
// through OpenGL on every repaint of any of its widgets, which on a software renderer costs
// some 20 ms each (a menu bar's repaint, 0.5 ms without the view, took 22 with it).

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>

#include "studio/studio.h"
#include "ui/palette.h"
#include "view3d/view_renderer.h"

namespace veltrin::ui {

// The drawing area: draws the studio's solids through its camera and turns the mouse into
// studio actions.
class View3DArea : public QWidget {
  Q_OBJECT

 public:
  View3DArea(const Studio& studio, Actor act, QWidget* parent = nullptr);
  ~View3DArea() override;
  // Uploads the solids again when a walk changed them, and draws.
  void Show();
  // Why the view cannot draw (no OpenGL 3.3 or ES 3.0 context); empty while it can.
  const std::string& Problem() const { return problem_; }
  std::function<void()> onProblem;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Makes the context and the renderer the first time; false, with the reason in problem_, when
  // the view cannot draw.
  bool Begin();
  // Draws the solids into frame_; false when the view cannot draw.
  bool Render();
  void Fail(std::string problem);
  void Free();
  const Studio& studio_;
  Actor act_;
  ViewRenderer renderer_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOpenGLFramebufferObject> target_;
  QImage frame_;       // the last frame drawn, as the widget shows it
  bool stale_ = true;  // whether the next paint draws a new frame
  bool ready_ = false;
  std::string problem_;
  uint64_t uploaded_ = ~uint64_t{0};
  QPoint pressed_, last_;
  Qt::MouseButton button_ = Qt::NoButton;
  bool dragged_ = false;
  // How long the last frame at full size took to draw, in milliseconds: while a drag moves the
  // camera, a slow view draws smaller frames and stretches them.
  double fullFrameMs_ = 0;
};

class View3DWindow : public QWidget {
  Q_OBJECT

 public:
  View3DWindow(const Studio& studio, Actor act, std::function<QString()> askPath, QWidget* parent = nullptr);
  void Show(const Studio& studio);
  // The drawing area, made the first time the window shows on a desktop that has OpenGL;
  // null before, or where there is none (the window then says so).
  View3DArea* area() const { return area_; }
  QWidget* control(const QString& name) const;
  // Where "Save View as PNG..." asks for its path: the file dialog unless a test answers.
  void AnswerPathsWith(std::function<QString()> ask) { askPath_ = std::move(ask); }

 private:
  void MakeArea(const Studio& studio);
  Actor act_;
  std::function<QString()> askPath_;
  View3DArea* area_ = nullptr;
  QHBoxLayout* body_ = nullptr;
  std::string problem_;  // why the view cannot draw
  QLabel* status_ = nullptr;
  QLabel* panel_ = nullptr;
  QCheckBox* perspective_ = nullptr;
  QCheckBox* fitAfterWalk_ = nullptr;
  QLineEdit* size_ = nullptr;
  std::map<QString, QWidget*> controls_;
};

}  // namespace veltrin::ui
