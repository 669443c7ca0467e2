// Sweeps run through GNU parallel: each variant's picture is the one it gives alone, a stopped
// sweep resumes without running a finished variant again, parallel's remote path carries the
// files both ways, a failed variant is marked, and the page shows and sorts the tiles.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "cli/batch.h"
#include "image/png.h"
#include "support/test_support.h"

extern char** environ;

namespace veltrin {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

const std::string kBush = std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/stochastic-bush.cad";
const std::vector<std::string> kBushFlags = {"--mode",     "stochastic", "--iterations", "4",
                                             "--object-a", "2",          "--center",     "420,640"};

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

#define REQUIRE_PROGRAM(program)                                                    \
  if (!Have(program)) {                                                             \
    if (std::getenv("VELTRIN_REQUIRE_READERS")) FAIL() << program << " is missing"; \
    GTEST_SKIP() << program << " is missing";                                       \
  }

std::string BushPlan(const std::string& axes) {
  std::string set = "set";
  for (const std::string& f : kBushFlags) set += " " + f;
  return "grammar " + kBush + "\n" + set + "\n" + axes;
}

// How many lines of GNU parallel's job log (after its header) name each variant, and how many
// of those ended well.
struct LogCount {
  std::map<int, int> runs, ok;
};
LogCount CountLog(const fs::path& joblog) {
  LogCount count;
  std::istringstream in(ReadFile(joblog));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    if (f.size() < 9) continue;
    const int seq = std::stoi(f[0]);
    ++count.runs[seq];
    if (f[6] == "0" && f[7] == "0") ++count.ok[seq];
  }
  return count;
}

std::string Chromium(const std::string& flags) {
  const std::string command = "timeout 120 chromium --headless --no-sandbox --disable-gpu " + flags + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The seeds of the tiles in the order the page shows them.
std::vector<int> TileSeeds(const std::string& dom) {
  std::vector<int> seeds;
  static const std::regex label("<div class=\"values\">#\\d{4}  seed (\\d+)");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), label); it != std::sregex_iterator(); ++it)
    seeds.push_back(std::stoi((*it)[1]));
  return seeds;
}

