/*
 * Turns command-line words and bus URIs into local file URLs, claims the application ID on the
 * session bus, and carries the two adaptors that forward bus calls to the delegate. A first start
 * calls claim. When claim fails, the second start calls handOver, which sends the name's holder
 * either Activate or optimizeFiles and blocks for up to three seconds for a reply. On the
 * receiving side, the calls end in activate or deliver. These post the raise and add actions to
 * the event loop instead of running them inside the bus call.
 */
#include "AppDelegate.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QTimer>

namespace {

// A second start waits this long at most for the running Nimbra to take its files.
constexpr int handOverTimeoutMs = 3000;

bool isFileUri(const QString& word) {
  return word.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

}  // namespace

QString AppDelegate::objectPath(const QString& applicationId) {
  // For example, "org.example.App" becomes "/org/example/App".
  return QLatin1Char('/') + QString(applicationId).replace(QLatin1Char('.'), QLatin1Char('/'));
}

QList<QUrl> AppDelegate::filesFromArguments(const QStringList& arguments,
                                            const QString& workingFolder) {
  QList<QUrl> files;
  const QDir base(workingFolder);
  for (const QString& word : arguments) {
    if (word.isEmpty()) continue;
    if (isFileUri(word)) {
      files.append(filesFromUris({word}));
    } else if (!word.contains(QLatin1String("://"))) {
      files.append(QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(word))));
    }
  }
  return files;
}

QList<QUrl> AppDelegate::filesFromUris(const QStringList& uris) {
  QList<QUrl> files;
  files.reserve(uris.size());
  for (const QString& uri : uris) {
    const QUrl url(uri, QUrl::StrictMode);
    // Only local, absolute file URIs name a photo here; a host other than this one, a
    // relative path or a malformed URI does not.
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty()) continue;
    if (!QDir::isAbsolutePath(url.toLocalFile())) continue;
    files.append(url);
  }
  return files;
}

AppDelegate::AppDelegate(QString applicationId, Actions actions, QObject* parent)
    : QObject(parent), m_applicationId(std::move(applicationId)), m_actions(std::move(actions)) {
  // Both adaptors are children of the delegate and are deleted with it. registerObject with
  // ExportAdaptors is what makes their two interfaces visible on the object path.
  new FreedesktopApplicationAdaptor(this);
  new OptimizeFilesAdaptor(this);
}

bool AppDelegate::claim(QDBusConnection bus) {
  if (!bus.isConnected()) return false;
  // This fails when another process already owns the name, and that failure is how a second start
  // learns it is not the first.
  if (!bus.registerService(m_applicationId)) return false;
  return bus.registerObject(objectPath(m_applicationId), this, QDBusConnection::ExportAdaptors);
}

bool AppDelegate::handOver(const QString& applicationId, const QList<QUrl>& files,
                           QDBusConnection bus) {
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(applicationId)) return false;
  const QString path = objectPath(applicationId);
  QDBusMessage message;
  if (files.isEmpty()) {
    message = QDBusMessage::createMethodCall(applicationId, path,
                                             QStringLiteral("org.freedesktop.Application"),
                                             QStringLiteral("Activate"));
    // Activate takes a platform-data dictionary; an empty one is sent.
    message << QVariantMap();
  } else {
    QStringList uris;
    // URLs travel in their encoded form, so spaces and non-ASCII characters are percent-encoded,
    // and filesFromUris in the receiving process parses them back.
    for (const QUrl& file : files) uris.append(QString::fromUtf8(file.toEncoded()));
    message = QDBusMessage::createMethodCall(applicationId, path, applicationId,
                                             QStringLiteral("optimizeFiles"));
    message << uris;
  }
  const QDBusMessage reply = bus.call(message, QDBus::Block, handOverTimeoutMs);
  // An error reply and a timeout both give a type other than ReplyMessage, so either counts as the
  // files not taken.
  return reply.type() == QDBusMessage::ReplyMessage;
}

void AppDelegate::optimizeFiles(const QStringList& uris) {
  const QList<QUrl> files = filesFromUris(uris);
  // An empty request leaves the window where it is.
  if (files.isEmpty()) return;
  deliver(files);
}

void AppDelegate::activate() {
  // The zero-delay timer lets the bus call return before the window is raised.
  QTimer::singleShot(0, this, [this] {
    if (m_actions.raise) m_actions.raise();
  });
}

void AppDelegate::open(const QStringList& uris) {
  const QList<QUrl> files = filesFromUris(uris);
  // An Open with no usable files behaves like Activate: the window is only raised.
  if (files.isEmpty()) {
    activate();
    return;
  }
  deliver(files);
}

void AppDelegate::deliver(const QList<QUrl>& files) {
  // The list is captured by value, so it outlives this call until the timer fires.
  QTimer::singleShot(0, this, [this, files] {
    if (m_actions.raise) m_actions.raise();
    if (m_actions.add) m_actions.add(files);
  });
}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) { m_delegate->activate(); }

void FreedesktopApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
  m_delegate->open(uris);
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString&, const QVariantList&,
                                                   const QVariantMap&) {
  m_delegate->activate();
}

void OptimizeFilesAdaptor::optimizeFiles(const QStringList& uris) {
  m_delegate->optimizeFiles(uris);
}
