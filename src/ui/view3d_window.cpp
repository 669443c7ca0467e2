#include "ui/view3d_window.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "ui/bytes.h"

namespace veltrin::ui {

namespace {

// The row above the view, left to right.
struct ToolEntry {
  const char* name;
  const char* caption;
  bool tick;  // a tick box; else a button
  const char* description;
};
const ToolEntry kTools[] = {
    {"Fit", "Fit", false, "frames every drawn object (key F)"},
    {"ViewX", "X", false, "looks along the canvas's X view"},
    {"ViewY", "Y", false, "looks along the canvas's Y view"},
    {"ViewZ", "Z", false, "looks along the canvas's Z view"},
    {"Perspective", "Perspective", true, "perspective when ticked, parallel when not"},
    {"FitAfterWalk", "Fit after each walk", true, "frames the design again after every walk"},
    {"SaveView", "Save View as PNG\u2026", false, "writes what the view shows as a PNG picture"},
};

// A press that moves the pointer less than this is a click.
constexpr int kClickSlack = 3;
// Full-size frames slower than this make a drag draw at half the size; slower than the second,
// at a third (a full frame of 100,000 objects takes 70 to 90 ms on Mesa's software renderer
// with two cores, a third-size one about 45).
constexpr double kSmoothFrameMs = 40, kSlowFrameMs = 60;

}  // namespace

View3DArea::View3DArea(const Studio& studio, Actor act, QWidget* parent)
    : QOpenGLWidget(parent), studio_(studio), act_(std::move(act)) {
  setObjectName("View3DArea");
  setAccessibleName("3D View");
  setAccessibleDescription("the drawn objects in 3D: drag to orbit, wheel to zoom, click to pick");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);
  setFormat(ViewSurfaceFormat());
}

View3DArea::~View3DArea() {
  Free();
}

void View3DArea::Free() {
  if (!ready_) return;
  makeCurrent();
  renderer_.Release();
  doneCurrent();
  ready_ = false;
}

void View3DArea::initializeGL() {
  problem_ = renderer_.Initialize();
  ready_ = problem_.empty();
  uploaded_ = ~uint64_t{0};
  if (!problem_.empty() && onProblem) onProblem();
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &View3DArea::Free, Qt::UniqueConnection);
}

void View3DArea::resizeGL(int width, int height) {
  const int w = width, h = height;
  act_([w, h](Studio& s) { s.resizeView3D(w, h); });
}

void View3DArea::paintGL() {
  if (!ready_) return;
  if (uploaded_ != studio_.view3d.SolidsRevision) {
    uploaded_ = studio_.view3d.SolidsRevision;
    renderer_.Upload(studio_.drawnSolids());
  }
  // The widget's own framebuffer: its size in device pixels.
  const qreal ratio = devicePixelRatioF();
  const bool moving = button_ != Qt::NoButton && dragged_;
  const int reduce = !moving || fullFrameMs_ <= kSmoothFrameMs ? 1 : fullFrameMs_ <= kSlowFrameMs ? 2 : 3;
  QElapsedTimer timer;
  timer.start();
  renderer_.Draw(studio_.view3d.Camera, static_cast<int>(std::lround(width() * ratio)),
                 static_cast<int>(std::lround(height() * ratio)), kViewBackground, studio_.view3d.Picked,
                 studio_.drawnSolids(), reduce);
  if (reduce == 1) {
    // Waits for the drawing, which the compositor must do anyway, to time it whole.
    context()->functions()->glFinish();
    fullFrameMs_ = timer.nsecsElapsed() / 1e6;
  }
}

void View3DArea::Show() {
  update();
}

void View3DArea::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  pressed_ = last_ = event->position().toPoint();
  button_ = event->button();
  dragged_ = false;
}

void View3DArea::mouseMoveEvent(QMouseEvent* event) {
  if (button_ == Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  if (!dragged_ && (at - pressed_).manhattanLength() < kClickSlack) return;
  dragged_ = true;
  const double dx = at.x() - last_.x(), dy = at.y() - last_.y();
  last_ = at;
  const bool pan = button_ == Qt::MiddleButton || (button_ == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
  if (pan) {
    act_([dx, dy](Studio& s) { s.panView3D(dx, dy); });
  } else if (button_ == Qt::LeftButton) {
    act_([dx, dy](Studio& s) { s.orbitView3D(dx, dy); });
  }
}

void View3DArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && button_ == Qt::LeftButton && !dragged_) {
    const double x = event->position().x(), y = event->position().y();
    act_([x, y](Studio& s) { s.pickIn3D(x, y); });
  }
  button_ = Qt::NoButton;
  if (dragged_) update();  // full size again
}

void View3DArea::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const double factor = std::pow(0.85, steps);
  const double x = event->position().x(), y = event->position().y();
  act_([factor, x, y](Studio& s) { s.zoomView3D(factor, x, y); });
}

void View3DArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F && event->modifiers() == Qt::NoModifier) {
    act_([](Studio& s) { s.fitView3D(); });
    return;
  }
  QOpenGLWidget::keyPressEvent(event);
}