TEST(SweepRun, TwelveVariantsGiveThePicturesTheyGiveAloneAndThePageSortsThem) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  WriteFile(dir / "p.plan", BushPlan("vary --seed 1..3\nvary --angle 15..30 step 5\n"));
  const fs::path out = dir / "out";
  auto run = test::RunBatchBinary({"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run", "-j", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("sweep: 12 variants, 12 done, 0 failed\n")) << run.out;

  std::set<std::string> distinct;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const std::string seed = std::to_string(1 + i / 4), angle = std::to_string(15 + 5 * (i % 4));
    char name[8];
    std::snprintf(name, sizeof name, "%04d", i + 1);
    const std::string swept = ReadFile(out / "variants" / name / "canvas.png");
    std::vector<std::string> alone = {"--home", (dir / "alone").string(), "--grammar", kBush};
    alone.insert(alone.end(), kBushFlags.begin(), kBushFlags.end());
    alone.insert(alone.end(), {"--seed", seed, "--angle", angle, "--canvas", (dir / "alone.png").string()});
    ASSERT_EQ(test::RunBatchBinary(alone).status, 0);
    EXPECT_EQ(swept, ReadFile(dir / "alone.png"));
    distinct.insert(swept);
  }
  EXPECT_EQ(distinct.size(), 12u);  // seeds and angles both change the bush

  // The sheet: 4 x 3 tiles of 168 x 136 with 4-pixel gaps; each pixel the mean of a 5 x 5 block.
  auto sheet = DecodePng(ReadFile(out / "sheet.png"));
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  ASSERT_EQ(sheet->width(), 4 + 4 * 172);
  ASSERT_EQ(sheet->height(), 4 + 3 * 140);
  auto last = DecodePng(ReadFile(out / "variants/0012/canvas.png"));
  ASSERT_TRUE(last.ok());
  for (auto [x, y] : {std::pair{0, 0}, {84, 100}, {167, 135}, {60, 40}}) {
    int r = 0;
    for (int dy = 0; dy < 5; ++dy)
      for (int dx = 0; dx < 5; ++dx) r += last->at(5 * x + dx, 5 * y + dy).r;
    EXPECT_EQ(sheet->at(4 + 3 * 172 + x, 4 + 2 * 140 + y).r, (r + 12) / 25) << x << "," << y;
  }

  // The page in a real browser: twelve tiles with their labels, in variant order, and sorted by
  // seed downwards when asked.
  REQUIRE_PROGRAM("chromium");
  const std::string url = "file://" + fs::absolute(out / "index.html").string();
  const std::string dom = Chromium("--dump-dom '" + url + "'");
  EXPECT_EQ(TileSeeds(dom), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})) << dom.substr(0, 2000);
  EXPECT_NE(dom.find("#0006  seed 2 \u00b7 angle 20</div>"), std::string::npos);
  size_t tiles = 0;
  for (size_t at = dom.find("class=\"tile done\""); at != std::string::npos;
       at = dom.find("class=\"tile done\"", at + 1))
    ++tiles;
  EXPECT_EQ(tiles, 12u);
  const std::string sorted = Chromium("--dump-dom '" + url + "#sort=-seed'");
  EXPECT_EQ(TileSeeds(sorted), (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
  const std::string filtered = Chromium("--dump-dom '" + url + "#sort=-seed&angle=25'");
  EXPECT_EQ(TileSeeds(filtered), (std::vector<int>{3, 2, 1}));
  const fs::path shot = fs::path(VELTRIN_TEST_OUTPUT) / "sweep-page.png";
  fs::create_directories(shot.parent_path());
  Chromium("--window-size=1200,900 --screenshot=" + shot.string() + " '" + url + "#sort=-seed'");
  EXPECT_TRUE(ReadFile(shot).starts_with("\x89PNG"));
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<std::string> all = {VELTRIN_BATCH_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(SweepRun, AStoppedSweepResumesAndRunsNoFinishedVariantAgain) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  WriteFile(dir / "p.plan", BushPlan("vary --seed 1..12\n"));
  const fs::path out = dir / "out";
  const std::vector<std::string> args = {"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run", "-j",
                                         "1"};
  const pid_t sweep = Spawn(args, dir / "first.log");
  ASSERT_GT(sweep, 0);
  // Once three variants are done, SIGTERM to parallel (the sweep's child).
  pid_t parallel = -1;
  for (int wait = 0; wait < 600 && parallel < 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (CountLog(out / "joblog.txt").ok.size() < 3) continue;
    std::ifstream children("/proc/" + std::to_string(sweep) + "/task/" + std::to_string(sweep) + "/children");
    children >> parallel;
  }
  ASSERT_GT(parallel, 0);
  ::kill(parallel, SIGTERM);
  int status = 0;
  ::waitpid(sweep, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(dir / "first.log");
  const LogCount first = CountLog(out / "joblog.txt");
  EXPECT_GE(first.ok.size(), 3u);
  ASSERT_LT(first.ok.size(), 12u) << "the sweep ended before the signal";
  // Parallel passes the signal on to the running variant, which stops where it is: it may have
  // written its picture already, but never half of one. Killed at last, it may leave a file's
  // unfinished copy (a dot file) beside the file, never in place of it.
  auto unfinished = [&] {
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(out / "variants"))
      if (entry.path().filename().string().starts_with("."))
        folders.insert(fs::relative(entry.path(), out / "variants").begin()->string());
    return folders;
  };
  for (const std::string& folder : unfinished()) EXPECT_EQ(first.ok.count(std::stoi(folder)), 0u) << folder;
  size_t pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out / "variants")) {
    if (entry.path().filename() != "canvas.png") continue;
    ++pictures;
    EXPECT_TRUE(DecodePng(ReadFile(entry.path())).ok()) << entry.path();
  }
  EXPECT_GE(pictures, first.ok.size());
  EXPECT_LE(pictures, first.ok.size() + 1);

  auto resumed = test::RunBatchBinary(
      {"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run", "-j", "2", "--resume"});
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_TRUE(resumed.out.starts_with("sweep: 12 variants, 12 done, 0 failed\n")) << resumed.out;
  LogCount after = CountLog(out / "joblog.txt");
  for (int seq = 1; seq <= 12; ++seq) {
    EXPECT_EQ(after.ok[seq], 1) << seq;  // every variant done exactly once
    char name[8];
    std::snprintf(name, sizeof name, "%04d", seq);
    EXPECT_TRUE(fs::is_regular_file(out / "variants" / name / "canvas.png")) << seq;
  }
  for (const auto& [seq, runs] : first.ok) EXPECT_EQ(after.runs[seq], runs) << "variant " << seq << " ran again";
  EXPECT_TRUE(unfinished().empty());
}

