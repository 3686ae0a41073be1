/*
 * Drives nimbra-convert through repeated sessions in a private temporary tree and tallies what
 * each kill loses or leaves behind. The Harness constructor points the XDG data, state and config
 * folders and TMPDIR into that tree, writes the photos once into m_originals, and runs a first
 * unkilled session so the reprocess folder holds earlier results. Harness::run cycles through the
 * run kinds: it lets the first session of each kind finish to time it and kills later ones at a
 * random moment within that time. After every session it looks for surviving encoders, starts a
 * session on an empty folder to settle the journal, and checks the folders, the Trash and tmp. The
 * check methods only add to m_figures, which run returns once enough sessions have been killed.
 */
#include "CrashHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vips/vips8>

#include "Fixtures.h"
#include "TempDir.h"

extern char** environ;

namespace crash {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct RunKind {
  const char* name;
  std::vector<std::string> arguments;  // before the folder
  bool replaces;                       // originals, or else earlier results in "Resized"
  const char* resultExtension;
  // Lossless results must rebuild their JPEG byte for byte when decoded with djxl.
  bool keepsJpegsExactly;
};

// Each kind takes its own road through the engine: downscaled through an intermediate image,
// a JPEG kept exactly, a JPEG replaced by a JPEG of the same name, and an earlier result set
// aside while its photo is converted again.
const std::vector<RunKind>& runKinds() {
  static const std::vector<RunKind> kinds{
      {"replace visual, downscaled",
       {"--mode", "visual", "--max-size", "1920", "--replace-originals"},
       true,
       "jxl",
       false},
      {"replace lossless", {"--mode", "lossless", "--replace-originals"}, true, "jxl", true},
      {"replace compatible", {"--mode", "compatible", "--replace-originals"}, true, "jpg", false},
      {"reprocess", {"--mode", "visual", "--reprocess-mode", "compact"}, false, "jxl", false},
  };
  return kinds;
}

pid_t spawn(const std::vector<std::string>& arguments) {
  // posix_spawnp needs mutable char pointers, so the strings are copied and kept alive until the
  // call returns.
  std::vector<std::string> copy = arguments;
  std::vector<char*> argv;
  for (auto& argument : copy) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp searches PATH, which lets a bare name such as "djxl" be run; the child's output
  // goes to /dev/null.
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + arguments.front());
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  // Retried only when a signal interrupts the wait; any other failure ends the loop.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool runs(const std::vector<std::string>& arguments) {
  const int status = waitFor(spawn(arguments));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Processes other than this one whose command line mentions `text`, zombies left out.
std::vector<pid_t> processesMentioning(const std::string& text) {
  // Processes end while /proc is listed, which can cut a listing short: it is then made again.
  for (;;) {
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
      // Names in /proc that are not numbers give 0 from atoi and are skipped with this process
      // itself.
      const pid_t pid = std::atoi(entry->path().filename().c_str());
      if (pid <= 0 || pid == ::getpid()) continue;
      std::string command = readFile(entry->path() / "cmdline");
      for (char& c : command)
        if (c == '\0') c = ' ';
      const std::string stat = readFile(entry->path() / "stat");
      // The state letter follows ") " after the command name, which may itself hold ')', hence the
      // last one.
      const auto close = stat.rfind(')');
      const bool zombie =
          close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
      if (!zombie && command.find(text) != std::string::npos) found.push_back(pid);
    }
    if (!error) return found;
  }
}

// Every entry below `folder` (files and folders), relative to it.
std::set<std::string> entriesBelow(const fs::path& folder) {
  std::set<std::string> entries;
  if (!fs::exists(folder)) return entries;
  // Directories are included, so a stray empty folder also counts as an entry.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    entries.insert(fs::relative(entry.path(), folder).string());
  return entries;
}

