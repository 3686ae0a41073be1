// The desktop services the session model calls, each behind a small interface so that the
// model runs without a desktop and tests can observe every call. A missing service (nullptr)
// is simply not used.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// The freedesktop.org Trash.
class Trash {
 public:
  virtual ~Trash() = default;
  struct Moved {
    bool ok = false;
    QString location;  // where the file now lies in the Trash; empty when unknown
    QString error;     // the system's message when !ok
  };
  virtual Moved moveToTrash(const QString& path) = 0;
  // Puts a trashed file back at its old path and forgets its Trash record.
  virtual bool putBack(const QString& trashedPath, const QString& originalPath) = 0;
};

// The file manager: showing files selected, opening folders and web links.
class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual void showItems(const QList<QUrl>& files) = 0;
  virtual void open(const QUrl& folderOrLink) = 0;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void notify(const QString& title, const QString& body) = 0;
};

// The launcher (dock) entry: a progress bar on the icon and the attention request.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The progress (0…1) shown on the icon while working; none removes it.
  virtual void setProgress(std::optional<double> progress) = 0;
  virtual void requestAttention() = 0;
};

// Whether the application is the active one (in front).
class ApplicationState {
 public:
  virtual ~ApplicationState() = default;
  virtual bool isActive() const = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const QString& text) = 0;
};

// Open panels. Each calls `chosen` with the chosen locations on confirmation, and never when
// the panel is cancelled; then it calls the panel's `cancelled`, when given.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  struct Panel {
    bool chooseFiles = false;
    bool chooseFolders = true;
    bool multiple = false;
    bool canCreateFolders = false;
    QString prompt;   // the confirm button
    QString message;  // the panel's explanation
    // For whoever shows something while a panel that answers later is open.
    std::function<void()> cancelled = {};
  };
  virtual void choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) = 0;

  // A panel for one folder: `chosen` gets the folder's path on confirmation.
  void chooseFolder(Panel panel, std::function<void(const QString& folder)> chosen) {
    panel.chooseFiles = false;
    panel.chooseFolders = true;
    panel.multiple = false;
    choose(panel, [chosen = std::move(chosen)](const QList<QUrl>& urls) {
      if (!urls.isEmpty() && urls.first().isLocalFile()) chosen(urls.first().toLocalFile());
    });
  }
};

struct Services {
  std::shared_ptr<Trash> trash;
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<Notifications> notifications;
  std::shared_ptr<Launcher> launcher;
  std::shared_ptr<ApplicationState> applicationState;
  std::shared_ptr<Clipboard> clipboard;
  std::shared_ptr<Dialogs> dialogs;
};

}  // namespace Platform
