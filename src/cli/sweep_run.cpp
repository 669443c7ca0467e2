/*
 * Turns a sweep request into its folder and, when asked, runs it. The sweep flags are added to the
 * batch flag table, and a plan becomes one shell command line per variant in DIR/jobs.txt. The
 * plan's grammar and project files are copied into DIR/inputs so the jobs name them from DIR.
 * RunSweep checks the request, reads the plan, builds and parses each variant's arguments, checks
 * DIR and compares the input copies before writing anything. With --run it clears unfinished
 * writes and runs GNU parallel while polling its job log; it then reads each variant's outcome,
 * writes the page and sheet, and chooses the exit status.
 */
#include "cli/sweep_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include "cli/batch_plan.h"
#include "cli/flag_kinds.h"
#include "cli/flag_values.h"
#include "cli/sweep_page.h"
#include "common/text_file.h"
#include "image/png.h"

extern char** environ;

namespace veltrin {

namespace fs = std::filesystem;

// Each entry holds the flag, its value placeholder (null for none), its help text and a setter.
// The setter fills the BatchPlan and returns an error text, empty when accepted.
void AddSweepFlags(std::vector<FlagEntry>& f) {
  f.push_back({"--sweep", "PLAN",
               "write the jobs of a plan's variants to --out DIR; the plan holds the design flags (see the README)",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--sweep", v, "a plan file");
                 p.sweep.planFile = v;
                 return {};
               }});
  f.push_back({"--out", "DIR", "the sweep's folder: jobs.txt, variants/NNNN/, index.html, sheet.png",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--out", v, "a folder");
                 p.sweep.outDir = v;
                 return {};
               }});
  f.push_back(
      {"--run", nullptr, "run the sweep's jobs here through GNU parallel", [](BatchPlan& p, const std::string&) {
         p.sweep.run = true;
         return std::string();
       }});
  f.push_back({"-j", "N", "with --run: jobs at a time (default: one per core)",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 auto n = IntegerValue(v, 1, 4096);
                 if (!n) return Bad("-j", v, "a whole number from 1 to 4096");
                 p.sweep.jobs = static_cast<int>(*n);
                 return {};
               }});
  f.push_back({"--resume", nullptr,
               "continue the sweep in --out DIR: with --run the variants not done run; without, the page is "
               "written again",
               [](BatchPlan& p, const std::string&) {
                 p.sweep.resume = true;
                 return std::string();
               }});
  f.push_back({"--sshloginfile", "FILE", "with --run: run the jobs on the machines GNU parallel's FILE lists",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--sshloginfile", v, "a file");
                 p.sweep.sshLoginFile = v;
                 return {};
               }});
  f.push_back({"--thumbnail", "FILE.png",
               "write the visible canvas shrunk five times (168 x 136) as a PNG picture: a sweep's tiles",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 if (LowercaseExtension(v) != ".png") return Bad("--thumbnail", v, "a file name ending in .png");
                 // The picture is made later by an action queued on p.after, which receives the
                 // Studio and shrinks its visible surface. A failed encoding or write becomes that
                 // action's failed Status.
                 p.after.push_back([v](Studio& s, std::ostream&) -> Status {
                   auto png = EncodePng(ShrunkCanvas(s.surface.Visible()));
                   Status written = png.ok() ? WriteFileAtomically(v, *png) : Status::Fail(png.error());
                   if (!written.ok()) return Status::Fail("Cannot write " + v + ": " + written.error());
                   s.filesWritten.push_back({v, "PNG picture of the canvas, shrunk five times"});
                   return written;
                 });
                 return {};
               }});
  f.push_back({"--report", "FILE",
               "write the run's report (result line, files written, refusal) to FILE instead of printing it",
               [](BatchPlan& p, const std::string& v) -> std::string {
                 if (v.empty()) return Bad("--report", v, "a file");
                 p.reportFile = v;
                 return {};
               }});
}

// The batch plan must hold nothing beyond the sweep fields. writesWalkStl must still be true, so a
// plan that turned it off does not qualify.
bool OnlySweepFlags(const BatchPlan& p) {
  return p.setters.empty() && p.after.empty() && p.inputs.empty() && !p.seed && p.home.empty() && !p.printString &&
         !p.printMessages && !p.progress && !p.keepsMesh && p.writesWalkStl && !p.printsData && !p.mode && !p.project &&
         !p.saveProject && p.reportFile.empty() && !p.imageTicks.given;
}

