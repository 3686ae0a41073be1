// The settings window as a person meets it: every control bound to the models, the rules of
// the folder choices, the language's restart note, and a height that follows the tab.
#include <QQmlProperty>

#include "FileChooser.h"
#include "LanguageSetting.h"
#include "ModelTypes.h"
#include "SizeText.h"
#include "ViewFixture.h"
#include "Vocabulary.h"
#include "Wallpapers.h"

namespace {

// Turns the `std::string` texts that JXLConverter gives into QStrings, so they can be compared
// with the texts the QML controls show.
QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Each test opens the main window through ViewTest and then the settings window on top of it. The
// helpers find controls by objectName and click them as a pointer would, after waiting for them to
// stop moving.
class ASettingsWindow : public ViewTest {
 protected:
  // Built before any window opens. Quitting only counts into m_quits instead of ending the test
  // program, and the shell points at a name in the test folder that does not exist, so a relaunch
  // cannot start a second program.
  void SetUp() override {
    m_wallpapers = makeWallpapers();
    m_language = std::make_unique<LanguageSetting>(LanguageSetting::Environment{
        .settings = std::make_shared<Platform::SettingsStore>(settingsPath()),
        .programPath = {},
        .shell = q(m_dir / "no-shell"),
        .quit = [this] { ++m_quits; },
    });
  }

  // The main window, then the settings window on the given tab.
  void openSettings(const char* tab = "generalTab") {
    // The settings window is opened through the app, so the main window has to exist first.
    open();
    m_settings = m_app->openWindow(NimbraApp::settingsWindow);
    ASSERT_NE(m_settings, nullptr);
    // The window must be exposed before the tab is clicked, because the click helper waits for the
    // tab to be laid out inside the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_settings));
    click(tab);
  }

  // The object of the window with this objectName, also one a view made for its model (a
  // repeated button, a menu's entry), which only the visual tree reaches.
  QObject* named(const QString& name, QQuickWindow* window) {
    // `findChild` only walks the QObject tree. Delegates made by a Repeater or a Menu may be
    // parented elsewhere, so the search falls back to a depth-first walk of the visual tree and
    // returns the first item whose name matches.
    if (QObject* found = window->findChild<QObject*>(name)) return found;
    std::function<QQuickItem*(QQuickItem*)> visit = [&](QQuickItem* item) -> QQuickItem* {
      if (item->objectName() == name) return item;
      for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = visit(child)) return found;
      }
      return nullptr;
    };
    QQuickItem* found = visit(window->contentItem());
    // A missing name fails the test but still returns null. settingText then gives an empty string
    // and settingShown gives false.
    EXPECT_NE(found, nullptr) << "no object named " << name.toStdString();
    return found;
  }
  QObject* setting(const char* name) { return named(QString::fromLatin1(name), m_settings); }
  QString settingText(const char* name) {
    QObject* object = setting(name);
    return object ? object->property("text").toString() : QString();
  }
  // Waits up to two seconds for the item's visibility to reach `expected` and then reports the
  // visibility it has. The wait's own result is ignored. With `expected` false, the caller waits
  // for the row to hide and then checks that it did.
  bool settingShown(const char* name, bool expected = true) {
    auto* item = qobject_cast<QQuickItem*>(setting(name));
    if (!item) return false;
    QTest::qWaitFor([&] { return item->isVisible() == expected; }, 2000);
    return item->isVisible();
  }
  bool selected(const char* option) { return setting(option)->property("selected").toBool(); }

  // A click with the pointer in the middle of the item, as a person makes it.
  void click(const char* name, QQuickWindow* window = nullptr) {
    // Controls are looked up in the settings window unless another window is given.
    window = window ? window : m_settings;
    auto* item = qobject_cast<QQuickItem*>(named(QString::fromLatin1(name), window));
    ASSERT_NE(item, nullptr);
    click(item, window);
  }
  // A hidden item cannot take a click, so the test stops here with the item's name.
  void click(QQuickItem* item, QQuickWindow* window) {
    ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString() << " is hidden";
    // Panels slide, menus grow and windows follow their content: wait until the item and its
    // window have come to rest, with the item inside the window.
    auto place = [&] {
      // Packs two things into one rect: the item's centre in scene coordinates as its top left,
      // and the window's size as its size. Comparing rects catches both a sliding item and a
      // window that is still resizing.
      const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
      return QRectF(centre, QSizeF(window->width(), window->height()));
    };
    QRectF now = place();
    // Polls every 25 ms. `still` counts polls in a row where nothing changed and the centre lay
    // inside the window. Four such polls (about 100 ms at rest) end the wait. After 200 tries
    // (about five seconds) the click goes to the last place seen anyway.
    for (int still = 0, tries = 0; still < 4 && tries < 200; ++tries) {
      QTest::qWait(25);
      const QRectF next = place();
      const bool inside = QRectF(QPointF(), next.size()).contains(next.topLeft());
      // Any movement, or a centre outside the window, resets the count to zero. For example, a
      // panel still sliding in moves the centre at every poll.
      still = next == now && inside ? still + 1 : 0;
      now = next;
    }
    const QPointF centre = now.topLeft();
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }
  // Opens a picker's menu and chooses the entry of `value`.
  void pick(const char* picker, const QString& value) {
    // Menu and entry names follow a convention. For "languageChoice" and "en" they are
    // "languageChoiceMenu" and "languageChoice_en".
    click(picker);
    QObject* menu = setting((QByteArray(picker) + "Menu").constData());
    // The entry is clicked only once the menu reports it is open, because until then it may still
    // be growing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 2000));
    const QByteArray entry = (QString::fromLatin1(picker) + "_" + value).toLatin1();
    click(entry.constData());
    // The menu closing is taken as the sign that the entry was chosen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 2000));
  }

  // Counts calls of the quit hook given to LanguageSetting in SetUp.
  int m_quits = 0;
  QQuickWindow* m_settings = nullptr;
};

