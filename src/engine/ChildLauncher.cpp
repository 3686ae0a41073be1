// nimbra-launch: the first moments of every encoder child, between its spawn and the encoder.
//
//   nimbra-launch PARENT_PID MEMORY_LIMIT EXECUTABLE [ARGUMENT…]
//
// The child dies with the thread of Nimbra that started it (the kernel's parent-death signal,
// which an encoder keeps across exec), runs under MEMORY_LIMIT bytes of private writable memory
// when it is not 0, a few steps below Nimbra's own scheduling priority (so that the window keeps
// its frames while every core encodes; an encoder loses nothing when the window is idle), and
// then becomes EXECUTABLE with argv[0] = EXECUTABLE. Everything else the spawn
// arranged (descriptors, signal mask and defaults, process group, environment) passes through
// unchanged. When EXECUTABLE cannot be started, the errno of the failed exec is written to
// descriptor 3 (closed on a successful exec), so that Nimbra reports the system's own start
// error. No library beyond libc: this runs once per photo.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kStatusDescriptor = 3;
constexpr int kFailed = 127;

// The resource that bounds the child's memory: its private writable mappings (heap, anonymous
// mmap, thread stacks), so a child cannot get round it with mmap. The whole address space would
// also count the space that every thread's allocator arena reserves without using it, which
// grows with the machine's processor count rather than with the photo.
constexpr int kMemoryResource = RLIMIT_DATA;

// How many nice steps an encoder runs below the process that started it.
constexpr int kStepsBelowNimbra = 5;

[[noreturn]] void fail(int error, const char* what) {
  const int saved = error;
  // Best effort: Nimbra reads the number; the text is for whoever runs this by hand.
  if (write(kStatusDescriptor, &saved, sizeof saved) < 0) {
  }
  fprintf(stderr, "nimbra-launch: %s: %s\n", what, strerror(error));
  _exit(kFailed);
}

bool parseNumber(const char* text, unsigned long long& value) {
  if (*text == '\0' || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  value = strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long parent = 0;
  unsigned long long memoryLimit = 0;
  if (argc < 4 || !parseNumber(argv[1], parent) || !parseNumber(argv[2], memoryLimit)) {
    fprintf(stderr, "usage: nimbra-launch PARENT_PID MEMORY_LIMIT EXECUTABLE [ARGUMENT…]\n");
    return 2;
  }
  // The status descriptor must not reach the encoder.
  fcntl(kStatusDescriptor, F_SETFD, FD_CLOEXEC);

  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(errno, "parent-death signal");
  // Nimbra may have ended before the line above: then this process has a new parent already,
  // and no signal will ever come.
  if (static_cast<unsigned long long>(getppid()) != parent) _exit(kFailed);

  if (memoryLimit > 0) {
    rlimit limit{};
    if (getrlimit(kMemoryResource, &limit) != 0) fail(errno, "memory limit");
    // Never above a hard limit set from outside: only a privileged process could raise it.
    if (limit.rlim_max == RLIM_INFINITY || memoryLimit < limit.rlim_max)
      limit.rlim_max = memoryLimit;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(kMemoryResource, &limit) != 0) fail(errno, "memory limit");
  }

  // Best effort: a lower priority is a courtesy to the window, not a condition of the work.
  errno = 0;
  const int niceness = getpriority(PRIO_PROCESS, 0);
  if (errno == 0) setpriority(PRIO_PROCESS, 0, niceness + kStepsBelowNimbra);

  execv(argv[3], argv + 3);
  fail(errno, argv[3]);
}
