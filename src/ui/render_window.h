#pragma once
// "Render with POV-Ray...": the dialog for the picture's size and quality, povray run in the
// background with its progress and a Cancel, and the "Render" window that shows the picture with
// "Save as PNG...". The job (scene, camera, command line) is the studio's; only the running of
// the program and the showing of the picture live here.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <functional>
#include <optional>

#include "studio/render_job.h"

namespace veltrin::ui {

// The small dialog: width, height and quality, starting from what was used last.
std::optional<RenderRequest> AskRenderRequest(QWidget* parent, const RenderRequest& last);

// One run of povray for a job: reads its stderr for the percentage, and ends with the outcome
// and POV-Ray's stderr. Cancel kills the process, waits for it and removes the job's folder, so
// nothing is left running and no picture is left behind.
class RenderRun : public QObject {
  Q_OBJECT

 public:
  RenderRun(RenderJob job, QObject* parent = nullptr);
  ~RenderRun() override;
  void Start();
  void Cancel();
  const RenderJob& Job() const { return job_; }
  QProcess& Process() { return process_; }

 signals:
  void Progress(int percent);
  void Ended(veltrin::RenderOutcome outcome, QString errors);

 private:
  void Finish(RenderOutcome outcome);
  RenderJob job_;
  QProcess process_;
  QByteArray errors_;
  bool over_ = false;
};

// "Render": the picture, with "Save as PNG...".
class RenderWindow : public QDialog {
  Q_OBJECT

 public:
  explicit RenderWindow(QWidget* parent = nullptr);
  void Show(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // Where "Save as PNG..." asks for its path: the file dialog unless a test answers.
  void AnswerPathsWith(std::function<QString()> ask) { askPath_ = std::move(ask); }
  // Writes the picture beside path and renames it into place; false with the reason on failure.
  bool SavePicture(const QString& path, QString* why = nullptr) const;

 private:
  QImage picture_;
  QLabel* view_;
  QLabel* said_;
  std::function<QString()> askPath_;
};

}  // namespace veltrin::ui
