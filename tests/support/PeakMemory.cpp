/*
 * Reports peak memory in bytes: this process's peak comes from /proc, and that of its waited-for
 * children from getrusage.
 */
#include "PeakMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace peak {

std::int64_t resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // VmHWM is given in kB; stoll skips the spaces and stops at " kB". Returns 0 where the line is
    // absent.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

std::int64_t childResident() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  // ru_maxrss is in kilobytes on Linux.
  return std::int64_t(usage.ru_maxrss) * 1024;
}

}  // namespace peak