// Words made only of letters, digits and _./,:=+-@% go out bare. Any other word, the empty one
// included, is wrapped in single quotes, and each quote inside becomes '\'': it's becomes
// 'it'\''s'.
std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_./,:=+-@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// Arguments come in this order: the home and report under variants/NNNN, the base files, the set
// flags in order, one flag and value per axis from Choice, then the outputs, with all paths
// relative to DIR. inputs maps each plan path to its copy, and a path not found there is passed
// unchanged.
std::vector<std::string> VariantArguments(const SweepPlan& plan, size_t index,
                                          const std::vector<std::pair<std::string, std::string>>& inputs) {
  auto input = [&](const std::string& path) {
    for (const auto& [from, to] : inputs)
      if (from == path) return to;
    return path;
  };
  const std::string home = "variants/" + VariantName(index);
  // The home comes first: the remote form of the run finds the folder to bring back there.
  std::vector<std::string> args = {"--home", home, "--report", home + "/report.txt"};
  if (!plan.project.empty()) args.insert(args.end(), {"--project", input(plan.project.string())});
  if (!plan.grammar.empty()) args.insert(args.end(), {"--grammar", input(plan.grammar.string())});
  args.insert(args.end(), plan.flags.begin(), plan.flags.end());
  const std::vector<size_t> choice = plan.Choice(index);
  for (size_t k = 0; k < plan.axes.size(); ++k) {
    const SweepAxis& axis = plan.axes[k];
    const std::string& value = axis.values[choice[k]];
    // Only file axes are mapped to their copies; a flag axis's value is passed as written.
    args.insert(args.end(), {axis.flag, axis.file ? input(value) : value});
  }
  // A sweep has no use for the walk's cube file, which grows large with big designs.
  args.push_back("--no-walk-stl");
  // Every variant writes canvas.png, whose absence marks a run as failed, and thumb.png, its
  // shrunk tile.
  args.insert(args.end(), {"--canvas", home + "/canvas.png", "--thumbnail", home + "/thumb.png"});
  for (const std::string& format : plan.meshFormats) args.insert(args.end(), {"--mesh", home + "/mesh" + format});
  if (plan.pov) args.insert(args.end(), {"--pov", "variant"});
  if (plan.view) args.insert(args.end(), {"--view-png", home + "/view.png"});
  // The variant as a project, for the studio to open.
  args.insert(args.end(), {"--save-project", home + "/variant.vlt"});
  return args;
}

namespace {

// Refusals of the request or the plan return 2; failures after the checks return 1 through
// RunSweep's fail.
int Refuse(std::ostream& err, const std::string& why) {
  err << "veltrin-batch: " << why << "\n";
  return 2;
}

// Grammar and project files are copied into DIR/inputs so that the jobs name them from DIR and
// the remote form carries that one folder. Two files of the same name from different folders
// keep both.
std::vector<std::pair<std::string, std::string>> InputNames(const SweepPlan& plan) {
  std::vector<std::string> paths;
  if (!plan.project.empty()) paths.push_back(plan.project.string());
  if (!plan.grammar.empty()) paths.push_back(plan.grammar.string());
  for (const SweepAxis& a : plan.axes)
    if (a.file) paths.insert(paths.end(), a.values.begin(), a.values.end());
  std::vector<std::pair<std::string, std::string>> inputs;
  std::map<std::string, int> used;
  for (const std::string& p : paths) {
    std::string name = fs::path(p).filename().string();
    if (used[name]++ > 0) name = std::to_string(used[name]) + "-" + name;
    inputs.emplace_back(p, "inputs/" + name);
  }
  return inputs;
}

std::string JobsText(const SweepPlan& plan, const std::vector<std::pair<std::string, std::string>>& inputs) {
  // Plain LF line ends: shells, GNU parallel and a Slurm array read these lines as commands,
  // and a CR would end up in the last word of each.
  std::string text;
  // Lines follow variant order, so line i+1 holds variant index i.
  for (size_t i = 0; i < plan.Count(); ++i) {
    text += "veltrin-batch";
    for (const std::string& a : VariantArguments(plan, i, inputs)) text += " " + ShellWord(a);
    text += "\n";
  }
  return text;
}

// Whether DIR can take this sweep: a new or empty folder, or with --resume the same sweep.
std::string CheckOutFolder(const fs::path& dir, const std::string& jobs, bool resume) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return {};
  if (!fs::is_directory(dir, ec)) return dir.string() + " is not a folder";
  const fs::path jobsFile = dir / "jobs.txt";
  if (fs::exists(jobsFile, ec)) {
    // A jobs file that cannot be read within 64 MiB counts as different from this plan's jobs.
    auto old = ReadBytes(jobsFile, size_t{64} << 20);
    const bool same = old.ok() && *old == jobs;
    if (resume && !same)
      return dir.string() + " holds another sweep (its jobs differ from this plan's): choose another --out";
    if (resume) return {};
    // The same jobs, written and not run yet: running them loses nothing.
    bool ran = fs::exists(dir / "joblog.txt", ec);
    // The loop stops at the first report found or at any error, and a missing variants folder
    // leaves ran false.
    for (auto it = fs::directory_iterator(dir / "variants", ec); !ran && !ec && it != fs::directory_iterator();
         it.increment(ec))
      ran = fs::exists(it->path() / "report.txt", ec);
    if (same && !ran) return {};
    return dir.string() + " holds a sweep already: --resume continues it, or choose another --out";
  }
  if (fs::directory_iterator(dir, ec) != fs::directory_iterator())
    return dir.string() + " is not empty and holds no sweep: choose another --out";
  return {};
}

