/*
 * Draws the studio's 3D objects offscreen with OpenGL and paints the frames in a widget, with a
 * tool row, a status line and a pick panel around it. On first paint, View3DArea makes its own
 * context and offscreen surface, renders into a framebuffer the widget's size, reads the pixels
 * into a QImage and paints that image; it renders again only when Show or a resize marks it stale.
 * Mouse, wheel and key input become studio actions through act_. View3DWindow builds the controls,
 * checks once whether OpenGL can be used before creating the area, and copies the studio's view3d
 * state into its controls on each Show.
 */
#include "ui/view3d_window.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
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
// The order here is the order on the row; the picture size box is inserted just before SaveView.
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
// at a third (a full frame of 100,000 objects takes 45 to 55 ms on Mesa's software renderer
// with two cores, a half-size one about 35).
constexpr double kSmoothFrameMs = 40, kSlowFrameMs = 60;
// Desktop OpenGL reads pixels back as 32-bit words of alpha, red, green and blue: the layout of
// a QImage of Format_RGB32 on any byte order.
constexpr GLenum kBgra = 0x80E1, kArgbWords = 0x8367;  // GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV

}  // namespace

// The area only reads the studio (view3d and drawnSolids) while painting and changes it only
// through act_; the studio must outlive the area.
View3DArea::View3DArea(const Studio& studio, Actor act, QWidget* parent)
    : QWidget(parent), studio_(studio), act_(std::move(act)) {
  setObjectName("View3DArea");
  setAccessibleName("3D View");
  setAccessibleDescription("the drawn objects in 3D: drag to orbit, wheel to zoom, click to pick");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);
  // Every pixel is drawn each time.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

View3DArea::~View3DArea() {
  Free();
}

void View3DArea::Free() {
  // GL objects are released only while the context is current on its surface; if that fails,
  // everything is still dropped below without that release.
  if (context_ && surface_ && context_->makeCurrent(surface_.get())) {
    target_.reset();
    if (ready_) renderer_.Release();
    context_->doneCurrent();
  }
  ready_ = false;
  target_.reset();
  context_.reset();
  surface_.reset();
}

// Records the reason, marks the area not ready and tells the window through onProblem, if one is
// set.
void View3DArea::Fail(std::string problem) {
  problem_ = std::move(problem);
  ready_ = false;
  if (onProblem) onProblem();
}

bool View3DArea::Begin() {
  // Only the first call sets up; because context_ stays set after a failure, later calls return
  // the first result and never retry.
  if (context_) return ready_;
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(ViewSurfaceFormat());
  if (!context_->create()) {
    Fail("there is no OpenGL 3.3 or ES 3.0 context on this display");
    return false;
  }
  surface_ = std::make_unique<QOffscreenSurface>();
  surface_->setFormat(context_->format());
  surface_->create();
  if (!context_->makeCurrent(surface_.get())) {
    Fail("the OpenGL context cannot draw offscreen");
    return false;
  }
  const std::string problem = renderer_.Initialize();
  context_->doneCurrent();
  // The all-ones revision makes the first Render upload the objects.
  uploaded_ = ~uint64_t{0};
  if (!problem.empty()) {
    Fail(problem);
    return false;
  }
  ready_ = true;
  return true;
}

