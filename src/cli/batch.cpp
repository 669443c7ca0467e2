#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/batch_plan.h"
#include "cli/sweep_run.h"
#include "common/text_file.h"

namespace veltrin {

namespace {

int Refused(std::ostream& err, const Status& s) {
  // Strip messages start with a blank; on a terminal line it is noise.
  const std::string& e = s.error();
  err << "veltrin-batch: " << e.substr(std::min(e.find_first_not_of(' '), e.size())) << "\n";
  return 1;
}

// The walk's result line and the notes the strip showed after it (cut random strings, objects
// past the drawing range, files that could not be written).
std::vector<std::string> WalkReport(const Studio& studio) {
  const std::string& result = studio.turtle.resultLine;
  if (result.empty()) return {};
  std::vector<std::string> lines = studio.messages.Lines();
  // The result may close a line that a sub-system's listing opened.
  auto at = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& line) { return line.ends_with(result); });
  if (at == lines.rend()) return {result};
  std::vector<std::string> report(at.base() - 1, lines.end());
  report.front() = result;
  std::erase_if(report, [](const std::string& line) { return line.empty(); });
  return report;
}

}  // namespace

// The progress line on stderr, and the signal that stops the run.
class BatchWatcher final : public ProgressObserver {
 public:
  BatchWatcher(std::ostream& err, bool show, const volatile std::sig_atomic_t* stop)
      : err_(err), show_(show), stop_(stop) {}
  ~BatchWatcher() override { Clear(); }

  void Phase(std::string_view text, uint64_t total) override {
    phase_ = text;
    total_ = total;
    Draw(0);
  }
  bool Continue(uint64_t done) override {
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn_ > std::chrono::milliseconds(100)) Draw(done);
    return Signal() == 0;
  }
  int Signal() const { return stop_ ? static_cast<int>(*stop_) : 0; }
  // Takes the progress line away, so that what follows starts on a clean line.
  void Clear() {
    if (!shown_) return;
    err_ << "\r\033[K" << std::flush;
    shown_ = false;
  }

 private:
  void Draw(uint64_t done) {
    if (!show_) return;
    drawn_ = std::chrono::steady_clock::now();
    err_ << "\r\033[K" << phase_;
    if (total_ > 0) err_ << " " << (100 * std::min(done, total_) / total_) << "%";
    err_ << std::flush;
    shown_ = true;
  }

  std::ostream& err_;
  bool show_;
  const volatile std::sig_atomic_t* stop_;
  std::string phase_;
  uint64_t total_ = 0;
  bool shown_ = false;
  std::chrono::steady_clock::time_point drawn_{};
};