TEST_F(ASettingsWindow, opensFromTheMenuAndWithCtrlComma) {
  open();
  // The settings window must not exist before the shortcut, so it is the key that opens it.
  EXPECT_EQ(m_app->window(NimbraApp::settingsWindow), nullptr);
  m_window->requestActivate();
  // The key only reaches the shortcut once the main window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
  QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
  QQuickWindow* settings = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return (settings = m_app->window(NimbraApp::settingsWindow)) && settings->isVisible();
      },
      3000));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->title(), "Definições");
  // The window is closed so the menu route can open it again. The wait at the end expects the same
  // window object to become visible once more.
  settings->close();

  click("primaryMenuButton", m_window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return read("primaryMenu", "opened").toBool(); }, 2000));
  QQuickItem* entry = nullptr;
  // Menu entries have no objectName, so the entry is found among unnamed items by its type and
  // text. The last match wins.
  for (QQuickItem* candidate : itemsNamed(QString())) {
    if (candidate->inherits("QQuickMenuItem") && candidate->property("text") == "Definições…")
      entry = candidate;
  }
  ASSERT_NE(entry, nullptr);
  click(entry, m_window);
  EXPECT_TRUE(QTest::qWaitFor([&] { return settings->isVisible(); }, 3000));
}

TEST_F(ASettingsWindow, isAsHighAsItsSelectedTab) {
  openSettings();
  QObject* view = setting("settingsView");
  QList<int> heights;
  for (const char* tab : {"generalTab", "conversionTab", "destinationTab", "appearanceTab"}) {
    click(tab);
    // The window is expected to take the rounded implicit height of the settings view for the tab
    // now shown.
    const int expected = qRound(view->property("implicitHeight").toReal());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_settings->height() == expected; }, 3000))
        << tab << ": " << m_settings->height() << " instead of " << expected;
    EXPECT_EQ(m_settings->width(), 540);
    // Equal minimum and maximum heights mean the height is set by the content and cannot be
    // dragged.
    EXPECT_EQ(m_settings->minimumHeight(), m_settings->maximumHeight()) << tab;
    heights.append(m_settings->height());
  }
  // The tabs are not all of one height, so the window did follow them.
  EXPECT_GT(QSet<int>(heights.begin(), heights.end()).size(), 1);

  // A row that appears makes the window grow.
  click("generalTab");
  const int before = m_settings->height();
  // Choosing English adds the restart row to the general tab, which should make the window taller.
  m_language->setChoice(LanguageSetting::Choice::english);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_settings->height() > before; }, 3000));
}