struct JobLogCount {
  size_t done = 0;
  size_t failed = 0;
};

// Every variant named in the log counts as done, and those with a nonzero exit status or signal
// also count as failed, so failed is a part of done.
JobLogCount CountJobLog(const fs::path& joblog) {
  JobLogCount count;
  for (const auto& [index, end] : ReadJobLog(joblog)) {
    ++count.done;
    if (!end.ok()) ++count.failed;
  }
  return count;
}

// The time is rounded to whole seconds and shown as minutes:seconds, so 125.4 seconds gives
// "2:05".
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

// The folder of this program, put first on the jobs' PATH so that they run this very build.
std::string PathWithThisProgram(const std::string& program) {
  std::error_code ec;
  // A given program name is made absolute against the working folder; otherwise /proc/self/exe is
  // read. If that fails, PATH is left as it was.
  const fs::path self = program.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::absolute(program, ec);
  const char* path = std::getenv("PATH");
  std::string value = path ? path : "/usr/bin:/bin";
  if (!ec) value = self.parent_path().string() + ":" + value;
  return value;
}

// Runs GNU parallel on DIR/jobs.txt from DIR, with the progress line on err while it runs.
// Returns the signal that stopped the sweep (0 for none), or -1 when parallel could not start.
int RunParallel(const SweepRequest& request, const fs::path& dir, size_t total, bool hasInputs, std::ostream& err,
                bool showProgress, const BatchEnvironment& environment) {
  // parallel runs inside DIR, so joblog.txt, jobs.txt and inputs are named relative to it. The
  // login file is made absolute before that change of folder.
  std::vector<std::string> args = {"parallel", "--will-cite", "--joblog", "joblog.txt"};
  if (request.jobs) args.insert(args.end(), {"-j", std::to_string(*request.jobs)});
  // A variant stopped half-way is in the log as failed: it runs again, as does one that failed.
  if (request.resume) args.push_back("--resume-failed");
  if (!request.sshLoginFile.empty()) {
    args.insert(args.end(), {"--sshloginfile", fs::absolute(request.sshLoginFile).string()});
    if (hasInputs) args.insert(args.end(), {"--transferfile", "inputs"});
    // Each job's home folder is its second word; it comes back whole.
    args.insert(args.end(), {"--return", "{= s:^veltrin-batch --home (\\S+) .*:$1: =}", "--cleanup"});
  }
  // With :::: and no command, parallel runs each line of jobs.txt as a command of its own.
  args.insert(args.end(), {"::::", "jobs.txt"});

  // Every variable except PATH is passed through; PATH is rebuilt with this program's folder
  // first.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 5) != "PATH=") envStrings.emplace_back(*e);
  envStrings.push_back("PATH=" + PathWithThisProgram(environment.program));
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The change of folder happens only in the child process; addchdir_np is a glibc extension.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // The jobs' reports go to their files; what parallel itself says still reaches stderr.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Searched on this process's PATH (posix_spawnp looks there, not in envp).
  const int spawned = posix_spawnp(&pid, "parallel", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // -1 is returned only when the spawn itself fails. parallel's own exit status is not used
  // afterwards, because outcomes come from the job log and the reports.
  if (spawned != 0) return -1;

  const auto start = std::chrono::steady_clock::now();
  // Log entries left by an earlier run of a resumed sweep are kept out of the time estimate.
  const size_t doneBefore = CountJobLog(dir / "joblog.txt").done;
  bool shown = false;
  int stoppedBy = 0;
  int wstatus = 0;
  for (;;) {
    // With WNOHANG, waitpid returns 0 while parallel still runs, so the loop polls every 200 ms.
    const pid_t ended = ::waitpid(pid, &wstatus, WNOHANG);
    if (ended == pid) break;
    // The stop signal is read on each pass, but SIGTERM is sent only once. The loop then keeps
    // waiting for parallel to end.
    const int signal = environment.stopSignal ? static_cast<int>(*environment.stopSignal) : 0;
    if (signal != 0 && stoppedBy == 0) {
      // parallel starts no new job on SIGTERM and lets the running ones end.
      stoppedBy = signal;
      ::kill(pid, SIGTERM);
    }
    if (showProgress) {
      const JobLogCount count = CountJobLog(dir / "joblog.txt");
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // \r and ESC[K move to the start of the line and clear it, so each update replaces the last
      // one.
      err << "\r\033[Ksweep: " << count.done << "/" << total << " done, " << count.failed << " failed";
      if (count.done > doneBefore && count.done < total) {
        // The time left is the mean time per job finished in this run times the jobs still to go.
        // For 10 jobs in 50 s with 30 of 100 done: 5 x 70 = 350 s, shown as "5:50".
        const double each = elapsed / static_cast<double>(count.done - doneBefore);
        err << ", about " << Clock(each * static_cast<double>(total - count.done)) << " left";
      }
      err << std::flush;
      shown = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (shown) err << "\r\033[K" << std::flush;
  return stoppedBy;
}

// A variant killed while it wrote a file (parallel ends a job that does not stop on SIGTERM with
// SIGKILL) leaves that file's unfinished copy beside it, named ".NAME.XXXXXX"; the target itself
// is untouched. Before its variant runs again the copy goes.
void RemoveUnfinishedWrites(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> unfinished;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t dot = name.rfind('.');
    // A match starts with a dot, has exactly six characters after its last dot and is a regular
    // file. ".canvas.png.XXXXXX" qualifies, but ".hidden" does not, since its only dot is at
    // position 0.
    if (name.starts_with(".") && dot > 0 && name.size() - dot == 7 && it->is_regular_file(ec))
      unfinished.push_back(it->path());
  }
  // Files are removed only after the walk, so the iterator never meets a folder changing under it,
  // and removal errors are ignored.
  for (const fs::path& p : unfinished) fs::remove(p, ec);
}

}  // namespace

// Returns 2 for a refused request or plan, 128 plus the signal for a stopped run, and 1 for a
// write failure or a run that did not finish with every variant done; otherwise it returns 0.
int RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err, const BatchEnvironment& environment) {
  if (request.planFile.empty())
    return Refuse(err, "--out, --run, -j, --resume and --sshloginfile go with --sweep PLAN");
  if (request.outDir.empty()) return Refuse(err, "--sweep needs --out DIR, the folder its variants go to");
  if (!request.run && (request.jobs || !request.sshLoginFile.empty()))
    return Refuse(err, "-j and --sshloginfile go with --run");
  std::error_code ec;
  if (!request.sshLoginFile.empty() && !fs::is_regular_file(request.sshLoginFile, ec))
    return Refuse(err, "no file " + request.sshLoginFile + " for --sshloginfile");

  Result<SweepPlan> plan = ReadSweepPlan(request.planFile);
  if (!plan.ok()) return Refuse(err, plan.error());
  const auto inputs = InputNames(*plan);
  const std::string jobs = JobsText(*plan, inputs);
  // Each job is checked as veltrin-batch will read it, before anything is written.
  for (size_t i = 0; i < plan->Count(); ++i) {
    // The arguments are checked as they were built, so an axis combination the batch parser
    // refuses is reported with its variant before DIR is touched.
    Result<BatchPlan> parsed = ParseBatchArguments(VariantArguments(*plan, i, inputs));
    if (!parsed.ok()) return Refuse(err, request.planFile + ": variant " + VariantName(i) + ": " + parsed.error());
  }
  const fs::path dir = request.outDir;
  if (std::string bad = CheckOutFolder(dir, jobs, request.resume); !bad.empty()) return Refuse(err, bad);
  // The sweep's own copies of its grammar and project files: a file changed since they were
  // made would give the variants still to run another design than those done.
  std::vector<std::string> inputBytes;
  for (const auto& [from, to] : inputs) {
    auto bytes = ReadBytes(from, size_t{64} << 20);
    if (!bytes.ok()) return Refuse(err, "cannot read " + from + ": " + bytes.error());
    // A copy already in DIR must match the original byte for byte, while no copy yet is fine. The
    // bytes are kept in inputs order for the writes below.
    auto copy = ReadBytes(dir / to, size_t{64} << 20);
    if (copy.ok() && *copy != *bytes)
      return Refuse(err, from + " has changed since the sweep in " + dir.string() +
                             " began: choose another --out, or put the file back");
    inputBytes.push_back(std::move(*bytes));
  }

  auto fail = [&](const Status& s) {
    err << "veltrin-batch: " << s.error() << "\n";
    return 1;
  };
  // From here on, errors return 1 through fail.
  fs::create_directories(dir / "variants", ec);
  if (ec) return fail(Status::Fail("cannot create " + (dir / "variants").string() + ": " + ec.message()));
  if (!inputs.empty()) {
    fs::create_directories(dir / "inputs", ec);
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (Status s = WriteFileAtomically(dir / inputs[i].second, inputBytes[i]); !s.ok()) return fail(s);
    }
  }
  // jobs.txt is written on every call; when resuming it holds the same bytes, as CheckOutFolder
  // required.
  if (Status s = WriteFileAtomically(dir / "jobs.txt", jobs); !s.ok()) return fail(s);
  const size_t total = plan->Count();

  // Each call reads the job log anew along with each variant's folder, and a variant the log does
  // not name gets null.
  auto outcomes = [&] {
    std::vector<VariantOutcome> all;
    const std::map<size_t, JobEnd> log = ReadJobLog(dir / "joblog.txt");
    for (size_t i = 0; i < total; ++i) {
      auto at = log.find(i);
      all.push_back(ReadOutcome(dir, i, at == log.end() ? nullptr : &at->second));
    }
    return all;
  };
  auto writeViews = [&](const std::vector<VariantOutcome>& all) -> Status {
    if (Status s = WriteSweepPage(*plan, dir, all); !s.ok()) return s;
    return WriteSweepSheet(dir, all);
  };

  int stoppedBy = 0;
  if (request.run) {
    const std::vector<VariantOutcome> before = outcomes();
    // Only variants not done are cleared, so a finished variant's files stay whole.
    for (size_t i = 0; i < total; ++i)
      if (before[i].state != VariantOutcome::State::Done) RemoveUnfinishedWrites(dir / "variants" / VariantName(i));
    // The progress line appears only when err is a terminal and --quiet did not come with --sweep.
    const bool show = !request.quiet && environment.errIsTerminal;
    stoppedBy = RunParallel(request, dir, total, !inputs.empty(), err, show, environment);
    if (stoppedBy < 0) {
      return fail(Status::Fail("cannot start GNU parallel (Debian package \"parallel\"); the jobs are in " +
                               (dir / "jobs.txt").string()));
    }
  }
  // Without --run the outcomes come from what DIR already holds, and the page and sheet are
  // written in either case.
  const std::vector<VariantOutcome> all = outcomes();
  if (Status s = writeViews(all); !s.ok()) return fail(s);

  size_t done = 0, failed = 0;
  for (const VariantOutcome& o : all) {
    done += o.state == VariantOutcome::State::Done;
    failed += o.state == VariantOutcome::State::Failed;
  }
  if (!request.quiet) {
    out << "sweep: " << total << " variants, " << done << " done, " << failed << " failed";
    if (done + failed < total) out << ", " << (total - done - failed) << " not run";
    out << "\n";
    out << "wrote " << (dir / "jobs.txt").string() << ": one veltrin-batch command per variant\n";
    out << "wrote " << (dir / "index.html").string() << ": the page comparing the variants\n";
    out << "wrote " << (dir / "sheet.png").string() << ": the variants' canvases as one picture\n";
  }
  // The first few failures; the page lists them all.
  constexpr size_t kFailuresSaid = 10;
  for (size_t i = 0, said = 0; i < total; ++i) {
    if (all[i].state != VariantOutcome::State::Failed) continue;
    // said counts every failure, but only the first ten are printed; the rest are summed below.
    if (said++ < kFailuresSaid)
      err << "veltrin-batch: variant " << VariantName(i) << " failed: " << all[i].message << "\n";
  }
  if (failed > kFailuresSaid)
    err << "veltrin-batch: and " << (failed - kFailuresSaid) << " more variants failed (see "
        << (dir / "index.html").string() << ")\n";
  // A stop takes precedence over the counts: 128 + signal, so 143 for SIGTERM's 15.
  if (stoppedBy > 0) {
    err << "veltrin-batch: stopped by signal " << stoppedBy << "; --resume continues the sweep.\n";
    return 128 + stoppedBy;
  }
  // Without --run the jobs are only written, so the variants' states do not decide the status.
  if (!request.run) return 0;
  if (done + failed < total)
    err << "veltrin-batch: the sweep stopped with " << (total - done - failed) << " variants not run; --resume "
        << "continues it.\n";
  // Any failed or unrun variant makes the status 1.
  return done == total ? 0 : 1;
}

}  // namespace veltrin
