/*
 * Runs under the QGuiApplication of the desktop test main: after a copy the clipboard must hold
 * the plain text alone, the application state must follow window focus, and the desktop services
 * bundle must fill every service except the dialogs.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include "DesktopServices.h"
#include "GuiApplicationState.h"
#include "GuiClipboard.h"

TEST(TheClipboard, holdsOnlyThePlainTextAfterACopy) {
  // The clipboard takes ownership of the data, so it is not deleted here.
  auto* rich = new QMimeData;
  rich->setHtml(QStringLiteral("<b>antes</b>"));
  rich->setText(QStringLiteral("antes"));
  QGuiApplication::clipboard()->setMimeData(rich);

  // The earlier HTML must be gone afterwards, not kept alongside the new text.
  Platform::GuiClipboard().setText(QStringLiteral("Nimbra — 1 fotos\nFormato: Vários modos"));

  const QMimeData* now = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(now, nullptr);
  EXPECT_FALSE(now->hasHtml());
  EXPECT_EQ(now->text(), QStringLiteral("Nimbra — 1 fotos\nFormato: Vários modos"));
}

TEST(TheApplicationState, isActiveWhileOneOfItsWindowsHasTheFocus) {
  const Platform::GuiApplicationState state;
  EXPECT_FALSE(state.isActive());
  QWindow window;
  window.show();
  window.requestActivate();
  // Activation reaches the application asynchronously, so it is awaited for up to 2 s.
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.isActive(); }, 2000));
}

TEST(TheDesktopServices, provideEveryServiceButThePanelsTheViewsBring) {
  const Platform::Services services = Platform::desktopServices();
  EXPECT_NE(services.trash, nullptr);
  EXPECT_NE(services.workspace, nullptr);
  EXPECT_NE(services.notifications, nullptr);
  EXPECT_NE(services.launcher, nullptr);
  EXPECT_NE(services.applicationState, nullptr);
  EXPECT_NE(services.clipboard, nullptr);
  EXPECT_EQ(services.dialogs, nullptr);
  // A call made with no window shown must return without effect.
  services.launcher->requestAttention();  // no window to alert: nothing happens
}
