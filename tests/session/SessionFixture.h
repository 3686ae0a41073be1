// What the session model's tests share: recording doubles of the desktop services, fake
// encoders written on the spot, and a model built over a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "AppModel.h"
#include "Fixtures.h"
#include "Paths.h"
#include "PlatformServices.h"
#include "TempDir.h"

// Keeps every progress value in call order, including nullopt, and counts attention requests.
struct RecordingLauncher final : Platform::Launcher {
  void setProgress(std::optional<double> value) override { progress.push_back(value); }
  void requestAttention() override { ++attentionRequests; }
  std::vector<std::optional<double>> progress;
  int attentionRequests = 0;
};

struct RecordingNotifications final : Platform::Notifications {
  // Each notification is kept as a (title, body) pair in posting order.
  void notify(const QString& title, const QString& body) override { posted.append({title, body}); }
  QList<QPair<QString, QString>> posted;
};

struct RecordingWorkspace final : Platform::Workspace {
  // Each showItems call is kept as one list, so tests can check both how many calls were made and
  // what each one carried.
  void showItems(const QList<QUrl>& files) override { shown.append(files); }
  void open(const QUrl& url) override { opened.append(url); }
  QList<QList<QUrl>> shown;
  QList<QUrl> opened;
};

struct FixedApplicationState final : Platform::ApplicationState {
  bool isActive() const override { return active; }
  // Defaults to false, so a model counts as being in the background unless a test sets it.
  bool active = false;
};

// Answers every panel with `answer`, or cancels it when `answer` is empty.
struct ScriptedDialogs final : Platform::Dialogs {
  void choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) override {
    panels.append(panel);
    // A non-empty answer always wins; when the answer is empty and the panel has no cancelled
    // callback, neither callback runs.
    if (!answer.isEmpty()) {
      chosen(answer);
    } else if (panel.cancelled) {
      panel.cancelled();
    }
  }
  QList<Panel> panels;
  QList<QUrl> answer;
};

inline QString q(const std::filesystem::path& path) { return fromFsPath(path); }

// A shell script standing in for an encoder: `$1` is the input, `$2` the output.
inline std::filesystem::path writeEncoder(const std::filesystem::path& file,
                                          const std::string& body) {
  writeFile(file, "#!/bin/sh\n" + body + "\n");
  // Sets the mode to rwx for the owner only, so the shell script can be executed as an encoder.
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  return file;
}

// Whether a process with this id still runs (a zombie counts as gone).
inline bool processRuns(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = status.readAll();
  // The state letter follows the ")" that closes the command name, after one space. Searching from
  // the end keeps a name that contains ")" from misleading the parse.
  const int close = line.lastIndexOf(')');
  // An unreadable stat file, meaning the process has already gone, also counts as not running.
  return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

// The processes whose parent is `parent`, zombies included.
inline std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    // Non-numeric entries such as "self" parse to 0 and are skipped.
    const pid_t pid = atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    const std::string stat = readFile(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    int parentOfEntry = 0;
    char state = 0;
    // After the ")" the fields are the state letter and then the parent pid; only lines where both
    // parse are considered.
    if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &parentOfEntry) == 2 &&
        parentOfEntry == parent)
      children.push_back(pid);
  }
  return children;
}

// Every hidden entry below `folder`, as paths relative to it.
inline QStringList hiddenEntries(const std::filesystem::path& folder) {
  QStringList hidden;
  QDirIterator it(q(folder), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    // Only an entry whose own name starts with a dot is collected, as the path built from
    // `folder`. The hidden folder itself is listed, but a plain-named file inside it is not.
    if (it.fileName().startsWith('.')) hidden.append(it.filePath());
  }
  return hidden;
}

class SessionTest : public testing::Test {
 protected:
  // Copies the shared doubles into the service set that every environment() hands to a model, so
  // tests keep handles to the same objects the model calls.
  SessionTest() {
    m_services.launcher = m_launcher;
    m_services.notifications = m_notifications;
    m_services.workspace = m_workspace;
    m_services.applicationState = m_appState;
    m_services.dialogs = m_dialogs;
  }

  QString settingsPath() const { return q(m_dir / "settings" / "nimbra.json"); }

  // Each model gets a settings file and journal inside the temporary folder, two processors, a 150
  // ms end delay and a 100 ms watch interval. With no path given, no encoder is configured; the
  // second encoder slot is always empty.
  AppModel::Environment environment(std::optional<std::filesystem::path> cjxl = std::nullopt) {
    AppModel::Environment env;
    env.settings = std::make_shared<Platform::SettingsStore>(settingsPath());
    env.services = m_services;
    env.encoders = JXLConverter::EncoderLocations{cjxl, std::nullopt};
    env.processorCount = 2;
    env.endDelay = std::chrono::milliseconds(150);
    env.watchInterval = std::chrono::milliseconds(100);
    env.journalFolder = q(m_dir / "journal");
    return env;
  }

  std::unique_ptr<AppModel> makeModel(AppModel::Environment env) {
    return std::make_unique<AppModel>(std::move(env));
  }

  static bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
    // Keeps processing Qt events while polling, so the model's queued work and timers advance;
    // returns false once the timeout (30 s by default) passes.
    return QTest::qWaitFor(condition, milliseconds);
  }

  static bool waitForReport(AppModel& model, int milliseconds = 30000) {
    // Only true once the session end has produced a report; clearing the report makes it wait for
    // the next one.
    return waitFor([&] { return model.sessionEnd().report().has_value(); }, milliseconds);
  }

  static int countOf(const AppModel& model, ItemKind kind) {
    return int(std::count_if(model.items().begin(), model.items().end(),
                             [kind](const ImageItem& item) { return item.status.kind() == kind; }));
  }

  static const std::filesystem::path& realCjxl() {
    // A function-local static, so the returned reference stays valid for the whole run.
    static const std::filesystem::path cjxl = "/usr/bin/cjxl";
    return cjxl;
  }

  TempDir m_dir;
  std::shared_ptr<RecordingLauncher> m_launcher = std::make_shared<RecordingLauncher>();
  std::shared_ptr<RecordingNotifications> m_notifications =
      std::make_shared<RecordingNotifications>();
  std::shared_ptr<RecordingWorkspace> m_workspace = std::make_shared<RecordingWorkspace>();
  std::shared_ptr<FixedApplicationState> m_appState = std::make_shared<FixedApplicationState>();
  std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
  Platform::Services m_services;
};

// A real JPEG with noise, so that encoders produce realistic sizes.
inline void writeJpegPhoto(const std::filesystem::path& file, int width, int height,
                           int quality = 90) {
  // Creates missing parent folders, so callers can write straight into new subfolders such as "A".
  std::filesystem::create_directories(file.parent_path());
  fixtures::PhotoTraits traits;
  traits.width = width;
  traits.height = height;
  traits.quality = quality;
  fixtures::writeJpeg(file, traits);
}

// Sets an environment variable for the life of the object, then restores it (or unsets it).
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QString& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedEnvironment() {
    // Knowing whether the variable existed lets a variable that was set to an empty value be
    // restored, rather than unset.
    if (m_had) {
      qputenv(m_name, m_old);
    } else {
      qunsetenv(m_name);
    }
  }
  // Not copyable, so the restore in the destructor runs once.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as string literals do.
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};
