// Reading a running program's windows as a screen reader does: this test program answers on
// the session bus as the desktop's accessibility bus launcher (the bus it names is the session
// bus itself), so that Qt publishes the program's accessibility tree over AT-SPI, and reads
// that tree back.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// Registers the launcher's two interfaces while it lives; tests run under dbus-run-session.
class AccessibilityBus final {
 public:
  AccessibilityBus();
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  bool registered() const { return m_registered; }

 private:
  QObject m_object;
  bool m_registered = false;
};

// The real program on a virtual display of its own, with its folders in a temporary home.
class NimbraOnDisplay final {
 public:
  NimbraOnDisplay() = default;
  ~NimbraOnDisplay();
  NimbraOnDisplay(const NimbraOnDisplay&) = delete;
  NimbraOnDisplay& operator=(const NimbraOnDisplay&) = delete;

  // False when Xvfb could not be started.
  bool startDisplay();
  // Starts `program` with `environment`, to which the XDG folders under `home` and the display
  // are added, and with `arguments`.
  bool start(const QString& program, const QString& home, QProcessEnvironment environment,
             const QStringList& arguments = {});
  bool running() const { return m_nimbra.state() != QProcess::NotRunning; }

 private:
  QProcess m_display;
  QString m_displayName;
  QProcess m_nimbra;
};

// One accessible object on show, with what a screen reader says of it.
struct AccessibleNode {
  QString name;
  QString role;  // AT-SPI's role name: "push button", "list", "list item", "label"…
  QString description;
  QList<AccessibleNode> children;  // those on show
};

// The accessible objects that a program on the bus has on show, from its root; an empty root
// for a connection that publishes none.
AccessibleNode shownAccessibleTree(const QString& service);
// Every node of the tree, depth first.
void visit(const AccessibleNode& node, const std::function<void(const AccessibleNode&)>& each);
// The names of every node of the tree, depth first.
QStringList namesOf(const AccessibleNode& tree);
// The tree of the first program on the bus (other than this one) that shows a node for which
// `ready` holds, waiting up to `milliseconds` or until `giveUp` holds; the last tree read
// otherwise.
AccessibleNode waitForAccessibleTree(const std::function<bool(const AccessibleNode&)>& ready,
                                     int milliseconds, const std::function<bool()>& giveUp = {});

// What a desktop's accessibility bus launcher offers: the bus's address and the switches that
// turn accessibility on.
class AccessibilityBusAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

 public:
  explicit AccessibilityBusAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

 public Q_SLOTS:
  QString GetAddress();
};

class AccessibilityStatusAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
  Q_PROPERTY(bool IsEnabled READ enabled)
  Q_PROPERTY(bool ScreenReaderEnabled READ enabled)

 public:
  explicit AccessibilityStatusAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  bool enabled() const { return true; }
};
