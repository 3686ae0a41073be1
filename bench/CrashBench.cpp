// Crash consistency: a short run of the crash harness (tests/crash) through nimbra-convert.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "CrashHarness.h"

int main() {
  crash::Options options;
  options.kills = 30;
  // nimbra-convert is looked for beside this benchmark's own executable, through /proc/self/exe.
  options.nimbraConvert =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nimbra-convert";
  try {
    const crash::Figures figures = crash::run(options);
    // Each fault is printed on its own line before the summary counts.
    for (const std::string& fault : figures.faults) std::cout << fault << '\n';
    std::printf("crash consistency: %d kills, %d files lost, %d files left behind\n", figures.kills,
                figures.filesLost, figures.filesLeftBehind);
  } catch (const std::exception& error) {
    std::cerr << "crash_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
