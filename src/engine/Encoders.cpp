#include "Encoders.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "Texts.h"

extern char** environ;

namespace JXLConverter {

namespace {

// Exists, is a regular file once symlinks are followed, and this user may execute it.
bool isExecutableFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> firstExecutable(
    const std::vector<std::filesystem::path>& candidates) {
  for (const auto& candidate : candidates) {
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// Shared between one run() and its cancellation callback, which may fire on any thread.
struct ProcessBox {
  std::mutex lock;
  pid_t pid = 0;        // the child once spawned
  bool exited = false;  // the child has ended and is about to be reaped: its id is no longer ours
  bool cancelled = false;
};

void cancel(ProcessBox& box) {
  std::lock_guard guard(box.lock);
  box.cancelled = true;
  // The child leads its own process group, so a wrapper script's children end with it.
  if (box.pid > 0 && !box.exited) ::kill(-box.pid, SIGTERM);
}

class FileDescriptor final {
 public:
  FileDescriptor() = default;
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return m_fd; }
  void reset(int fd) {
    close();
    m_fd = fd;
  }
  void close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd = -1;
};

// Where the launcher reports a failed exec of the encoder (see ChildLauncher.cpp).
constexpr int kLaunchStatusDescriptor = STDERR_FILENO + 1;

// Everything the child needs, prepared before the spawn so that the spawn itself is one call.
class SpawnSetup final {
 public:
  SpawnSetup(int stderrWriteEnd, int statusWriteEnd) {
    posix_spawn_file_actions_init(&m_actions);
    posix_spawn_file_actions_adddup2(&m_actions, stderrWriteEnd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&m_actions, statusWriteEnd, kLaunchStatusDescriptor);
    // Children spawned at the same time by other threads must never inherit each other's pipe
    // ends, or a reader would wait for an end-of-file that only the other child's exit brings.
    posix_spawn_file_actions_addclosefrom_np(&m_actions, kLaunchStatusDescriptor + 1);

    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    posix_spawnattr_setpgroup(&m_attributes, 0);
    posix_spawnattr_setflags(
        &m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &m_actions; }
  const posix_spawnattr_t* attributes() const { return &m_attributes; }

 private:
  posix_spawn_file_actions_t m_actions;
  posix_spawnattr_t m_attributes;
};

// Both ends closed on exec: the spawn hands the child exactly the ends it names.
struct Pipe {
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      error = errno;
      return;
    }
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
  }
  FileDescriptor readEnd;
  FileDescriptor writeEnd;
  int error = 0;
};

std::string readToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Waits for the child without reaping it, marks it as ended under the lock, then reaps it: a
// cancellation can never signal an id that the system has already handed to another process.
// None when the exit status cannot be had (something else reaped the child).
std::optional<int> waitForExit(ProcessBox& box) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(box.pid), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  {
    std::lock_guard guard(box.lock);
    box.exited = true;
  }
  int status = 0;
  pid_t reaped = -1;
  while ((reaped = ::waitpid(box.pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (reaped != box.pid) return std::nullopt;
  return status;
}

// The errno of a failed exec, as the launcher reports it; none when the encoder started (the
// descriptor closed on exec) or the launcher ended before trying.
std::optional<int> launchError(int statusReadEnd) {
  const std::string status = readToEnd(statusReadEnd);
  int error = 0;
  if (status.size() != sizeof error) return std::nullopt;
  std::memcpy(&error, status.data(), sizeof error);
  return error;
}

// The last non-empty line of the encoder's error output, as the user will read it.
std::string lastErrorLine(const std::string& errorOutput) {
  const QString text = QString::fromUtf8(errorOutput.data(), qsizetype(errorOutput.size()));
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.isEmpty() ? std::string() : lines.last().toStdString();
}

// An encoder that cannot be started is as good as missing; the system's words stay as the
// details.
SystemError encoderStartError(int error, const std::filesystem::path& program) {
  SystemError start = SystemError::fromErrno(error, program.string());
  if (error == ENOENT || error == EACCES || error == ENOEXEC || error == ENOTDIR || error == ELOOP)
    start.cause = FailureCause::encoderMissing;
  return start;
}

}  // namespace

std::optional<std::filesystem::path> ownEncoderFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return (executable.parent_path().parent_path() / "libexec" / "nimbra").lexically_normal();
}

const std::vector<std::filesystem::path>& fixedCjxlPaths() {
  static const std::vector<std::filesystem::path> paths{
      "/opt/homebrew/bin/cjxl", "/usr/local/bin/cjxl", "/opt/local/bin/cjxl",
      // Where Debian installs it; last, so that any copy placed in the usual places wins.
      "/usr/bin/cjxl"};
  return paths;
}

EncoderLocations locateEncoders(const std::optional<std::filesystem::path>& ownFolder,
                                const std::vector<std::filesystem::path>& fixedPaths) {
  std::vector<std::filesystem::path> cjxlCandidates;
  std::vector<std::filesystem::path> cjpegliCandidates;
  if (ownFolder) {
    cjxlCandidates.push_back(*ownFolder / "cjxl");
    cjpegliCandidates.push_back(*ownFolder / "cjpegli");
  }
  cjxlCandidates.insert(cjxlCandidates.end(), fixedPaths.begin(), fixedPaths.end());
  return EncoderLocations{firstExecutable(cjxlCandidates), firstExecutable(cjpegliCandidates)};
}

const EncoderLocations& installedEncoders() {
  // Searched once per process: an encoder installed while Nimbra runs is found after a restart.
  static const EncoderLocations locations = locateEncoders(ownEncoderFolder(), fixedCjxlPaths());
  return locations;
}

const std::optional<std::filesystem::path>& encoderURL() { return installedEncoders().cjxl; }
const std::optional<std::filesystem::path>& jpegliURL() { return installedEncoders().cjpegli; }

const std::filesystem::path& childLauncher() {
  static const std::filesystem::path launcher =
      ownEncoderFolder().value_or(std::filesystem::path("/nonexistent")) / "nimbra-launch";
  return launcher;
}

Expected<void> run(const std::filesystem::path& executable,
                   const std::vector<std::string>& arguments, std::stop_token stop,
                   std::uint64_t memoryLimit) {
  ProcessBox box;
  // Runs at once when the stop was requested before this point.
  std::stop_callback onStop(stop, [&box] { cancel(box); });

  Pipe errors;
  if (errors.error) return SystemError::fromErrno(errors.error);
  // Tells a failed exec of the encoder from the encoder's own failure.
  Pipe status;
  if (status.error) return SystemError::fromErrno(status.error);

  std::vector<std::string> argvStrings{childLauncher().string(), std::to_string(::getpid()),
                                       std::to_string(memoryLimit), executable.string()};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argvStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const SpawnSetup setup(errors.writeEnd.get(), status.writeEnd.get());
  {
    // The lock is held across the spawn so that a cancellation either comes before it (and no
    // process is started) or finds the child's id recorded (and signals it).
    std::lock_guard guard(box.lock);
    if (box.cancelled) return Cancelled{};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, childLauncher().c_str(), setup.actions(),
                                    setup.attributes(), argv.data(), environ);
    if (error != 0) return encoderStartError(error, childLauncher());
    box.pid = pid;
  }
  errors.writeEnd.close();
  status.writeEnd.close();