TEST_F(ASettingsWindow, showsTheRestartNoteWhileTheLanguageDiffersFromTheOneInForce) {
  openSettings();
  // The stored choice starts out as "system", which matches the language in force, so the restart
  // note stays hidden.
  EXPECT_EQ(settingText("languageChoice"), "Igual ao sistema");
  EXPECT_FALSE(settingShown("restartRow", false));

  pick("languageChoice", QStringLiteral("en"));
  EXPECT_EQ(m_language->choice(), LanguageSetting::Choice::english);
  EXPECT_EQ(settingText("languageChoice"), "English");
  EXPECT_TRUE(settingShown("restartRow"));
  EXPECT_EQ(settingText("relaunchButton"), "Reabrir agora");

  // Choosing pt-PT also keeps the note on show. Only going back to "system" hides it.
  pick("languageChoice", QStringLiteral("pt-PT"));
  EXPECT_TRUE(settingShown("restartRow"));
  pick("languageChoice", QStringLiteral("system"));
  EXPECT_FALSE(settingShown("restartRow", false));

  // Reopening quits (the new Nimbra is started by a shell, which here cannot start).
  m_language->setChoice(LanguageSetting::Choice::english);
  // Relaunching calls the quit hook exactly once; the shell that should start the new program does
  // not exist.
  click("relaunchButton");
  EXPECT_EQ(m_quits, 1);
}

TEST_F(ASettingsWindow, followsAModeChangedInTheMainWindowsOptions) {
  openSettings("conversionTab");
  // The mode segments live in the main window's options panel, so that panel is shown first.
  m_app->windowState().setShowOptions(true);
  EXPECT_TRUE(shown("optionsPanel"));
  for (const auto mode :
       {JXLConverter::QualityMode::compact, JXLConverter::QualityMode::lossless}) {
    // Segment names are "modeSegment_" followed by the mode's raw value. For each click, both the
    // preference and the settings window's title and subtitle are checked.
    const QString raw = qt(std::string(JXLConverter::rawValue(mode)));
    click(("modeSegment_" + raw.toStdString()).c_str(), m_window);
    EXPECT_EQ(m_model->preferences().mode(), mode);
    EXPECT_EQ(settingText("modeChoice"), qt(JXLConverter::title(mode)));
    EXPECT_EQ(settingText("modeSubtitle"), qt(JXLConverter::subtitle(mode)));
  }
  // And the other way round.
  pick("modeChoice", QStringLiteral("compatible"));
  EXPECT_EQ(m_model->preferences().mode(), JXLConverter::QualityMode::compatible);
  EXPECT_EQ(text("modeDescription"),
            qt(JXLConverter::subtitle(JXLConverter::QualityMode::compatible)));
}