View3DWindow::View3DWindow(const Studio& studio, Actor act, std::function<QString()> askPath, QWidget* parent)
    : QWidget(parent), act_(std::move(act)), askPath_(std::move(askPath)) {
  setObjectName("FView3D");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* row = new QHBoxLayout;
  for (const ToolEntry& t : kTools) {
    QWidget* w = nullptr;
    if (t.tick) {
      auto* box = new QCheckBox(t.caption);
      w = box;
    } else {
      auto* button = new QPushButton(t.caption);
      button->setAutoDefault(false);
      w = button;
    }
    // Each control as wide as its caption: the row never cuts one short.
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!t.tick) w->setFixedWidth(w->fontMetrics().horizontalAdvance(t.caption) + 24);
    w->setObjectName(t.name);
    w->setAccessibleName(t.caption);
    w->setAccessibleDescription(t.description);
    w->setToolTip(t.description);
    row->addWidget(w);
    controls_[t.name] = w;
    if (QString(t.name) == "SaveView") {
      size_ = new QLineEdit;
      size_->setObjectName("PictureSize");
      size_->setAccessibleName("Picture size");
      size_->setAccessibleDescription("the saved picture's size, as 1920x1080; empty: the view's own size");
      size_->setPlaceholderText("view size");
      size_->setToolTip(size_->accessibleDescription());
      size_->setFixedWidth(size_->fontMetrics().horizontalAdvance("8192x8192") + 16);
      row->insertWidget(row->count() - 1, size_);
      controls_["PictureSize"] = size_;
    }
  }
  row->addStretch(1);
  column->addLayout(row);
  status_ = new QLabel;
  status_->setObjectName("ViewStatus");
  status_->setAccessibleName("View status");
  status_->setAccessibleDescription("what the view shows, or why it shows nothing");
  column->addWidget(status_);
  auto* body = new QHBoxLayout;
  body_ = body;
  panel_ = new QLabel;
  panel_->setObjectName("PickPanel");
  panel_->setAccessibleName("Picked object");
  panel_->setAccessibleDescription("the object picked in the view: number, symbol, kind, centre, size, position");
  panel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  panel_->setMinimumWidth(panel_->fontMetrics().horizontalAdvance("From a sub-system copy: no") + 12);
  panel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->addWidget(panel_);
  column->addLayout(body, 1);
  controls_["PickPanel"] = panel_;
  controls_["ViewStatus"] = status_;

  perspective_ = static_cast<QCheckBox*>(controls_["Perspective"]);
  fitAfterWalk_ = static_cast<QCheckBox*>(controls_["FitAfterWalk"]);
  auto button = [this](const char* name) { return static_cast<QPushButton*>(controls_[name]); };
  connect(button("Fit"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.fitView3D(); }); });
  connect(button("ViewX"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::X); }); });
  connect(button("ViewY"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::Y); }); });
  connect(button("ViewZ"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::Z); }); });
  connect(perspective_, &QCheckBox::clicked, this, [this](bool on) { act_([on](Studio& s) { s.setPerspective3D(on); }); });
  connect(fitAfterWalk_, &QCheckBox::clicked, this,
          [this](bool on) { act_([on](Studio& s) { s.setFitAfterWalk3D(on); }); });
  connect(button("SaveView"), &QPushButton::clicked, this, [this] {
    const std::string size = ToBytes(size_->text());
    QString chosen;
    if (askPath_) {
      chosen = askPath_();
    } else {
      chosen = QFileDialog::getSaveFileName(this, "Save View as PNG", QString(), "PNG pictures (*.png)");
    }
    if (chosen.isEmpty()) return;
    std::filesystem::path path = chosen.toStdString();
    if (!path.has_extension()) path += ".png";
    act_([size, path](Studio& s) {
      if (s.setViewPictureSize(size).ok()) (void)s.saveViewPicture(path);
    });
  });
  (void)studio;
}

namespace {
// Whether this desktop gives an OpenGL context the view can draw with; the reason when not.
// Asked once: a window that holds an OpenGL widget where there is none cannot even be shown.
const std::string& OpenGLProblem() {
  static const std::string problem = [] {
    if (!QGuiApplication::platformName().isEmpty() && QGuiApplication::platformName() == "offscreen") {
      return std::string("this display has no OpenGL");
    }
    QOpenGLContext probe;
    probe.setFormat(ViewSurfaceFormat());
    if (!probe.create()) return std::string("there is no OpenGL 3.3 or ES 3.0 context on this display");
    if (!ViewCanDrawWith(probe)) {
      const QSurfaceFormat got = probe.format();
      return "the display's OpenGL is version " + std::to_string(got.majorVersion()) + "." +
             std::to_string(got.minorVersion()) + ", and the view needs OpenGL 3.3 or OpenGL ES 3.0";
    }
    return std::string();
  }();
  return problem;
}
}  // namespace

void View3DWindow::MakeArea(const Studio& studio) {
  if (area_ || !problem_.empty()) return;
  problem_ = OpenGLProblem();
  if (!problem_.empty()) return;
  area_ = new View3DArea(studio, act_, this);
  body_->insertWidget(0, area_, 1);
  controls_["View3DArea"] = area_;
  area_->onProblem = [this] {
    problem_ = area_->Problem();
    status_->setText(QString::fromStdString(" The 3D view cannot draw: " + problem_ + "."));
  };
}

QWidget* View3DWindow::control(const QString& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void View3DWindow::Show(const Studio& studio) {
  MakeArea(studio);
  const auto& v = studio.view3d;
  perspective_->setChecked(v.Camera.perspective);
  fitAfterWalk_->setChecked(v.FitAfterWalk);
  status_->setText(problem_.empty() ? FromBytes(v.Status)
                                    : QString::fromStdString(" The 3D view cannot draw: " + problem_ + "."));
  QString panel;
  for (const std::string& line : v.Panel) panel += FromBytes(line) + "\n";
  panel_->setText(panel.isEmpty() ? QString("Click an object to pick it.") : panel);
  if (area_) area_->Show();
}

}  // namespace veltrin::ui
