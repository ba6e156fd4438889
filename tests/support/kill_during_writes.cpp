/*
 * Forks a writer process and ends it with SIGKILL while it repeats its write step. The child sends
 * a byte through a pipe after a finished step, and the parent reads only the first.
 */
#include "support/kill_during_writes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kri_test {

namespace {

[[noreturn]] void runWriter(int progressFd, const std::function<void()>& start,
                            const std::function<void()>& writeStep) {
  start();
  for (;;) {
    writeStep();
    const char done = 1;
    if (write(progressFd, &done, 1) < 0) {
      // A full pipe only means the parent reads slowly; keep writing.
    }
  }
}

bool waitForProgress(int fd) {
  constexpr int kStuckWriterMs = 120000;
  pollfd p{fd, POLLIN, 0};
  char byte;
  return poll(&p, 1, kStuckWriterMs) == 1 && read(fd, &byte, 1) == 1;
}

}  // namespace

bool killDuringWrites(const std::function<void()>& start, const std::function<void()>& writeStep,
                      std::uint32_t pauseMicros) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // A blocking pipe would fill up and stop the child inside write(), so the kill could no longer
  // land in a step.
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) runWriter(fds[1], start, writeStep);
  // With this copy closed, a child that dies before finishing a step leaves no writer: poll()
  // wakes and read() gives 0, instead of the wait running to its limit.
  close(fds[1]);
  const bool progressed = waitForProgress(fds[0]);
  usleep(useconds_t(pauseMicros));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  return progressed && WIFSIGNALED(status);
}

}  // namespace kri_test