TEST_F(ASettingsWindow, putsTheDestinationBackWhenTheFolderPanelIsCancelled) {
  openSettings("destinationTab");
  EXPECT_TRUE(selected("resizedOption"));
  EXPECT_EQ(settingText("customFolderOption"), "Pasta escolhida…");
  EXPECT_FALSE(settingShown("customFolderPath", false));

  // No folder yet: the panel opens at once; cancelled, the first option stays chosen.
  click("customFolderOption");
  ASSERT_EQ(m_dialogs->panels.size(), 1);
  EXPECT_FALSE(m_model->preferences().useCustomFolder());
  EXPECT_FALSE(m_model->preferences().customFolder().has_value());
  EXPECT_TRUE(selected("resizedOption"));
  EXPECT_FALSE(selected("customFolderOption"));

  // Confirmed, the folder is chosen and named.
  const QString folder = q(m_dir / "Otimizadas");
  m_dialogs->answer = {QUrl::fromLocalFile(folder)};
  click("customFolderOption");
  // Each click that asks for a folder adds one entry to `panels`. This lets the test tell whether
  // a click asked at all.
  ASSERT_EQ(m_dialogs->panels.size(), 2);
  EXPECT_TRUE(m_model->preferences().useCustomFolder());
  EXPECT_EQ(m_model->preferences().customFolder(), folder);
  EXPECT_TRUE(selected("customFolderOption"));
  EXPECT_EQ(settingText("customFolderOption"), "Otimizadas");
  EXPECT_TRUE(settingShown("customFolderPath"));
  EXPECT_EQ(settingText("customFolderPath"), folder);

  // With a folder, both options are plain choices.
  click("resizedOption");
  EXPECT_FALSE(m_model->preferences().useCustomFolder());
  click("customFolderOption");
  EXPECT_TRUE(m_model->preferences().useCustomFolder());
  // The count stays at two: once a folder is known, choosing that option does not ask again.
  EXPECT_EQ(m_dialogs->panels.size(), 2);

  // "Escolher pasta…" asks again; cancelling keeps the folder.
  m_dialogs->answer.clear();
  click("chooseFolderButton");
  EXPECT_EQ(m_dialogs->panels.size(), 3);
  EXPECT_EQ(m_model->preferences().customFolder(), folder);
}

// Nimbra's own folder panel is a window that answers later, after the choice has returned: the
// custom destination shows as chosen while it is open, and the results keep going to the
// "Resized" subfolder until a folder is confirmed.
class ASettingsWindowWithItsFolderPanel : public ASettingsWindow,
                                          public testing::WithParamInterface<bool> {};

// The parameter chooses how the panel ends: true confirms a folder, false cancels. This panel
// answers later, so the loop checks over about 150 ms that the custom option looks chosen while
// the preference is still unset.
TEST_P(ASettingsWindowWithItsFolderPanel, showsTheCustomDestinationWhileThePanelIsOpen) {
  const bool confirmed = GetParam();
  m_services.dialogs = ownPanel();
  openSettings("destinationTab");
  FileChooser* panel = m_chooser.get();
  click("customFolderOption");
  ASSERT_TRUE(panel->active());
  ASSERT_TRUE(m_app->window(NimbraApp::chooserWindow)->isVisible());
  for (int turn = 0; turn < 3; ++turn) {
    QTest::qWait(50);
    EXPECT_TRUE(selected("customFolderOption"));
    EXPECT_FALSE(selected("resizedOption"));
    EXPECT_FALSE(m_model->preferences().useCustomFolder());
  }

  const QString folder = q(m_dir / "Otimizadas");
  // The folder is created so that `goTo` has a real directory to enter.
  std::filesystem::create_directories(m_dir / "Otimizadas");
  if (confirmed) {
    panel->goTo(folder);
    panel->confirm();
  } else {
    panel->cancel();
  }
  // After the panel ends, the preference and both options must agree with how it ended.
  EXPECT_EQ(m_model->preferences().useCustomFolder(), confirmed);
  EXPECT_EQ(selected("customFolderOption"), confirmed);
  EXPECT_EQ(selected("resizedOption"), !confirmed);
  EXPECT_EQ(settingText("customFolderOption"), confirmed ? "Otimizadas" : "Pasta escolhida…");
}

INSTANTIATE_TEST_SUITE_P(EndingConfirmedOrCancelled, ASettingsWindowWithItsFolderPanel,
                         testing::Bool());

TEST_F(ASettingsWindow, choosesABackdropFolderOnlyThroughTheFolderPanel) {
  openSettings("appearanceTab");
  EXPECT_TRUE(selected("landscapesOption"));
  EXPECT_EQ(settingText("backdropFolderOption"), "Uma pasta minha…");

  // With no folder answered, the backdrop source stays on landscapes, as the custom destination
  // did.
  click("backdropFolderOption");
  ASSERT_EQ(m_dialogs->panels.size(), 1);
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::landscapes);
  EXPECT_TRUE(selected("landscapesOption"));

  m_dialogs->answer = {QUrl::fromLocalFile(q(m_dir / "Fundos"))};
  click("backdropFolderOption");
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::folder);
  EXPECT_TRUE(selected("backdropFolderOption"));
  EXPECT_EQ(settingText("backdropFolderOption"), "Pasta “Fundos”");

  // With a folder, the landscapes and the folder are plain choices.
  click("landscapesOption");
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::landscapes);
  click("backdropFolderOption");
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::folder);
  EXPECT_EQ(m_dialogs->panels.size(), 2);
}