class Harness {
 public:
  explicit Harness(const Options& options) : m_options(options), m_random(options.seed) {
    // The environment variables are set before any session is spawned, and spawn passes environ
    // on, so nimbra-convert's Trash, journal and temporary files all land inside m_root.
    for (const char* folder :
         {"replace", "reprocess", "pristine", "empty", "data", "state", "config", "tmp", "decoded"})
      fs::create_directories(m_root.path() / folder);
    ::setenv("XDG_DATA_HOME", (m_root.path() / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (m_root.path() / "state").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_root.path() / "config").c_str(), 1);
    ::setenv("TMPDIR", (m_root.path() / "tmp").c_str(), 1);

    // Camera-like photos, and a TIFF, which the engine always decodes first.
    for (int i = 1; i <= m_options.photos; ++i) {
      // With 6 photos, photo-1.jpg is 1960 by 1470 at the default size and photo-6.tif is 1760 by
      // 1320; each is 40 by 30 pixels smaller than the one before it.
      const std::string name =
          "photo-" + std::to_string(i) + (i == m_options.photos ? ".tif" : ".jpg");
      fixtures::PhotoTraits traits;
      traits.width = m_options.width - 40 * i;
      traits.height = m_options.height - 30 * i;
      traits.quality = 90 + i % 8;
      traits.camera = fixtures::CameraMetadata{};
      fixtures::writePhoto(pristine() / name, traits);
      m_originals[name] = readFile(pristine() / name);
    }
    // The earlier results that reprocessing sets aside.
    copyOriginals(reprocessFolder());
    // This session is never killed; if it fails, construction stops, since reprocessing runs would
    // have nothing to set aside.
    if (!runs({m_options.nimbraConvert.string(), "--session", "--mode", "visual",
               reprocessFolder().string()}))
      throw std::runtime_error("the first session of the reprocessing photos failed");
    // Records which photo-N.jxl results now exist in reprocess/Resized; checkReprocessing later
    // requires each of them to survive.
    noteEarlierResults();
  }

  Figures run() {
    std::map<std::string, double> expectedSeconds;
    for (int index = 0; m_figures.kills < m_options.kills; ++index) {
      // With four kinds, index 5 picks kind 1, "replace lossless".
      const RunKind& kind = runKinds()[std::size_t(index) % runKinds().size()];
      if (kind.replaces) copyOriginals(replaceFolder());
      const std::vector<std::string> arguments = commandFor(kind);

      // The first session of each kind runs to its end, to learn how long one lasts.
      std::optional<double> killAfter;
      // Only kinds with a recorded duration get a kill moment, drawn uniformly from [0, last full
      // duration) with the seeded generator.
      if (const auto known = expectedSeconds.find(kind.name); known != expectedSeconds.end())
        killAfter = std::uniform_real_distribution<double>(0.0, known->second)(m_random);
      const auto started = Clock::now();
      const pid_t nimbra = spawn(arguments);
      bool killed = false;
      // Polls every 2 ms: a session that exits before the kill moment counts as ended, not killed.
      for (;;) {
        int status = 0;
        if (::waitpid(nimbra, &status, WNOHANG) == nimbra) break;
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        if (killAfter && elapsed >= *killAfter) {
          ::kill(nimbra, SIGKILL);
          waitFor(nimbra);
          killed = true;
          break;
        }
        std::this_thread::sleep_for(2ms);
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
      // Each session that ran to its end updates the duration that later kill moments are drawn
      // from.
      if (!killed) expectedSeconds[kind.name] = seconds;
      ++m_figures.runs;
      if (killed) ++m_figures.kills;

      // Encoders started by nimbra-convert name files under m_root on their command lines, so a
      // match on that path finds them.
      checkNoEncoderRuns();
      // Started again: the next session settles the journal first.
      runs({m_options.nimbraConvert.string(), "--session", (m_root.path() / "empty").string()});
      // The counts before the checks give this session's own numbers for the log line.
      const int lostBefore = m_figures.filesLost;
      const int leftBefore = m_figures.filesLeftBehind;
      if (kind.replaces) {
        checkReplacement(kind);
      } else {
        checkReprocessing();
      }
      checkNimbraLeftNothing();
      char line[256];
      std::snprintf(line, sizeof line, "run %d (%s): %s after %.2f s; %d lost, %d left behind",
                    m_figures.runs, kind.name, killed ? "killed" : "ended", seconds,
                    m_figures.filesLost - lostBefore, m_figures.filesLeftBehind - leftBefore);
      m_options.log(line);
    }
    return m_figures;
  }

 private:
  fs::path pristine() const { return m_root.path() / "pristine"; }
  fs::path replaceFolder() const { return m_root.path() / "replace"; }
  fs::path reprocessFolder() const { return m_root.path() / "reprocess"; }
  fs::path trash() const { return m_root.path() / "data" / "Trash"; }

  std::vector<std::string> commandFor(const RunKind& kind) const {
    std::vector<std::string> arguments{m_options.nimbraConvert.string(), "--session"};
    arguments.insert(arguments.end(), kind.arguments.begin(), kind.arguments.end());
    arguments.push_back((kind.replaces ? replaceFolder() : reprocessFolder()).string());
    return arguments;
  }

  void copyOriginals(const fs::path& folder) {
    // Removing the folder first also drops results and leftovers of the previous run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : m_originals) writeFile(folder / name, bytes);
  }

  void lost(const std::string& what) {
    ++m_figures.filesLost;
    m_figures.faults.push_back("lost: " + what);
  }
  void leftBehind(const std::string& what) {
    ++m_figures.filesLeftBehind;
    m_figures.faults.push_back("left behind: " + what);
  }

  // Decodes a result completely with tools of its own: djxl for JPEG XL (rebuilding the JPEG
  // when `rebuilds` is given, which must then equal it), libvips for JPEG.
  bool decodes(const fs::path& result, const std::string* rebuilds = nullptr) {
    if (result.extension() == ".jpg") {
      try {
        // avg() makes libvips decode every pixel, and fail_on turns even a warning into a VError.
        vips::VImage::jpegload(result.c_str(),
                               vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_WARNING))
            .avg();
        return true;
      } catch (const vips::VError&) {
        return false;
      }
    }
    // The previous decode is removed first, so a stale file cannot pass the byte comparison.
    const fs::path decoded = m_root.path() / "decoded" / (rebuilds ? "rebuilt.jpg" : "pixels.ppm");
    fs::remove(decoded);
    if (!runs({"djxl", result.string(), decoded.string(), "--num_threads=1"})) return false;
    // Without `rebuilds`, a successful djxl run is enough.
    return !rebuilds || readFile(decoded) == *rebuilds;
  }

