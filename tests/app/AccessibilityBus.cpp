/*
 * Connects a test to a running program's accessibility tree over the session bus. AccessibilityBus
 * exports launcher interfaces under org.a11y.Bus, and those interfaces name the session bus
 * itself. The helpers then read the published tree back with blocking AT-SPI calls.
 * NimbraOnDisplay needs startDisplay before start, because start hands the program the display
 * name that Xvfb reported. shownAccessibleTree walks down from the root and keeps only children
 * that are showing. waitForAccessibleTree polls every other unique connection until some node
 * satisfies `ready`.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  // Blocks for up to 3000 ms; a timeout or failure comes back as an error message, which each
  // caller detects by checking the reply type.
  return QDBusConnection::sessionBus().call(message, QDBus::Block, 3000);
}

QString property(const QString& service, const QString& path, const char* name) {
  const QDBusMessage reply =
      call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
           {accessibleInterface, QString::fromLatin1(name)});
  // Any error or timeout yields an empty string, so an unreadable property reads the same as an
  // empty one.
  if (reply.type() != QDBusMessage::ReplyMessage) return {};
  return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// Whether an accessible object is on show: AT-SPI's "showing" state.
bool isShowing(const QString& service, const QString& path) {
  // The state set arrives as a list of 32-bit words, and only the first word is tested for this
  // bit.
  constexpr uint showing = 1u << 25;
  const QDBusMessage state = call(service, path, accessibleInterface, QStringLiteral("GetState"));
  if (state.type() != QDBusMessage::ReplyMessage) return false;
  QList<uint> bits;
  state.arguments().value(0).value<QDBusArgument>() >> bits;
  // An empty state list counts as not showing.
  return !bits.isEmpty() && (bits.first() & showing);
}

QStringList childPaths(const QString& service, const QString& path) {
  const QDBusMessage children =
      call(service, path, accessibleInterface, QStringLiteral("GetChildren"));
  if (children.type() != QDBusMessage::ReplyMessage) return {};
  const QDBusArgument list = children.arguments().value(0).value<QDBusArgument>();
  QStringList paths;
  list.beginArray();
  while (!list.atEnd()) {
    QString owner;
    QDBusObjectPath child;
    list.beginStructure();
    // Each child is a (bus name, object path) structure; the bus name is read only to step past it
    // and is not used.
    list >> owner >> child;
    list.endStructure();
    paths.append(child.path());
  }
  list.endArray();
  return paths;
}

AccessibleNode read(const QString& service, const QString& path, int depth) {
  AccessibleNode node;
  node.name = property(service, path, "Name");
  node.description = property(service, path, "Description");
  const QDBusMessage role = call(service, path, accessibleInterface, QStringLiteral("GetRoleName"));
  if (role.type() == QDBusMessage::ReplyMessage) node.role = role.arguments().value(0).toString();
  // Past 60 levels the node keeps its name, role and description but gets no children, so a
  // looping or very deep tree still ends.
  if (depth > 60) return node;
  for (const QString& child : childPaths(service, path)) {
    // A hidden child is dropped together with everything under it.
    if (isShowing(service, child)) node.children.append(read(service, child, depth + 1));
  }
  return node;
}

}  // namespace

QString AccessibilityBusAdaptor::GetAddress() {
  // Hands back the session bus's own address, so Qt publishes its accessibility tree on the
  // session bus.
  return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

AccessibilityBus::AccessibilityBus() {
  // Both adaptors are children of m_object, and ExportAdaptors exports their interfaces at the
  // registered path.
  new AccessibilityBusAdaptor(&m_object);
  new AccessibilityStatusAdaptor(&m_object);
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Short-circuits: the object is exported only on a live connection, and the name is claimed only
  // once the export succeeded.
  m_registered = bus.isConnected() &&
                 bus.registerObject(QStringLiteral("/org/a11y/bus"), &m_object,
                                    QDBusConnection::ExportAdaptors) &&
                 bus.registerService(QStringLiteral("org.a11y.Bus"));
}

AccessibilityBus::~AccessibilityBus() {
  QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.a11y.Bus"));
  QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/a11y/bus"));
}

NimbraOnDisplay::~NimbraOnDisplay() {
  if (m_nimbra.state() != QProcess::NotRunning) {
    m_nimbra.terminate();
    // Waits up to 10 s after terminate, then kills and waits for the exit.
    if (!m_nimbra.waitForFinished(10000)) m_nimbra.kill();
    m_nimbra.waitForFinished();
  }
  // The display is stopped only after the program has ended or was never running.
  m_display.terminate();
  m_display.waitForFinished(10000);
}

bool NimbraOnDisplay::startDisplay() {
  // Xvfb writes the number of the display it took once it is ready.
  m_display.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24")});
  if (!m_display.waitForStarted(10000)) return false;
  // Waits up to 20 s for a whole line; a line "99" gives the display name ":99".
  if (!QTest::qWaitFor([&] { return m_display.canReadLine(); }, 20000)) return false;
  m_displayName = QLatin1Char(':') + QString::fromLatin1(m_display.readLine()).trimmed();
  return true;
}

bool NimbraOnDisplay::start(const QString& program, const QString& home,
                            QProcessEnvironment environment, const QStringList& arguments) {
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Empty when startDisplay was not called or failed.
  environment.insert(QStringLiteral("DISPLAY"), m_displayName);
  m_nimbra.setProcessEnvironment(environment);
  // The program's errors show in the test's output.
  m_nimbra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_nimbra.start(program, arguments);
  return m_nimbra.waitForStarted(10000);
}

AccessibleNode shownAccessibleTree(const QString& service) { return read(service, rootPath, 0); }

void visit(const AccessibleNode& node, const std::function<void(const AccessibleNode&)>& each) {
  each(node);
  for (const AccessibleNode& child : node.children) visit(child, each);
}

QStringList namesOf(const AccessibleNode& tree) {
  QStringList names;
  // Starts from the root's children, so the root's own name is left out.
  for (const AccessibleNode& child : tree.children)
    visit(child, [&](const AccessibleNode& node) { names.append(node.name); });
  return names;
}

AccessibleNode waitForAccessibleTree(const std::function<bool(const AccessibleNode&)>& ready,
                                     int milliseconds, const std::function<bool()>& giveUp) {
  AccessibleNode tree;
  const QString self = QDBusConnection::sessionBus().baseService();
  QTest::qWaitFor(
      [&] {
        // Giving up ends the wait early and returns whatever tree was last kept.
        if (giveUp && giveUp()) return true;
        const QStringList services =
            QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
        for (const QString& service : services) {
          // Reads only unique names, which start with ':', and skips this process's own
          // connection.
          if (!service.startsWith(QLatin1Char(':')) || service == self) continue;
          AccessibleNode candidate = shownAccessibleTree(service);
          bool found = false;
          visit(candidate, [&](const AccessibleNode& node) { found = found || ready(node); });
          // A service with no children on show never replaces the kept tree; any other replaces it
          // even when nothing in it is ready.
          if (candidate.children.isEmpty()) continue;
          tree = std::move(candidate);
          if (found) return true;
        }
        return false;
      },
      milliseconds);
  // On timeout this is the last non-empty tree read, or an empty node if there was none.
  return tree;
}
