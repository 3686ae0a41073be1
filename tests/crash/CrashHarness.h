// Sessions of nimbra-convert that replace originals or reprocess real photos, each killed with
// SIGKILL at a random moment and started again, with the photos, the Trash, the work files and
// the processes checked after every run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace crash {

struct Options {
  int kills = 300;
  std::filesystem::path nimbraConvert;  // the program under test
  unsigned seed = 1;
  int photos = 6;  // per session
  int width = 2000;
  int height = 1500;
  std::function<void(const std::string&)> log = [](const std::string&) {};
};

struct Figures {
  int kills = 0;
  int runs = 0;                     // sessions, killed or not
  int filesLost = 0;                // an original or an earlier result neither in place nor proven
  int filesLeftBehind = 0;          // work files, stray results and Trash records, encoders alive
  std::vector<std::string> faults;  // what each lost or left file was
};

// Runs sessions in a temporary folder (its own Trash, state and temporary folders) until
// `options.kills` of them have been killed.
Figures run(const Options& options);

}  // namespace crash