  void checkNoEncoderRuns() {
    const std::string marker = m_root.path().string();
    // Gives encoders up to 100 times 10 ms to end on their own before each survivor is counted and
    // killed.
    for (int i = 0; i < 100 && !processesMentioning(marker).empty(); ++i)
      std::this_thread::sleep_for(10ms);
    for (const pid_t pid : processesMentioning(marker)) {
      leftBehind("a process still running: " + readFile("/proc/" + std::to_string(pid) + "/comm"));
      ::kill(pid, SIGKILL);
    }
  }

  // The files of the Trash by the path their record gives, and records without a file.
  std::multimap<std::string, fs::path> trashedFiles() {
    std::multimap<std::string, fs::path> files;
    if (!fs::exists(trash() / "info")) return files;
    for (const auto& info : fs::directory_iterator(trash() / "info")) {
      const std::string text = readFile(info.path());
      const auto start = text.find("Path=");
      // A record with no Path= line is kept under an empty path, which no original's place
      // matches.
      const std::string path = start == std::string::npos
                                   ? ""
                                   : text.substr(start + 5, text.find('\n', start) - start - 5);
      // A record's name without its .trashinfo extension is the name of its file under
      // Trash/files.
      const fs::path file = trash() / "files" / info.path().stem();
      if (!fs::exists(file)) {
        leftBehind("a Trash record without its file: " + info.path().filename().string());
        continue;
      }
      files.emplace(path, file);
    }
    return files;
  }