// ---- Switches: a click changes the preference, and a change made elsewhere shows at once.

struct SwitchCase {
  // The tab the switch is on, the stem of its name, and the model's getter and setter, held as
  // member pointers.
  const char* tab;
  const char* name;
  bool (PreferencesModel::*read)() const;
  void (PreferencesModel::*write)(bool);
};
// Names each case in gtest's failure output.
void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }

class ASettingsSwitch : public ASettingsWindow, public testing::WithParamInterface<SwitchCase> {};

TEST_P(ASettingsSwitch, isBoundToItsPreference) {
  const SwitchCase& row = GetParam();
  openSettings(row.tab);
  const std::string toggle = std::string(row.name) + "Toggle";
  PreferencesModel& preferences = m_model->preferences();
  // Toggling flips the preference. Writing the old value back through the model then checks that
  // the switch follows a change made outside the window.
  const bool before = (preferences.*row.read)();
  EXPECT_EQ(setting(toggle.c_str())->property("checked").toBool(), before);
  click(toggle.c_str());
  EXPECT_EQ((preferences.*row.read)(), !before);
  (preferences.*row.write)(before);
  EXPECT_EQ(setting(toggle.c_str())->property("checked").toBool(), before);
}

// The generated test names come from the rows' names, so these names must be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Settings, ASettingsSwitch,
    testing::Values(SwitchCase{"generalTab", "notifySwitch", &PreferencesModel::notifyWhenDone,
                               &PreferencesModel::setNotifyWhenDone},
                    SwitchCase{"generalTab", "launcherProgressSwitch",
                               &PreferencesModel::dockProgress, &PreferencesModel::setDockProgress},
                    SwitchCase{"conversionTab", "maxEffortSwitch", &PreferencesModel::maxEffort,
                               &PreferencesModel::setMaxEffort},
                    SwitchCase{"destinationTab", "replaceOriginalsSwitch",
                               &PreferencesModel::replaceOriginals,
                               &PreferencesModel::setReplaceOriginals}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ASettingsWindow, countsTheSavingSoFarFromZero) {
  openSettings();
  EXPECT_EQ(settingText("savedTotal"), fileSizeString(0) + " em 0 fotografias");
  // The total is checked straight after the setters, with no wait, so the text is expected to
  // follow at once.
  m_model->preferences().setLifetimeSaved(123456789);
  m_model->preferences().setLifetimePhotos(1234);
  EXPECT_EQ(settingText("savedTotal"), fileSizeString(123456789) + " em 1234 fotografias");
}

TEST_F(ASettingsWindow, offersToWatchAFolderAndToStop) {
  openSettings("destinationTab");
  EXPECT_TRUE(settingShown("notWatchingRow"));
  EXPECT_FALSE(settingShown("watchingRow", false));

  const QString folder = q(m_dir / "Entrada");
  // The answer is set before the click, so the panel that the watch button opens returns this
  // folder.
  m_dialogs->answer = {QUrl::fromLocalFile(folder)};
  click("watchFolderButton");
  EXPECT_EQ(m_model->preferences().watchFolder(), folder);
  EXPECT_TRUE(settingShown("watchingRow"));
  EXPECT_EQ(settingText("watchFolderPath"), folder);
  EXPECT_FALSE(settingShown("notWatchingRow", false));

  click("stopWatchingButton");
  // Stopping empties the watch folder, and the "not watching" row comes back.
  EXPECT_FALSE(m_model->preferences().watchFolder().has_value());
  EXPECT_TRUE(settingShown("notWatchingRow"));
}
