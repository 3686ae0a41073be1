// Folder panels through the desktop's own dialog: a fake portal on the private session bus shows
// the "dialog" and answers as a person would; without a portal that can choose folders, Nimbra's
// own panels serve.
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QUrl>

#include "BusFixture.h"
#include "PortalDialogs.h"

namespace {

// Stands in for the desktop's file chooser. It records what OpenFile received, returns a request
// handle, and then emits the Response signal on that handle as the dialog's ending.
class FakeFileChooserPortal final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
  Q_PROPERTY(uint version READ version)

 public:
  explicit FakeFileChooserPortal(QDBusConnection& bus) : m_bus(bus) {}
  // Exported as the interface's version property. The fallback test lowers portalVersion to 2 to
  // present a portal the dialogs treat as unable to choose folders.
  uint version() const { return portalVersion; }

  uint portalVersion = 3;
  // How the person ends the dialog: 0 chooses `uris`, 1 cancels.
  uint answer = 0;
  QStringList uris;
  QString parentWindow;
  QString title;
  QVariantMap options;
  int opened = 0;

 public Q_SLOTS:
  QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options,
                           const QDBusMessage& call) {
    ++opened;
    parentWindow = parent;
    this->title = title;
    this->options = options;
    // The request path joins the caller's unique bus name, minus its leading character and with
    // dots turned to underscores, to the handle_token option. For example, ':1.42' with token
    // 'abc' gives .../request/1_42/abc.
    QString sender = call.service().mid(1);
    sender.replace('.', '_');
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                .arg(sender, options.value("handle_token").toString());
    // The dialog closes a little after the call has returned its handle.
    QTimer::singleShot(20, this, [this, request] {
      QDBusMessage response = QDBusMessage::createSignal(
          request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
      // The lambda reads answer and uris when the timer fires, not when OpenFile ran. Response
      // carries the answer code and a map whose uris entry lists the chosen locations.
      response << answer << QVariantMap{{QStringLiteral("uris"), uris}};
      m_bus.send(response);
    });
    return QDBusObjectPath(request);
  }

 private:
  QDBusConnection& m_bus;
};

// Fallback dialogs that only record each panel handed to them and never call back, so a test can
// see whether the portal was bypassed.
struct RecordingDialogs final : Platform::Dialogs {
  void choose(const Panel& panel, std::function<void(const QList<QUrl>&)>) override {
    panels.append(panel);
  }
  QList<Panel> panels;
};

class FolderPanels : public OnASessionBus {
 protected:
  void SetUp() override {
    OnASessionBus::SetUp();
    // Supplies a fixed parent window handle, which the first test expects to reach OpenFile
    // unchanged as its parent argument.
    m_dialogs = std::make_unique<Platform::PortalDialogs>(
        m_fallback, [] { return QStringLiteral("x11:1e00004"); });
  }
  void servePortal() {
    // Exporting properties as well as slots lets the dialogs read version over the bus before they
    // decide to call OpenFile.
    ASSERT_TRUE(desktop().registerObject(
        "/org/freedesktop/portal/desktop", &m_portal,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(desktop().registerService("org.freedesktop.portal.Desktop"));
  }
  void askForAFolder() {
    Platform::Dialogs::Panel panel{.chooseFiles = false,
                                   .chooseFolders = true,
                                   .prompt = "Vigiar esta pasta",
                                   .message = "As fotografias novas…",
                                   .cancelled = [this] { ++m_cancelled; }};
    m_dialogs->choose(panel, [this](const QList<QUrl>& urls) { m_chosen.append(urls); });
  }
  // Waits up to 5 seconds for any of the three endings: URLs chosen, a cancellation, or a panel
  // handed to the fallback.
  bool settled() {
    return QTest::qWaitFor(
        [&] { return !m_chosen.isEmpty() || m_cancelled || !m_fallback->panels.isEmpty(); }, 5000);
  }

  // Lives for the whole test, so opened counts every OpenFile call made during it, across both
  // loop passes of the fallback test.
  FakeFileChooserPortal m_portal{desktop()};
  std::shared_ptr<RecordingDialogs> m_fallback = std::make_shared<RecordingDialogs>();
  std::unique_ptr<Platform::PortalDialogs> m_dialogs;
  QList<QUrl> m_chosen;
  int m_cancelled = 0;
};

TEST_F(FolderPanels, askTheDesktopsDialogForOneFolderAndTakeItsAnswer) {
  servePortal();
  m_portal.uris = {"file:///home/ana/Imagens/Entrada"};
  askForAFolder();
  ASSERT_TRUE(settled());
  // The portal receives the message as its title, the prompt as accept_label, directory true, and
  // multiple false, because the panel asks for one folder.
  EXPECT_EQ(m_chosen, QList<QUrl>{QUrl("file:///home/ana/Imagens/Entrada")});
  EXPECT_EQ(m_portal.parentWindow, "x11:1e00004");
  EXPECT_EQ(m_portal.title, "As fotografias novas…");
  EXPECT_EQ(m_portal.options.value("accept_label").toString(), "Vigiar esta pasta");
  EXPECT_TRUE(m_portal.options.value("directory").toBool());
  EXPECT_FALSE(m_portal.options.value("multiple").toBool());
  EXPECT_TRUE(m_fallback->panels.isEmpty());

  // Cancelled, the panel says so and chooses nothing.
  m_chosen.clear();
  // Answer 1 means cancel: the cancelled callback fires once and the choice callback stays silent.
  // opened reaching 2 shows that the second request still went to the portal.
  m_portal.answer = 1;
  askForAFolder();
  ASSERT_TRUE(settled());
  EXPECT_EQ(m_cancelled, 1);
  EXPECT_TRUE(m_chosen.isEmpty());
  EXPECT_EQ(m_portal.opened, 2);
}

TEST_F(FolderPanels, fallBackToNimbrasOwnPanelWithoutAPortalThatChoosesFolders) {
  for (const bool portal : {false, true}) {
    SCOPED_TRACE(portal ? "a portal too old for folders" : "no portal");
    m_fallback->panels.clear();
    // Built without a window-handle function on each pass. The first pass has no portal at all;
    // the second serves one at version 2.
    m_dialogs = std::make_unique<Platform::PortalDialogs>(m_fallback);
    if (portal) {
      m_portal.portalVersion = 2;
      servePortal();
    }
    askForAFolder();
    ASSERT_TRUE(settled());
    ASSERT_EQ(m_fallback->panels.size(), 1);
    EXPECT_EQ(m_fallback->panels[0].prompt, "Vigiar esta pasta");
    // opened stays 0 in both cases, so the fallback was chosen without OpenFile ever being called.
    EXPECT_EQ(m_portal.opened, 0);
  }
}

TEST_F(FolderPanels, leavePhotoPanelsToNimbrasOwn) {
  servePortal();
  // A panel that also chooses files goes to the fallback even with a current portal. The check
  // runs without waiting, so the hand-off happens within choose itself.
  m_dialogs->choose({.chooseFiles = true, .chooseFolders = true, .multiple = true},
                    [](const QList<QUrl>&) {});
  EXPECT_EQ(m_fallback->panels.size(), 1);
  EXPECT_EQ(m_portal.opened, 0);
}

}  // namespace

#include "PortalDialogsBusTest.moc"
