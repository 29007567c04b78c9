#pragma once
// Running a piece of a test in a child process (POSIX only): for limits and
// users that must not reach the test program itself.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_fakes {

// Runs `body` in a forked child and returns its exit code (or 128 + signal).
// The child reports through its exit code only.
inline int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// For a child run as root: become uid and gid 65534 with no other groups.
inline bool DropToNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::geteuid() == 65534;
}

}  // namespace testing_fakes
