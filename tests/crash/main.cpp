// crash_harness KILLS [SEED] [--photos N] [--size WIDTHxHEIGHT]: the crash harness of
// tests/crash/run, with one line per session. Fewer or smaller photos make each session shorter
// (and the moments of file work a larger share of it) on a busy machine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "CrashHarness.h"

namespace {

int usage() {
  std::cerr << "usage: crash_harness KILLS [SEED] [--photos N] [--size WIDTHxHEIGHT]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  crash::Options options;
  options.kills = argc > 1 ? std::atoi(argv[1]) : 0;
  if (options.kills < 1) return usage();
  int next = 2;
  if (argc > next && argv[next][0] != '-')
    options.seed = unsigned(std::strtoul(argv[next++], nullptr, 10));
  for (; next + 1 < argc; next += 2) {
    if (std::strcmp(argv[next], "--photos") == 0) {
      options.photos = std::atoi(argv[next + 1]);
    } else if (std::strcmp(argv[next], "--size") != 0 ||
               std::sscanf(argv[next + 1], "%dx%d", &options.width, &options.height) != 2) {
      return usage();
    }
  }
  // Each photo is 40 by 30 pixels smaller than the one before it.
  if (next != argc || options.photos < 1 || options.width <= 40 * options.photos ||
      options.height <= 30 * options.photos)
    return usage();
  options.nimbraConvert =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nimbra-convert";
  options.log = [](const std::string& line) { std::cout << line << std::endl; };

  const crash::Figures figures = crash::run(options);
  for (const std::string& fault : figures.faults) std::cout << fault << '\n';
  std::printf("%d sessions, %d kills, %d files lost, %d files left behind\n", figures.runs,
              figures.kills, figures.filesLost, figures.filesLeftBehind);
  return figures.filesLost == 0 && figures.filesLeftBehind == 0 ? 0 : 1;
}
