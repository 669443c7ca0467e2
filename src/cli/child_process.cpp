/*
 * Runs one program without a shell and collects what it writes. RunChild spawns it with stdout and
 * stderr on two pipes and stdin on /dev/null, and drains both pipes as they fill. Between reads it
 * asks keepGoing, passing the stderr gathered so far; a false answer kills the child with SIGKILL.
 * It then reaps the child and records its exit code, with started, stopped and error telling spawn
 * failures and stops apart.
 */
#include "cli/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace veltrin {

namespace {

void CloseBoth(int p[2]) {
  if (p[0] >= 0) ::close(p[0]);
  if (p[1] >= 0) ::close(p[1]);
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& command, const std::function<bool(const std::string&)>& keepGoing) {
  ChildRun run;
  if (command.empty()) {
    run.error = "no program to run";
    return run;
  }
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    run.error = std::strerror(errno);
    CloseBoth(out);
    CloseBoth(err);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // argv[0] is used as the program's path as given, since posix_spawn does not search PATH.
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's write ends are closed right after the spawn so that each pipe reaches end of file
  // once the child has exited.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    run.error = std::strerror(spawned);
    ::close(out[0]);
    ::close(err[0]);
    return run;
  }
  run.started = true;
  // Both pipes are read as they fill, so a child that writes much to one never blocks.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  char buffer[8192];
  while (open > 0) {
    if (keepGoing && !keepGoing(run.err)) {
      ::kill(pid, SIGKILL);
      run.stopped = true;
      break;
    }
    // With a keepGoing, the wait is cut to 200 ms so that it is asked again even when the child is
    // silent.
    const int ready = ::poll(fds, 2, keepGoing ? 200 : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal, including the SIGKILL of a stop, gets -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace veltrin