// A project as the base; each variant saves its own project, which draws the variant again.
TEST(SweepRun, AProjectIsTheBaseAndEachVariantSavesItsOwn) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  std::vector<std::string> save = {"--home", (dir / "home").string(), "--grammar", kBush};
  save.insert(save.end(), kBushFlags.begin(), kBushFlags.end());
  save.insert(save.end(), {"--save-project", (dir / "bush.vlt").string(), "--quiet"});
  ASSERT_EQ(test::RunBatchBinary(save).status, 0);
  WriteFile(dir / "p.plan", "project bush.vlt\nvary --seed 5 6\n");
  const fs::path out = dir / "out";
  auto run = test::RunBatchInProcess({"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* seed : {"5", "6"}) {
    SCOPED_TRACE(seed);
    const fs::path variant = out / "variants" / (seed == std::string("5") ? "0001" : "0002");
    auto alone = test::RunBatchBinary({"--home", (dir / "alone").string(), "--project", (dir / "bush.vlt").string(),
                                       "--seed", seed, "--canvas", (dir / "alone.png").string()});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(ReadFile(variant / "canvas.png"), ReadFile(dir / "alone.png"));
    auto again = test::RunBatchBinary({"--home", (dir / "again").string(), "--project",
                                       (variant / "variant.vlt").string(), "--canvas", (dir / "again.png").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFile(dir / "again.png"), ReadFile(dir / "alone.png"));
  }
  EXPECT_NE(ReadFile(out / "variants/0001/canvas.png"), ReadFile(out / "variants/0002/canvas.png"));
}

// On a terminal one line, redrawn in place, says how far the sweep is; --quiet leaves it out.
TEST(SweepRun, TheProgressLineCountsTheVariants) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  WriteFile(dir / "p.plan", "set --size 40\nvary --axiom aFa aia aaa\n");
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    std::vector<std::string> args = {"--sweep", (dir / "p.plan").string(), "--out",
                                     (dir / (quiet ? "q" : "o")).string(), "--run"};
    if (quiet) args.push_back("--quiet");
    std::ostringstream out, err;
    BatchEnvironment environment;
    environment.program = VELTRIN_BATCH_BINARY;
    environment.errIsTerminal = true;
    EXPECT_EQ(RunBatch(args, out, err, environment), 1);  // aia waits for input and fails
    const std::string line = "\r\033[Ksweep: ";
    if (quiet) {
      EXPECT_EQ(err.str().find(line), std::string::npos);
      EXPECT_EQ(out.str(), "");
      continue;
    }
    EXPECT_TRUE(err.str().starts_with(line + "0/3 done, 0 failed")) << err.str();
    // The line is taken away before the summary and the failure are said.
    EXPECT_NE(err.str().find("\r\033[Kveltrin-batch: variant 0002 failed: "), std::string::npos) << err.str();
  }
}

// The sweep's own stop: a signal to veltrin-batch stops parallel too, and leaves no job running.
TEST(SweepRun, ASignalToTheSweepStopsParallelAndItsJobs) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  WriteFile(dir / "p.plan", BushPlan("vary --seed 1..12\n"));
  const fs::path out = dir / "out";
  const pid_t sweep =
      Spawn({"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run", "-j", "1"}, dir / "log");
  ASSERT_GT(sweep, 0);
  pid_t parallel = -1;
  for (int wait = 0; wait < 600 && parallel < 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (CountLog(out / "joblog.txt").ok.size() < 2) continue;
    std::ifstream children("/proc/" + std::to_string(sweep) + "/task/" + std::to_string(sweep) + "/children");
    children >> parallel;
  }
  ASSERT_GT(parallel, 0);
  ::kill(sweep, SIGTERM);
  int status = 0;
  ::waitpid(sweep, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_NE(ReadFile(dir / "log").find("veltrin-batch: stopped by signal 15; --resume continues the sweep.\n"),
            std::string::npos)
      << ReadFile(dir / "log");
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(parallel)));  // parallel has ended, and was waited for
  const size_t ended = CountLog(out / "joblog.txt").runs.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(CountLog(out / "joblog.txt").runs.size(), ended);  // nothing runs on
  EXPECT_LT(ended, 12u);
  EXPECT_TRUE(fs::exists(out / "index.html"));
}