bool View3DArea::Render() {
  if (!Begin() || !context_->makeCurrent(surface_.get())) return false;
  // The frame in device pixels.
  const qreal ratio = devicePixelRatioF();
  // A 400x300 widget at a ratio of 1.5 gives a 600x450 frame; never smaller than 1x1.
  const int w = std::max(1, static_cast<int>(std::lround(width() * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(height() * ratio)));
  // The framebuffer, with a depth buffer, is remade only when the size changes.
  if (!target_ || target_->size() != QSize(w, h)) {
    target_.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    target_ = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
  }
  bool drawn = false;
  if (target_->isValid() && target_->bind()) {
    // The objects are uploaded again only when their revision changed since the last upload.
    if (uploaded_ != studio_.view3d.SolidsRevision) {
      uploaded_ = studio_.view3d.SolidsRevision;
      renderer_.Upload(studio_.drawnSolids());
    }
    const bool moving = button_ != Qt::NoButton && dragged_;
    // While dragging, the last full frame's time picks the reduction: 35 ms keeps 1, 50 ms gives
    // 2, 70 ms gives 3; a still view is always full size.
    const int reduce = !moving || fullFrameMs_ <= kSmoothFrameMs ? 1 : fullFrameMs_ <= kSlowFrameMs ? 2 : 3;
    QElapsedTimer timer;
    timer.start();
    renderer_.Draw(studio_.view3d.Camera, w, h, kViewBackground, studio_.view3d.Picked, studio_.drawnSolids(), reduce);
    QOpenGLExtraFunctions* gl = context_->extraFunctions();
    // Waits for the GPU so the timer measures the drawing and not just its queuing.
    gl->glFinish();
    // Only full-size frames are timed, so reduced drag frames never set the figure that chooses
    // the reduction.
    if (reduce == 1) fullFrameMs_ = timer.nsecsElapsed() / 1e6;
    // Read back as the widget's own pixel layout where the context can, rows from the bottom.
    const bool es = context_->isOpenGLES();
    // ES reads RGBA bytes, which match Format_RGBX8888.
    const QImage::Format layout = es ? QImage::Format_RGBX8888 : QImage::Format_RGB32;
    if (frame_.size() != QSize(w, h) || frame_.format() != layout) frame_ = QImage(w, h, layout);
    // Alignment 4 matches QImage rows, which hold four bytes per pixel here.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, w, h, es ? GL_RGBA : kBgra, es ? GL_UNSIGNED_BYTE : kArgbWords, frame_.bits());
    // GL's rows start at the bottom, so the image is flipped vertically.
    frame_.mirror(false, true);
    // With the ratio set, QPainter draws the device-pixel frame at the widget's size.
    frame_.setDevicePixelRatio(ratio);
    target_->release();
    drawn = true;
  }
  context_->doneCurrent();
  return drawn;
}

void View3DArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A window moved away shows the last frame again; a change of the studio's or a new size draws
  // a new one.
  const bool drawn = stale_ ? Render() : ready_ && !frame_.isNull();
  // A failed render leaves stale_ set, so the next paint tries again; meanwhile the background
  // colour fills the area.
  stale_ = !drawn;
  if (drawn) {
    painter.drawImage(QPoint(0, 0), frame_);
  } else {
    painter.fillRect(rect(), QColor(kViewBackground.r, kViewBackground.g, kViewBackground.b));
  }
}

void View3DArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stale_ = true;
  const int w = width(), h = height();
  // The studio is given the size in widget pixels, not device pixels.
  act_([w, h](Studio& s) { s.resizeView3D(w, h); });
}

void View3DArea::Show() {
  stale_ = true;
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
  // A move under 3 pixels of Manhattan distance from the press keeps it a click: 2 right stays a
  // click, 2 right and 1 down starts a drag.
  if (!dragged_ && (at - pressed_).manhattanLength() < kClickSlack) return;
  dragged_ = true;
  const double dx = at.x() - last_.x(), dy = at.y() - last_.y();
  last_ = at;
  // The middle button, or Shift with the left button, pans; the left button alone orbits; a
  // right-button drag does nothing.
  const bool pan = button_ == Qt::MiddleButton || (button_ == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
  if (pan) {
    act_([dx, dy](Studio& s) { s.panView3D(dx, dy); });
  } else if (button_ == Qt::LeftButton) {
    act_([dx, dy](Studio& s) { s.orbitView3D(dx, dy); });
  }
}

void View3DArea::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left press released without a drag picks, at the release point.
  if (event->button() == Qt::LeftButton && button_ == Qt::LeftButton && !dragged_) {
    const double x = event->position().x(), y = event->position().y();
    act_([x, y](Studio& s) { s.pickIn3D(x, y); });
  }
  button_ = Qt::NoButton;
  // After a drag, a full-size frame replaces the reduced one.
  if (dragged_) Show();  // full size again
}

void View3DArea::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units; each forward notch gives a factor of 0.85, and each back notch about
  // 1.176.
  const double steps = event->angleDelta().y() / 120.0;
  // A purely horizontal wheel move does nothing.
  if (steps == 0) return;
  const double factor = std::pow(0.85, steps);
  const double x = event->position().x(), y = event->position().y();
  act_([factor, x, y](Studio& s) { s.zoomView3D(factor, x, y); });
}