  // Each original at its place untouched, or in the Trash with its proven result at its place.
  void checkReplacement(const RunKind& kind) {
    auto trashed = trashedFiles();
    std::set<std::string> expected;
    for (const auto& [name, bytes] : m_originals) {
      const fs::path place = replaceFolder() / name;
      // For the compatible kind, a JPEG's result has the original's own name: photo-2.jpg is both
      // place and result, while photo-6.tif gives photo-6.jpg.
      const fs::path result =
          replaceFolder() / (fs::path(name).stem().string() + "." + kind.resultExtension);
      std::optional<fs::path> inTrash;
      for (auto [it, end] = trashed.equal_range(place.string()); it != end; ++it) {
        // Only Trash copies with the original's exact bytes count; several records for the same
        // path are all looked at.
        if (readFile(it->second) == bytes) inTrash = it->second;
      }
      // An untouched original needs no result, so a result beside it is not expected and counts as
      // left behind.
      if (fs::exists(place) && readFile(place) == bytes) {
        expected.insert(name);
        if (inTrash) leftBehind("a copy of " + name + " in the Trash");
      } else if (!inTrash) {
        lost(name + " is neither at its place nor in the Trash");
      } else if (!fs::exists(result)) {
        lost(name + " is in the Trash and its result is missing");
      } else {
        // The TIFF is decoded only, since only a JPEG can be rebuilt from its JPEG XL.
        const bool rebuilds = kind.keepsJpegsExactly && fs::path(name).extension() == ".jpg";
        if (!decodes(result, rebuilds ? &bytes : nullptr))
          lost(name + " is in the Trash and its result does not decode or rebuild it");
        expected.insert(result.filename().string());
      }
      // Erasing every record of this place leaves in `trashed` only records that belong to no
      // original.
      if (inTrash) trashed.erase(place.string());
    }
    for (const auto& entry : entriesBelow(replaceFolder()))
      if (!expected.contains(entry)) leftBehind("replace/" + entry);
    for (const auto& [path, file] : trashed) leftBehind("Trash: " + file.filename().string());
    // The Trash is emptied so the next run's checks see only its own records.
    fs::remove_all(trash());
  }

  // Originals untouched, and every earlier result at its place and decodable.
  void checkReprocessing() {
    // "Resized" is listed because entriesBelow reports the folder itself as well as its files.
    std::set<std::string> expected{"Resized"};
    for (const auto& [name, bytes] : m_originals) {
      expected.insert(name);
      if (readFile(reprocessFolder() / name) != bytes) lost(name + " changed");
    }
    // Checked against the results noted before this run, so a result the killed session removed
    // counts as lost.
    for (const std::string& result : m_earlierResults) {
      const fs::path file = reprocessFolder() / "Resized" / result;
      if (!fs::exists(file) || !decodes(file)) lost("Resized/" + result);
    }
    // Only adds names, so any result that has appeared once stays required in every later run.
    noteEarlierResults();
    for (const std::string& result : m_earlierResults) expected.insert("Resized/" + result);
    for (const auto& entry : entriesBelow(reprocessFolder()))
      if (!expected.contains(entry)) leftBehind("reprocess/" + entry);
  }

  void noteEarlierResults() {
    for (const auto& [name, bytes] : m_originals) {
      const std::string result = fs::path(name).stem().string() + ".jxl";
      if (fs::exists(reprocessFolder() / "Resized" / result)) m_earlierResults.insert(result);
    }
  }

  // No journal record and no temporary work folder outlive a session that was started again.
  // nimbra-convert's own preferences of one run (a "nimbra-convert-XXXXXX" folder) are the
  // command-line tool's, not the application's, and are not counted.
  void checkNimbraLeftNothing() {
    for (const auto& entry : fs::directory_iterator(m_root.path() / "tmp")) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests whether the name begins with the prefix.
      if (name.rfind("nimbra-convert-", 0) != 0) leftBehind("tmp/" + name);
    }
    for (const auto& entry : entriesBelow(m_root.path() / "state" / "nimbra" / "journal"))
      leftBehind("journal/" + entry);
    // tmp is recreated empty so each run's leftovers are counted once.
    fs::remove_all(m_root.path() / "tmp");
    fs::create_directories(m_root.path() / "tmp");
  }

  Options m_options;
  // Seeded from options.seed, so the sequence of draws repeats for the same seed.
  std::mt19937 m_random;
  TempDir m_root;
  std::map<std::string, std::string> m_originals;  // by file name
  std::set<std::string> m_earlierResults;          // in reprocess/Resized
  Figures m_figures;
};

}  // namespace

// The Harness is built, run and discarded within this call, with its TempDir.
Figures run(const Options& options) { return Harness(options).run(); }

}  // namespace crash