TEST(SweepRun, TheRemotePathCarriesInputsThereAndPicturesBack) {
  REQUIRE_PROGRAM("parallel");
  REQUIRE_PROGRAM("rsync");
  test::ScratchDir dir;
  const fs::path remote = dir / "remote";
  fs::create_directory(remote);
  // A stand-in for ssh: drops its options and the host, runs the command in the "remote" folder.
  // Like a login there, it sets SHELL: parallel's wrapper runs the job with the remote $SHELL,
  // and a test run (CI's among them) may have none.
  const fs::path ssh = dir / "stand-in-ssh";
  WriteFile(ssh,
            "#!/bin/sh\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in -l|-p|-o|-i|-S|-e|-F) shift 2 ;; -*) shift ;; *) shift; break ;; esac\n"
            "done\n"
            "[ \"$1\" = \"--\" ] && shift\n"
            "echo \"$*\" >> '" +
                (dir / "ssh.log").string() +
                "'\n"
                "export SHELL=/bin/sh\n"
                "cd '" +
                remote.string() +
                "' || exit 255\n"
                "exec sh -c \"$*\"\n");
  fs::permissions(ssh, fs::perms::owner_all);
  WriteFile(dir / "logins", "1/elsewhere\n");
  WriteFile(dir / "p.plan", BushPlan("vary --seed 1..4\n"));
  ::setenv("PARALLEL_SSH", ssh.c_str(), 1);
  auto run = test::RunBatchBinary({"--sweep", (dir / "p.plan").string(), "--out", (dir / "out").string(), "--run",
                                   "--sshloginfile", (dir / "logins").string()});
  ::unsetenv("PARALLEL_SSH");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("sweep: 4 variants, 4 done, 0 failed\n")) << run.out;
  const std::string log = ReadFile(dir / "ssh.log");
  EXPECT_NE(log.find("rsync --server"), std::string::npos) << log;
  // The grammar went there, the jobs ran there, and their folders came back whole.
  EXPECT_EQ(ReadFile(remote / "inputs/stochastic-bush.cad"), ReadFile(kBush));
  for (const char* name : {"0001", "0002", "0003", "0004"}) {
    SCOPED_TRACE(name);
    const std::string there = ReadFile(remote / "variants" / name / "canvas.png");
    EXPECT_TRUE(there.starts_with("\x89PNG"));
    EXPECT_EQ(ReadFile(dir / "out/variants" / name / "canvas.png"), there);
    EXPECT_EQ(ReadFile(dir / "out/variants" / name / "variant.vlt"),
              ReadFile(remote / "variants" / name / "variant.vlt"));
  }
}

TEST(SweepRun, AFailedVariantIsMarkedAndDoesNotStopTheOthers) {
  REQUIRE_PROGRAM("parallel");
  test::ScratchDir dir;
  // The walk of "aia" waits at i, and a sweep gives no input: that variant fails.
  WriteFile(dir / "p.plan", "vary --axiom aFa aia aaa\n");
  const fs::path out = dir / "out";
  auto run = test::RunBatchInProcess({"--sweep", (dir / "p.plan").string(), "--out", out.string(), "--run"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("sweep: 3 variants, 2 done, 1 failed\n")) << run.out;
  const std::string message = "The walk stopped at the interactive symbol i (position 2): no input was given.";
  EXPECT_EQ(run.err, "veltrin-batch: variant 0002 failed: " + message + "\n");
  EXPECT_TRUE(fs::exists(out / "variants/0001/canvas.png"));
  EXPECT_TRUE(fs::exists(out / "variants/0003/canvas.png"));
  const std::string page = ReadFile(out / "index.html");
  EXPECT_NE(page.find("state: \"failed\", choice: [1], result: \"\", message: \"" + message + "\""), std::string::npos);
  auto sheet = DecodePng(ReadFile(out / "sheet.png"));  // 2 x 2 tiles
  ASSERT_TRUE(sheet.ok());
  EXPECT_EQ(sheet->at(4 + 172 + 10, 4 + 10), (Rgb{200, 60, 60}));          // variant 2: failed
  EXPECT_EQ(sheet->at(4 + 172 + 10, 4 + 140 + 10), (Rgb{255, 255, 255}));  // no fourth variant
}

}  // namespace
}  // namespace veltrin