  const auto startError = launchError(status.readEnd.get());
  // Drained before waiting: a child blocked on a full pipe would otherwise never exit.
  const std::string errorOutput = readToEnd(errors.readEnd.get());
  const auto exitStatus = waitForExit(box);
  const int waitError = errno;
  {
    std::lock_guard guard(box.lock);
    if (box.cancelled) return Cancelled{};
  }
  if (startError) return encoderStartError(*startError, executable);
  if (!exitStatus) return SystemError::fromErrno(waitError, executable.string());
  if (WIFEXITED(*exitStatus) && WEXITSTATUS(*exitStatus) == 0) return {};
  const std::string lastLine = lastErrorLine(errorOutput);
  if (WIFSIGNALED(*exitStatus)) {
    const int signal = WTERMSIG(*exitStatus);
    const std::string detail = lastLine.empty() ? std::string(::strsignal(signal)) : lastLine;
    // An allocation refused under the limit ends libjxl by a trap (SIGILL) or an uncaught
    // std::bad_alloc (SIGABRT); the kernel's own memory killer sends SIGKILL. A segmentation
    // fault and the like are crashes of the encoder's own.
    const bool refusedMemory = signal == SIGILL || signal == SIGABRT || signal == SIGKILL;
    if (memoryLimit > 0 && refusedMemory) return ConversionError::memoryExceeded(detail);
    return ConversionError::encoderCrashed(detail);
  }
  // A full disk, a folder it may not write in: the encoder tells it in the system's words,
  // often run together with its own, so the whole output is searched and the last line kept.
  if (const auto reported = reportedSystemError(errorOutput)) {
    const std::error_code code(*reported, std::generic_category());
    return SystemError{code, lastLine, causeOfCode(code)};
  }
  return ConversionError::encoderFailed(lastLine);
}

}  // namespace JXLConverter
