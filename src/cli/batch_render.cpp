#include "cli/batch_render.h"

#include <unistd.h>

#include <system_error>

#include "cli/child_process.h"

namespace veltrin {

Status RenderToFile(Studio& studio, const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  // POV-Ray writes the picture and its state file into the job's own folder; the picture is
  // then copied beside the target under a hidden name and renamed into place.
  const std::filesystem::path temporary =
      folder / ("." + target.filename().string() + ".rendering-" + std::to_string(::getpid()));
  const Result<RenderJob> job = studio.prepareRender(studio.renderRequest);
  if (!job.ok()) return Status::Fail(job.error());
  // The batch's watcher shows POV-Ray's percentage and stops the render on a signal.
  ProgressObserver* watcher = studio.watcher;
  if (watcher) watcher->Phase("POV-Ray render", 100);
  const ChildRun run = RunChild(job->arguments, [watcher](const std::string& err) {
    if (!watcher) return true;
    const std::optional<int> percent =
        PovProgress(err.size() > 256 ? std::string_view(err).substr(err.size() - 256) : err);
    return watcher->Continue(percent ? static_cast<uint64_t>(*percent) : 0);
  });
  std::error_code error;
  Status ended;
  if (run.stopped) {
    ended = studio.renderEnded(*job, RenderOutcome::Cancelled, {});
  } else if (!run.started) {
    ended = studio.renderEnded(*job, RenderOutcome::Failed, "povray could not be started: " + run.error);
  } else if (run.exitCode != 0 || !std::filesystem::is_regular_file(job->output, error)) {
    ended = studio.renderEnded(*job, RenderOutcome::Failed, run.err);
  } else {
    std::filesystem::copy_file(job->output, temporary, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(temporary, target, error);
    ended = error ? Status::Fail("The picture could not be put in place as " + target.string() + ": " + error.message())
                  : studio.renderEnded(*job, RenderOutcome::Finished, {});
    if (ended.ok()) studio.noteWritten(target, "the POV-Ray render");
  }
  std::filesystem::remove(temporary, error);
  RemoveRenderFolder(*job);
  return ended;
}

}  // namespace veltrin
