// The application menu's shortcuts in the main window, however many other windows have been
// opened and closed before.
#include "Shell.h"
#include "ViewFixture.h"

class AShortcut;

namespace {

struct ShortcutCase {
  const char* name;
  Qt::Key key;
  // Whether the shortcut did its work, asked after the key was pressed.
  std::function<bool(AShortcut&)> done;
};
void PrintTo(const ShortcutCase& row, std::ostream* out) { *out << row.name; }

}  // namespace

class AShortcut : public ViewTest, public testing::WithParamInterface<ShortcutCase> {
 public:
  int quits = 0;
  bool settingsShown() {
    QQuickWindow* settings = m_app->window(NimbraApp::settingsWindow);
    return settings && settings->isVisible();
  }
  bool panelAsked() { return !m_dialogs->panels.isEmpty(); }

 protected:
  // The main window, with quitting counted instead of done.
  void openCountingQuits() {
    m_quit = [this] { ++quits; };
    open(realCjxl());
  }
  // Opens a window and closes it again, as a person does with its own close button.
  void openAndClose(const char* name) {
    QQuickWindow* window = m_app->openWindow(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->close();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, 3000));
  }
};

TEST_P(AShortcut, worksInTheMainWindowAfterTheOtherWindowsWereOpenedAndClosed) {
  openCountingQuits();
  openAndClose(NimbraApp::settingsWindow);
  openAndClose(NimbraApp::aboutWindow);
  openAndClose(NimbraApp::licensesWindow);
  openAndClose(NimbraApp::settingsWindow);
  m_window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));

  QTest::keyClick(m_window, GetParam().key, Qt::ControlModifier);
  EXPECT_TRUE(waitFor([&] { return GetParam().done(*this); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(
    ApplicationMenu, AShortcut,
    testing::Values(ShortcutCase{"CtrlOOpensThePhotoPanel", Qt::Key_O,
                                 [](AShortcut& test) { return test.panelAsked(); }},
                    ShortcutCase{"CtrlCommaOpensTheSettings", Qt::Key_Comma,
                                 [](AShortcut& test) { return test.settingsShown(); }},
                    ShortcutCase{"CtrlQQuits", Qt::Key_Q,
                                 [](AShortcut& test) { return test.quits == 1; }}),
    [](const auto& info) { return std::string(info.param.name); });