namespace {

int RunPlan(BatchPlan& plan, std::ostream& out, std::ostream& err, const BatchEnvironment& environment) {
  StudioOptions options;
  options.home = HomeFolder::Resolve(plan.home);
  if (plan.seed) options.seed = *plan.seed;
  Studio studio(std::move(options));
  struct Inspected {
    const BatchEnvironment& environment;
    const Studio& studio;
    ~Inspected() {
      if (environment.inspect) environment.inspect(studio);
    }
  } inspected{environment, studio};
  studio.keepMesh = plan.keepsMesh;
  studio.viewRenderer = environment.viewPictures;
  studio.writeWalkStl = plan.writesWalkStl;
  if (Status s = studio.home.Prepare(); !s.ok()) return Refused(err, s);
  studio.refreshFileLists();

  std::stable_sort(plan.setters.begin(), plan.setters.end(),
                   [](const BatchPlan::Setter& a, const BatchPlan::Setter& b) { return a.phase < b.phase; });
  auto apply = [&](bool afterLaunch) -> Status {
    for (const BatchPlan::Setter& setter : plan.setters) {
      if ((setter.phase == Phase::AfterLaunch) != afterLaunch) continue;
      if (Status s = setter.apply(studio); !s.ok()) return s;
    }
    return {};
  };

  if (plan.printMessages) studio.messages.KeepTranscript(true);
  BatchWatcher watcher(err, !plan.quiet && (plan.progress || environment.errIsTerminal), environment.stopSignal);
  studio.watcher = &watcher;
  // A stop asked for by a signal: whatever was under way has put everything back.
  auto stopped = [&]() -> int {
    watcher.Clear();
    err << "veltrin-batch: stopped by signal " << watcher.Signal() << "; nothing half-written was left.\n";
    return 128 + watcher.Signal();
  };
  if (plan.project) {
    if (Status s = studio.openProject(*plan.project); !s.ok()) return Refused(err, s);
    if (plan.seed) (void)studio.setSeed(std::to_string(*plan.seed));
  }
  // The launch empties FROM and TO; a project's range is put back before --from and --to.
  const std::string projectFrom = studio.display.Text2, projectTo = studio.display.Text4;
  if (Status s = apply(false); !s.ok()) return Refused(err, s);
  if (Status s = studio.launchSystem(); !s.ok()) return Refused(err, s);
  if (plan.project) {
    studio.display.Text2 = projectFrom;
    studio.display.Text4 = projectTo;
  }
  if (Status s = apply(true); !s.ok()) return Refused(err, s);
  const RewritingMode mode = plan.mode ? *plan.mode : plan.project ? studio.menu.Mode : RewritingMode::Standard;
  studio.chooseMode(mode);
  if (plan.saveProject) {
    if (Status s = studio.saveProject(*plan.saveProject); !s.ok()) return Refused(err, s);
  }
  Status done = mode == RewritingMode::Standard    ? studio.pressDeterministic()
                : mode == RewritingMode::Stochastic ? studio.pressStochastic()
                                                   : studio.pressContext();
  // Each wait at i takes the next --input; with none left the walk stops there.
  size_t nextInput = 0;
  auto answer = [&](Status pressed) {
    while (studio.Waiting()) {
      if (nextInput < plan.inputs.size()) {
        studio.design.Text1 = plan.inputs[nextInput++];
        pressed = studio.pressInput();
      } else {
        pressed = studio.stopWaiting();
      }
    }
    return pressed;
  };
  done = answer(done);
  if (watcher.Signal()) return stopped();
  const std::vector<std::string> walkLines = WalkReport(studio);

  if (done.ok()) {
    for (const auto& action : plan.after) {
      done = answer(action(studio, out));  // a redraw walks again and may wait too
      if (watcher.Signal()) return stopped();
      if (!done.ok()) break;
    }
  }
  watcher.Clear();
  if (done.ok()) {
    if (plan.printString) out << studio.LastExpandedString() << "\n";
    if (plan.printMessages) {
      for (const std::string& line : studio.messages.Transcript()) out << line << "\n";
    }
  }
  if (!plan.quiet) {
    std::ostream& report = plan.printsData ? err : out;
    // A failure is said once, by the refusal below.
    if (done.ok()) {
      for (const std::string& line : walkLines) report << line << "\n";
    }
    for (const WrittenFile& file : studio.filesWritten)
      report << "wrote " << file.path.string() << ": " << file.what << "\n";
  }
  if (!done.ok()) return Refused(err, done);
  return 0;
}

// Runs the plan with its report kept, then writes the report whole with CR LF line ends. The
// file's folder is created when missing (a sweep's variant folder may not exist yet).
int RunPlanWithReport(BatchPlan& plan, std::ostream& err, const BatchEnvironment& environment) {
  std::ostringstream captured;
  BatchEnvironment quietEnvironment = environment;
  quietEnvironment.errIsTerminal = false;
  plan.progress = false;
  const int status = RunPlan(plan, captured, captured, quietEnvironment);
  std::string text;
  for (char c : captured.str()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::filesystem::path file = plan.reportFile;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (Status written = WriteFileAtomically(file, text); !written.ok()) {
    err << "veltrin-batch: cannot write the report " << file.string() << ": " << written.error() << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const BatchEnvironment& environment) {
  Result<BatchPlan> parsed = ParseBatchArguments(args);
  if (!parsed.ok()) {
    err << "veltrin-batch: " << parsed.error() << "\n";
    return 2;
  }
  BatchPlan& plan = *parsed;
  if (plan.help) {
    out << BatchHelp();
    return 0;
  }
  if (plan.sweep.Given()) {
    if (!OnlySweepFlags(plan)) {
      err << "veltrin-batch: --sweep takes no design flags: the plan holds them (see --help)\n";
      return 2;
    }
    plan.sweep.quiet = plan.quiet;
    return RunSweep(plan.sweep, out, err, environment);
  }
  if (!plan.reportFile.empty()) return RunPlanWithReport(plan, err, environment);
  return RunPlan(plan, out, err, environment);
}

}  // namespace veltrin
