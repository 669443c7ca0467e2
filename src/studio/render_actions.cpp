// "Render with POV-Ray...": the last walk's scene behind a camera and lights framed on the drawn
// objects, as a job for povray.

#include <stdlib.h>

#include <fstream>

#include "render/pov_framing.h"
#include "studio/studio.h"

namespace veltrin {

// The library folder comes from a build-time definition; without it POV-Ray searches only the
// scene's folder.
std::vector<std::filesystem::path> ShippedPovLibrary() {
#ifdef VELTRIN_POVRAY_LIBRARY
  return {VELTRIN_POVRAY_LIBRARY};
#else
  return {};
#endif
}

namespace {

// Any letter but X or Y gives Z.
ViewAxis3 CanvasAxis(char axis) {
  if (axis == 'X') return ViewAxis3::X;
  if (axis == 'Y') return ViewAxis3::Y;
  return ViewAxis3::Z;
}

}  // namespace

Result<RenderJob> Studio::prepareRender(const RenderRequest& request, const std::filesystem::path& output) {
  // A pending wait at i is ended first, so the scene checked below is the one the finished walk
  // wrote.
  settleWait();
  if (lastScene_.empty()) {
    return refuse(Strip::Cleared,
                  " The last walk wrote no POV-Ray scene: tick \" Save POVRay .POV\" in the Grammar window, "
                  "launch and draw again.");
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(lastScene_, error)) {
    return refuse(Strip::Cleared, " The last walk's scene " + lastScene_.string() + " is gone: draw again.");
  }
  // The scene's name goes between quotes in the wrapper's #include line, so a quote in it would
  // end the name early.
  if (lastScene_.filename().string().find('"') != std::string::npos) {
    return refuse(Strip::Cleared, " POV-Ray cannot include a scene whose name holds a \": rename it and draw again.");
  }
  if (Status checked = CheckRenderRequest(request); !checked.ok()) return refuse(Strip::Cleared, " " + checked.error());
  const std::filesystem::path povray = FindPovray();
  if (povray.empty()) return refuse(Strip::Cleared, std::string(" ") + kPovrayMissing);

  RenderJob job;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "veltrin-render-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place inside pattern, which is why the string is handed over as
  // writable data and read back afterwards. Each job gets a fresh folder.
  if (error || !::mkdtemp(pattern.data())) {
    return refuse(Strip::Cleared, " No temporary folder for the render could be made.");
  }
  job.folder = pattern;
  job.wrapper = job.folder / "render.pov";
  job.output = output.empty() ? job.folder / "render.png" : output;
  // Computed in long long, so the product of two sides up to 8192 cannot overflow int.
  job.pixels = static_cast<long long>(request.width) * request.height;

  const PovFrame frame = FramePov(SolidBounds(drawnSolids()), CanvasAxis(view.ViewAxis), state.ProjectionMode == 0,
                                  request.width, request.height);
  // The camera comes after the scene: POV-Ray keeps the last camera of a scene, so the one the
  // library may declare gives way to the framed one.
  std::string text = "// The last walk's scene, framed on its drawn objects.\r\n";
  text += "#include \"" + lastScene_.filename().string() + "\"\r\n";
  text += PovFrameText(frame);
  {
    // Binary mode keeps the \r\n line ends exactly as written. A failed write removes the new
    // folder, so a refused job leaves nothing behind.
    std::ofstream out(job.wrapper, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      RemoveRenderFolder(job);
      return refuse(Strip::Cleared, " The render's scene could not be written in " + job.folder.string() + ".");
    }
  }
  job.arguments = {"+I" + job.wrapper.string(), "+O" + job.output.string(), "+W" + std::to_string(request.width),
                   "+H" + std::to_string(request.height), "+Q" + std::to_string(request.quality), "+MV3.7", "-D", "-P",
                   "+FN",
                   // The scene's own folder first: a library beside the scene wins, as when the
                   // user renders it by hand.
                   "+L" + lastScene_.parent_path().string()};
  for (const std::filesystem::path& library : povLibrary) job.arguments.push_back("+L" + library.string());
  // The program is put in front only after the options are built, so arguments[0] is always the
  // povray path that was found.
  job.arguments.insert(job.arguments.begin(), povray.string());
  messages.Clear();
  messages.PrintLine(" Rendering " + lastScene_.filename().string() + " with POV-Ray at " +
                     std::to_string(request.width) + "x" + std::to_string(request.height) + ", quality " +
                     std::to_string(request.quality) + "...");
  return job;
}

Status Studio::renderEnded(const RenderJob& job, RenderOutcome outcome, const std::string& povErrors) {
  (void)job;
  if (outcome == RenderOutcome::Cancelled) {
    messages.BreakLine();
    messages.PrintLine(" The render was cancelled; no picture was written.");
    return Status::Fail("The render was cancelled.");
  }
  if (outcome == RenderOutcome::Failed) {
    // refuse keeps what the strip shows and adds the heading. POV-Ray's lines then follow on the
    // strip and in the failure text, one per line.
    Status failed = refuse(Strip::Kept, " POV-Ray failed:");
    std::string all = failed.error();
    for (const std::string& line : PovErrorLines(povErrors)) {
      messages.PrintLine(" " + line);
      all += "\n" + line;
    }
    return Status::Fail(all);
  }
  messages.BreakLine();
  messages.PrintLine(" Rendered.");
  return {};
}

}  // namespace veltrin