void View3DArea::keyPressEvent(QKeyEvent* event) {
  // Only a bare F fits the view; F with any modifier, and every other key, go to QWidget.
  if (event->key() == Qt::Key_F && event->modifiers() == Qt::NoModifier) {
    act_([](Studio& s) { s.fitView3D(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

// Builds the controls but not the 3D area, which the first Show creates once OpenGL has been
// checked.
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
    // Buttons are fixed at their caption's width plus 24 pixels; tick boxes keep their own size
    // hint.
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
      // Inserted before the last widget, which is the SaveView button just added.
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

  // These casts rely on kTools marking Perspective and FitAfterWalk as tick boxes and the other
  // entries as buttons.
  perspective_ = static_cast<QCheckBox*>(controls_["Perspective"]);
  fitAfterWalk_ = static_cast<QCheckBox*>(controls_["FitAfterWalk"]);
  auto button = [this](const char* name) { return static_cast<QPushButton*>(controls_[name]); };
  connect(button("Fit"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.fitView3D(); }); });
  connect(button("ViewX"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::X); }); });
  connect(button("ViewY"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::Y); }); });
  connect(button("ViewZ"), &QPushButton::clicked, this, [this] { act_([](Studio& s) { s.lookAlong3D(ViewAxis3::Z); }); });
  // clicked fires only on the user's clicks, so Show's setChecked sends no action back to the
  // studio.
  connect(perspective_, &QCheckBox::clicked, this, [this](bool on) { act_([on](Studio& s) { s.setPerspective3D(on); }); });
  connect(fitAfterWalk_, &QCheckBox::clicked, this,
          [this](bool on) { act_([on](Studio& s) { s.setFitAfterWalk3D(on); }); });
  connect(button("SaveView"), &QPushButton::clicked, this, [this] {
    // The size text is read at click time and passed as typed; empty means the view's own size.
    const std::string size = ToBytes(size_->text());
    QString chosen;
    if (askPath_) {
      chosen = askPath_();
    } else {
      chosen = QFileDialog::getSaveFileName(this, "Save View as PNG", QString(), "PNG pictures (*.png)");
    }
    if (chosen.isEmpty()) return;
    std::filesystem::path path = chosen.toStdString();
    // Only a name with no extension gets .png: "view" becomes "view.png", while "view.jpg" keeps
    // its own.
    if (!path.has_extension()) path += ".png";
    act_([size, path](Studio& s) {
      // The picture is saved only when setViewPictureSize accepts the size text.
      if (s.setViewPictureSize(size).ok()) (void)s.saveViewPicture(path);
    });
  });
  (void)studio;
}

namespace {
// Whether this desktop gives an OpenGL context the view can draw with; the reason when not.
// Asked once: a window that holds an OpenGL widget where there is none cannot even be shown.
const std::string& OpenGLProblem() {
  // The static local is computed once per run, on first use.
  static const std::string problem = [] {
    // The offscreen platform is reported without trying to make a context.
    if (!QGuiApplication::platformName().isEmpty() && QGuiApplication::platformName() == "offscreen") {
      return std::string("this display has no OpenGL");
    }
    QOpenGLContext probe;
    probe.setFormat(ViewSurfaceFormat());
    if (!probe.create()) return std::string("there is no OpenGL 3.3 or ES 3.0 context on this display");
    // A context can be created yet still have a lower version than the view can draw with.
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
  // Returns once the area exists or a problem is known; since OpenGLProblem is cached, a failed
  // check is final.
  if (area_ || !problem_.empty()) return;
  problem_ = OpenGLProblem();
  if (!problem_.empty()) return;
  area_ = new View3DArea(studio, act_, this);
  // The area goes left of the pick panel and takes the body's stretch.
  body_->insertWidget(0, area_, 1);
  controls_["View3DArea"] = area_;
  // A failure inside the area later replaces problem_ and the status text.
  area_->onProblem = [this] {
    problem_ = area_->Problem();
    status_->setText(QString::fromStdString(" The 3D view cannot draw: " + problem_ + "."));
  };
}

QWidget* View3DWindow::control(const QString& name) const {
  // An unknown name gives null.
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void View3DWindow::Show(const Studio& studio) {
  MakeArea(studio);
  const auto& v = studio.view3d;
  perspective_->setChecked(v.Camera.perspective);
  fitAfterWalk_->setChecked(v.FitAfterWalk);
  // A known problem replaces the studio's own status text.
  status_->setText(problem_.empty() ? FromBytes(v.Status)
                                    : QString::fromStdString(" The 3D view cannot draw: " + problem_ + "."));
  QString panel;
  for (const std::string& line : v.Panel) panel += FromBytes(line) + "\n";
  // With no picked-object lines, the panel asks the user to click an object.
  panel_->setText(panel.isEmpty() ? QString("Click an object to pick it.") : panel);
  // area_ stays null when OpenGL is unusable, so only the controls are updated then.
  if (area_) area_->Show();
}

}  // namespace veltrin::ui
