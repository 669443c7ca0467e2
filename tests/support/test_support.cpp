/*
 * Support routines for the tests. A ScratchDir makes a unique folder with mkdtemp and deletes it,
 * with everything inside, when it goes out of scope. ReadFile and WriteFile move whole files as
 * raw bytes. StudioFixture builds a studio whose home lies in its own scratch folder, and
 * CompareWithGolden checks output against tests/data. Batch runs go either through RunBatch
 * in-process with string streams, or through Spawn, which starts the real binary with stdout and
 * stderr sent to files in a throwaway scratch folder and reads them back after reaping the child.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/batch.h"

// The parent's environment, handed unchanged to posix_spawn for the child.
extern char** environ;

namespace veltrin::test {

ScratchDir::ScratchDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer;
  // the pattern is copied into a vector with an explicit terminator.
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrin-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// When the file cannot be opened nothing is copied, so the result is an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::vector<std::string> LeftoverTempFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form turns a missing or unreadable folder into an empty list; only direct
  // entries are looked at, not subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') names.push_back(name);
  }
  return names;
}

StudioFixture::StudioFixture(size_t symbolLimit)
    : studio([&] {
        StudioOptions o;
        o.home = dir.path() / "home";
        o.symbolLimit = symbolLimit;
        return o;
      }()) {
  studio.home.Prepare();
  studio.refreshFileLists();
}

std::string CompareWithGolden(const std::string& actual, const std::string& goldenName) {
  std::filesystem::path golden = std::filesystem::path(VELTRIN_TEST_DATA) / goldenName;
  // A mismatch leaves the actual file in the build folder, never in the source tree.
  const std::filesystem::path actualPath = std::filesystem::path(VELTRIN_TEST_OUTPUT) / (goldenName + ".actual");
  std::error_code ec;
  if (!std::filesystem::exists(golden)) {
    std::filesystem::create_directories(actualPath.parent_path(), ec);
    WriteFile(actualPath, actual);
    return "golden file " + golden.string() + " is missing; actual written to " + actualPath.string();
  }
  std::string expected = ReadFile(golden);
  // An empty string means the files match; every other return describes a failure.
  if (expected == actual) return {};
  std::filesystem::create_directories(actualPath.parent_path(), ec);
  WriteFile(actualPath, actual);
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  size_t line = 1 + static_cast<size_t>(std::count(expected.begin(), expected.begin() + static_cast<long>(i), '\n'));
  return "differs from " + golden.string() + " at byte " + std::to_string(i) + " (line " + std::to_string(line) +
         "); actual written to " + actualPath.string();
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

BatchRun RunBatchInProcess(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  BatchRun run;
  BatchEnvironment environment;
  environment.program = VELTRIN_BATCH_BINARY;  // what a sweep's jobs run
  run.status = RunBatch(args, out, err, environment);
  run.out = out.str();
  run.err = err.str();
  return run;
}

namespace {
// Runs the real binary with its output in files of a scratch folder. A file size limit makes
// it fork, limit and exec (posix_spawn cannot set one); a signal is sent after afterMs.
BatchRun Spawn(const std::vector<std::string>& args, uint64_t fileSizeLimit, int signal, int afterMs) {
  ScratchDir tmp;
  const std::string outPath = (tmp / "out").string(), errPath = (tmp / "err").string();
  std::vector<std::string> all = {VELTRIN_BATCH_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  BatchRun run;
  pid_t pid = -1;
  if (fileSizeLimit > 0) {
    pid = ::fork();
    // Only the child runs this branch: it redirects stdout and stderr, sets the limit and execs,
    // using _exit on failure so the parent's atexit handlers and buffered streams are not run in
    // the child.
    if (pid == 0) {
      int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // A failed fork or posix_spawn gives status -1 without waiting or reading files.
  if (pid < 0) {
    run.status = -1;
    return run;
  }
  if (signal != 0) {
    ::usleep(static_cast<useconds_t>(afterMs) * 1000);
    ::kill(pid, signal);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // A child ended by a signal also yields -1; an exec failure in the forked child shows as exit
  // status 127.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}
}  // namespace

BatchRun RunBatchBinaryAndSignal(const std::vector<std::string>& args, int signal, int afterMs) {
  return Spawn(args, 0, signal, afterMs);
}

BatchRun RunBatchBinary(const std::vector<std::string>& args, uint64_t fileSizeLimit) {
  return Spawn(args, fileSizeLimit, 0, 0);
}

}  // namespace veltrin::test
