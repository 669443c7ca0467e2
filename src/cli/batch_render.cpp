#include "cli/batch_render.h"

#include <unistd.h>

#include <system_error>

#include "cli/child_process.h"

namespace veltrin {

Status RenderToFile(Studio& studio, const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  // POV-Ray adds .png to a name without it, so the hidden name keeps the extension.
  const std::filesystem::path temporary =
      folder / ("." + target.stem().string() + ".rendering-" + std::to_string(::getpid()) + ".png");
  const Result<RenderJob> job = studio.prepareRender(studio.renderRequest, temporary);
  if (!job.ok()) return Status::Fail(job.error());
  const ChildRun run = RunChild(job->arguments);
  std::error_code error;
  Status ended;
  if (!run.started) {
    ended = studio.renderEnded(*job, RenderOutcome::Failed, "povray could not be started: " + run.error);
  } else if (run.exitCode != 0 || !std::filesystem::is_regular_file(temporary, error)) {
    ended = studio.renderEnded(*job, RenderOutcome::Failed, run.err);
  } else {
    std::filesystem::rename(temporary, target, error);
    ended = error ? Status::Fail("The picture could not be put in place as " + target.string() + ": " + error.message())
                  : studio.renderEnded(*job, RenderOutcome::Finished, {});
    if (ended.ok()) studio.noteWritten(target, "the POV-Ray render");
  }
  std::filesystem::remove(temporary, error);
  RemoveRenderFolder(*job);
  return ended;
}

}  // namespace veltrin
