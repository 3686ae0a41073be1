// The ways photos reach a running Nimbra from outside its window: the files it was started
// with, a second start that hands its files over, and the session bus, where Nimbra answers
// under its application ID with `optimizeFiles` (a list of file URIs, used by the file
// manager's service menu) and the freedesktop `org.freedesktop.Application` interface
// (Activate, Open), through which desktops open files with an application.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class AppDelegate final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(AppDelegate)

 public:
  struct Actions {
    std::function<void()> raise;                         // bring the main window to the front
    std::function<void(const QList<QUrl>&)> add;         // hand photos to the session
  };

  // The bus path of the application object: the application ID with dots as slashes.
  static QString objectPath(const QString& applicationId);

  // File URLs from a program's arguments: file URIs as they are, other words as paths relative
  // to `workingFolder`. Other URIs (web links) are dropped.
  static QList<QUrl> filesFromArguments(const QStringList& arguments,
                                        const QString& workingFolder);
  // File URLs from a list of URIs received over the bus: anything that is not an absolute
  // file URI is dropped.
  static QList<QUrl> filesFromUris(const QStringList& uris);

  AppDelegate(QString applicationId, Actions actions, QObject* parent = nullptr);
  void setActions(Actions actions) { m_actions = std::move(actions); }

  // Claims the application ID on `bus` and answers there. False when another process holds
  // the name already (that one is Nimbra: hand the files over with handOver) or there is no
  // bus.
  bool claim(QDBusConnection bus = QDBusConnection::sessionBus());

  // Hands `files` to the Nimbra that holds the name on `bus` (or only raises it when there are
  // none). True when it took them.
  static bool handOver(const QString& applicationId, const QList<QUrl>& files,
                       QDBusConnection bus = QDBusConnection::sessionBus());

  // What the bus methods do, on the main thread: the files join the session after the call
  // has returned, so that no caller ever waits for a folder to be walked.
  void optimizeFiles(const QStringList& uris);
  void activate();
  void open(const QStringList& uris);

 private:
  void deliver(const QList<QUrl>& files);

  QString m_applicationId;
  Actions m_actions;
};

// org.freedesktop.Application on the application object.
class FreedesktopApplicationAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit FreedesktopApplicationAdaptor(AppDelegate* delegate)
      : QDBusAbstractAdaptor(delegate), m_delegate(delegate) {}

 public Q_SLOTS:
  void Activate(const QVariantMap& platformData);
  void Open(const QStringList& uris, const QVariantMap& platformData);
  void ActivateAction(const QString& action, const QVariantList& parameter,
                      const QVariantMap& platformData);

 private:
  AppDelegate* m_delegate;
};

// Nimbra's own interface, named after the application ID, with `optimizeFiles`.
class OptimizeFilesAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", NIMBRA_APP_ID)

 public:
  explicit OptimizeFilesAdaptor(AppDelegate* delegate)
      : QDBusAbstractAdaptor(delegate), m_delegate(delegate) {}

 public Q_SLOTS:
  void optimizeFiles(const QStringList& uris);

 private:
  AppDelegate* m_delegate;
};
