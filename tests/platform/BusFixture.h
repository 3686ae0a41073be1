// Tests of the D-Bus services run on a private session bus (see CMakeLists.txt). The fake
// desktop services answer on a second connection of their own, as another process would.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QUuid>

class OnASessionBus : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "no session bus: run this program under dbus-run-session";
    m_name = QStringLiteral("fake-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name);
    ASSERT_TRUE(m_desktop.isConnected());
  }
  void TearDown() override { QDBusConnection::disconnectFromBus(m_name); }

  // Registers `object` under `service` at `path` on the fake desktop's connection.
  void serve(const QString& service, const QString& path, QObject* object) {
    ASSERT_TRUE(m_desktop.registerObject(path, object, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(m_desktop.registerService(service))
        << m_desktop.lastError().message().toStdString();
  }

  QDBusConnection& desktop() { return m_desktop; }

 private:
  QString m_name;
  QDBusConnection m_desktop{QString()};
};
