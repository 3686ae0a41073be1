// crash_harness KILLS [SEED]: the crash harness of tests/crash/run, with one line per session.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "CrashHarness.h"

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 0;
  if (kills < 1) {
    std::cerr << "usage: crash_harness KILLS [SEED]\n";
    return 2;
  }
  crash::Options options;
  options.kills = kills;
  options.seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1;
  options.nimbraConvert =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nimbra-convert";
  options.log = [](const std::string& line) { std::cout << line << std::endl; };

  const crash::Figures figures = crash::run(options);
  for (const std::string& fault : figures.faults) std::cout << fault << '\n';
  std::printf("%d sessions, %d kills, %d files lost, %d files left behind\n", figures.runs,
              figures.kills, figures.filesLost, figures.filesLeftBehind);
  return figures.filesLost == 0 && figures.filesLeftBehind == 0 ? 0 : 1;
}
