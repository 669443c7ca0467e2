/*
 * Asks for a render's size and quality, runs povray as a child process and shows the picture it
 * makes. AskRenderRequest builds a modal form seeded from the last request. RenderRun starts the
 * job's command line, gathers stderr, reports percentages parsed from it, and ends at most once
 * through Ended: from the process finishing, from failing to start, or from Cancel, with over_
 * guarding the once. RenderWindow keeps the last picture shown and writes it as PNG through
 * QSaveFile.
 */
#include "ui/render_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace veltrin::ui {

std::optional<RenderRequest> AskRenderRequest(QWidget* parent, const RenderRequest& last) {
  QDialog dialog(parent);
  dialog.setObjectName("FRenderSettings");
  dialog.setWindowTitle("Render with POV-Ray");
  auto* form = new QFormLayout(&dialog);
  auto spin = [&](const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(&dialog);
    box->setObjectName(name);
    box->setRange(low, high);
    // A remembered value outside the range starts at the nearest bound: a last width of 0 starts
    // at 1.
    box->setValue(std::clamp(value, low, high));
    return box;
  };
  QSpinBox* width = spin("RenderWidth", 1, kRenderSideLimit, last.width);
  QSpinBox* height = spin("RenderHeight", 1, kRenderSideLimit, last.height);
  QSpinBox* quality = spin("RenderQuality", 0, 11, last.quality);
  form->addRow("Width", width);
  form->addRow("Height", height);
  form->addRow("Quality (0..11)", quality);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("Render");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // Cancel, or closing the dialog, gives no request.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return RenderRequest{width->value(), height->value(), quality->value()};
}

RenderRun::RenderRun(RenderJob job, QObject* parent) : QObject(parent), job_(std::move(job)) {
  // Stdin and stdout go to the null device, so povray never waits for input and only stderr is
  // collected.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.setStandardInputFile(QProcess::nullDevice());
  process_.setStandardOutputFile(QProcess::nullDevice());
  connect(&process_, &QProcess::readyReadStandardError, this, [this] {
    const QByteArray more = process_.readAllStandardError();
    errors_ += more;
    // Each chunk is searched for a percentage on its own; a chunk without one emits nothing.
    if (const std::optional<int> percent = PovProgress(std::string_view(more.constData(), more.size()))) {
      emit Progress(*percent);
    }
  });
  connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // Stderr still buffered when the process ends is read here, so errors_ is complete.
    errors_ += process_.readAllStandardError();
    // Success needs a normal exit, code 0 and the output file on disk; a zero exit with no picture
    // still counts as failed.
    const bool made =
        status == QProcess::NormalExit && code == 0 && QFile::exists(QString::fromStdString(job_.output.string()));
    Finish(made ? RenderOutcome::Finished : RenderOutcome::Failed);
  });
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failure to start ends the run here; the finished handler decides every other ending.
    if (error != QProcess::FailedToStart) return;
    errors_ += "povray could not be started: " + process_.errorString().toUtf8();
    Finish(RenderOutcome::Failed);
  });
}

RenderRun::~RenderRun() {
  // Going away mid-render (the studio closes): the process ends with it, unannounced.
  disconnect(this, nullptr, nullptr, nullptr);
  if (!over_) Cancel();
}

void RenderRun::Start() {
  QStringList arguments;
  // The first argument is the program and the rest are its arguments, so the job's list must hold
  // at least the program.
  for (size_t k = 1; k < job_.arguments.size(); ++k) arguments << QString::fromStdString(job_.arguments[k]);
  process_.start(QString::fromStdString(job_.arguments.front()), arguments);
}

void RenderRun::Cancel() {
  if (over_) return;
  over_ = true;  // the finished signal of the kill is not an outcome of its own
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    // Waits up to five seconds for the killed process, so that its folder can be removed.
    process_.waitForFinished(5000);
  }
  RemoveRenderFolder(job_);
  // A cancel carries no error text.
  emit Ended(RenderOutcome::Cancelled, {});
}

void RenderRun::Finish(RenderOutcome outcome) {
  if (over_) return;
  over_ = true;
  emit Ended(outcome, QString::fromUtf8(errors_));
}

RenderWindow::RenderWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("FRender");
  setWindowTitle("Render");
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  view_ = new QLabel(scroll);
  view_->setObjectName("RenderPicture");
  scroll->setWidget(view_);
  scroll->setWidgetResizable(true);
  view_->setAlignment(Qt::AlignCenter);
  layout->addWidget(scroll, 1);
  auto* row = new QHBoxLayout;
  said_ = new QLabel(this);
  auto* save = new QPushButton("Save as PNG\u2026", this);
  save->setObjectName("SaveRenderPng");
  row->addWidget(said_, 1);
  row->addWidget(save);
  layout->addLayout(row);
  connect(save, &QPushButton::clicked, this, [this] {
    // askPath_ lets a test supply the path instead of the file dialog.
    QString path =
        askPath_ ? askPath_() : QFileDialog::getSaveFileName(this, "Save as PNG", {}, "PNG pictures (*.png)");
    if (path.isEmpty()) return;
    // Any name not ending in .png, in any letter case, gets it appended: "shot" becomes
    // "shot.png", while "shot.PNG" stays as it is.
    if (!path.toLower().endsWith(".png")) path += ".png";
    QString why;
    said_->setText(SavePicture(path, &why) ? "Saved " + path : why);
  });
}

void RenderWindow::Show(const QImage& picture) {
  picture_ = picture;
  view_->setPixmap(QPixmap::fromImage(picture));
  said_->setText(QString("%1 x %2").arg(picture.width()).arg(picture.height()));
  // The window follows the picture up to 1400 by 1000: a 640x480 picture gives 700x570.
  resize(std::min(picture.width() + 60, 1400), std::min(picture.height() + 90, 1000));
  show();
  raise();
}

bool RenderWindow::SavePicture(const QString& path, QString* why) const {
  QSaveFile file(path);
  QImageWriter writer(&file, "png");
  // The steps short-circuit: commit runs only after a successful write, and an uncommitted
  // QSaveFile leaves any existing file at path untouched.
  const bool saved = file.open(QIODevice::WriteOnly) && writer.write(picture_) && file.commit();
  if (!saved && why)
    *why =
        "Could not save " + path + ": " + (writer.errorString().isEmpty() ? file.errorString() : writer.errorString());
  return saved;
}

}  // namespace veltrin::ui
