// The open panel: what it lists, what it hands back, and its window over the real application.
#include <QDir>
#include <QQuickItem>

#include "FileChooser.h"
#include "SizeText.h"
#include "ViewFixture.h"

class TheOpenPanel : public ViewTest {
 protected:
  // Writes six one-byte files: two photos, a text file, a hidden photo, and one file in each of
  // two subfolders so that those subfolders exist.
  void SetUp() override {
    for (const char* name : {"Fotos/IMG_10.jpg", "Fotos/IMG_9.heic", "Fotos/notes.txt",
                             "Fotos/.hidden.jpg", "Fotos/Viagem/a.jpg", "Fotos/arquivo/b.png"})
      writeFile(m_dir / name, "x");
  }

  // Asks for a panel (in place of one still open) and waits for its folder to be listed.
  void ask(Platform::Dialogs::Panel panel) {
    // Cancels any panel still open, so the new request replaces it. The callback records the
    // chosen URLs and counts the answers.
    m_panel.cancel();
    m_panel.choose(panel, [this](const QList<QUrl>& urls) {
      m_chosen = urls;
      ++m_answers;
    });
    m_panel.goTo(q(m_dir / "Fotos"));
    ASSERT_TRUE(waitFor([&] { return !m_panel.loading(); }, 5000));
  }
  QStringList names() {
    QStringList list;
    for (const auto& entry : m_panel.entries()->entries()) list.append(entry.name);
    return list;
  }
  // A panel that takes files and folders, several at once.
  static Platform::Dialogs::Panel photosAndFolders() {
    return {.chooseFiles = true, .chooseFolders = true, .multiple = true, .prompt = "Converter"};
  }

  FileChooser m_panel;
  QList<QUrl> m_chosen;
  int m_answers = 0;
};

TEST_F(TheOpenPanel, listsFoldersFirstThenPhotosInTheFileManagersOrder) {
  ask(photosAndFolders());
  // Folders come before photos. arquivo sorts before Viagem regardless of case, and IMG_9 before
  // IMG_10 by number. notes.txt and .hidden.jpg are left out.
  EXPECT_EQ(names(), (QStringList{"arquivo", "Viagem", "IMG_9.heic", "IMG_10.jpg"}));
  ask({.chooseFiles = false, .chooseFolders = true});
  EXPECT_EQ(names(), (QStringList{"arquivo", "Viagem"}));
}

TEST_F(TheOpenPanel, handsBackTheSelectionInListOrder) {
  ask(photosAndFolders());
  // Row 3 is IMG_10.jpg and row 1 is Viagem. They are picked in that order but come back in list
  // order, Viagem first.
  m_panel.select(3);
  m_panel.select(1, /*toggle=*/true);
  EXPECT_TRUE(m_panel.canChoose());
  m_panel.confirm();
  ASSERT_EQ(m_answers, 1);
  EXPECT_EQ(m_chosen, (QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos/Viagem")),
                                   QUrl::fromLocalFile(q(m_dir / "Fotos/IMG_10.jpg"))}));
  EXPECT_FALSE(m_panel.active());
}

TEST_F(TheOpenPanel, extendsASelectionWithShiftAndKeepsOneRowWhenNotMultiple) {
  ask(photosAndFolders());
  m_panel.select(0);
  // Extending from row 0 to row 2 also selects the row in between.
  m_panel.select(2, false, /*extend=*/true);
  EXPECT_EQ(m_panel.entries()->selectedRows(), (QList<int>{0, 1, 2}));
  ask({.chooseFiles = true, .chooseFolders = false, .multiple = false});
  m_panel.select(2);
  // In a single-choice panel, a toggle replaces the selection rather than adding to it.
  m_panel.select(3, true);
  EXPECT_EQ(m_panel.entries()->selectedRows(), (QList<int>{3}));
}

TEST_F(TheOpenPanel, choosesTheFolderOnShowWhenNothingIsSelectedInAFolderPanel) {
  ask({.chooseFiles = false, .chooseFolders = true, .prompt = "Usar esta pasta"});
  // Row 1 of a folder-only list is Viagem. With nothing selected there, confirming returns the
  // folder on show.
  m_panel.activate(1);  // opens "Viagem"
  ASSERT_TRUE(waitFor([&] { return !m_panel.loading(); }, 5000));
  EXPECT_EQ(m_panel.folderName(), "Viagem");
  m_panel.confirm();
  EXPECT_EQ(m_chosen, (QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos/Viagem"))}));
}

TEST_F(TheOpenPanel, answersNothingWhenCancelledAndKeepsOnePanelAtATime) {
  ask(photosAndFolders());
  // A second request while the panel is open only brings the panel back.
  m_panel.choose({.chooseFiles = false}, [this](const QList<QUrl>&) { m_answers += 100; });
  EXPECT_TRUE(m_panel.choosesFiles());
  m_panel.select(2);
  // Cancelling answers neither callback and drops the selection, so there is nothing left to
  // choose.
  m_panel.cancel();
  EXPECT_EQ(m_answers, 0);
  EXPECT_FALSE(m_panel.active());
  EXPECT_FALSE(m_panel.canChoose());
}

TEST_F(TheOpenPanel, opensOverTheMainWindowWhenThePhotosAreChosenThere) {
  open();
  // The application's own panel serves its model through ownPanel().
  m_chooser->choose(photosAndFolders(), [this](const QList<QUrl>& urls) { m_model->add(urls); });
  QQuickWindow* panel = m_app->window(NimbraApp::chooserWindow);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->transientParent(), m_window);
  m_chooser->goTo(q(m_dir / "Fotos"));
  ASSERT_TRUE(waitFor([&] { return !m_chooser->loading(); }, 5000));
  m_chooser->select(3);
  // Clicks the confirm button by invoking its clicked signal.
  QMetaObject::invokeMethod(find("chooserConfirmButton", panel), "clicked");
  EXPECT_FALSE(panel->isVisible());
  ASSERT_TRUE(waitFor([&] { return m_model->items().size() == 1; }, 5000));
  EXPECT_EQ(m_model->items().at(0).url, q(m_dir / "Fotos/IMG_10.jpg"));
  // Stops the conversion that the added photo started.
  m_model->scheduler().cancelAll();
}

TEST_F(TheOpenPanel, opensWhatIsTypedInThePathField) {
  ask(photosAndFolders());
  const QString fotos = q(m_dir / "Fotos");
  struct Row {
    QString typed;
    bool opens;
    QString folder;    // where the panel is afterwards
    QString selected;  // the entry selected there
  };
  // Each row holds what is typed, whether it opens, the folder afterwards and the entry selected
  // there. Every row starts from Fotos.
  const Row rows[] = {
      {"Viagem", true, fotos + "/Viagem", ""},  // inside the folder on show
      {fotos + "/arquivo/", true, fotos + "/arquivo", ""},
      {fotos + "/IMG_10.jpg", true, fotos, "IMG_10.jpg"},  // a photo: its folder, selected
      {fotos + "/notes.txt", false, fotos, ""},            // not a photo
      {fotos + "/gone", false, fotos, ""},
      {"~", true, QDir::homePath(), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed.toStdString());
    m_panel.goTo(fotos);
    ASSERT_TRUE(waitFor([&] { return !m_panel.loading(); }, 5000));
    EXPECT_EQ(m_panel.openPath(row.typed), row.opens);
    ASSERT_TRUE(waitFor([&] { return !m_panel.loading(); }, 5000));
    EXPECT_EQ(m_panel.folder(), row.folder);
    const QList<int> selected = m_panel.entries()->selectedRows();
    EXPECT_EQ(selected.isEmpty() ? QString() : m_panel.entries()->entries().at(selected[0]).name,
              row.selected);
  }
}

TEST_F(TheOpenPanel, completesATypedPathAsFarAsItsNamesAgree) {
  ask(photosAndFolders());
  const QString fotos = q(m_dir / "Fotos");
  writeFile(m_dir / "Fotos" / "IMG_11.jpg", "x");
  // Each row holds what is typed and what completion gives back. IMG_11.jpg is written so that
  // IMG_1 has two matches.
  const std::pair<QString, QString> rows[] = {
      {"Via", "Viagem/"},  // one folder: its name and a slash
      {fotos + "/arq", fotos + "/arquivo/"},
      {fotos + "/IMG_1", fotos + "/IMG_1"},  // IMG_10.jpg and IMG_11.jpg agree no further
      {fotos + "/IMG_9", fotos + "/IMG_9.heic"},
      {fotos + "/no", fotos + "/no"},  // notes.txt is not a photo
      {fotos + "/zzz", fotos + "/zzz"},
  };
  for (const auto& [typed, completed] : rows)
    EXPECT_EQ(m_panel.complete(typed), completed) << typed.toStdString();
}

TEST_F(TheOpenPanel, followsTheFolderOnShowKeepingTheSelection) {
  ask(photosAndFolders());
  m_panel.select(3);  // IMG_10.jpg
  writeFile(m_dir / "Fotos" / "IMG_1.jpg", "x");
  // The panel watches its folder, so a new file appears without the test reloading it.
  ASSERT_TRUE(waitFor([&] { return names().contains("IMG_1.jpg"); }, 5000))
      << names().join(' ').toStdString();
  EXPECT_EQ(names(), (QStringList{"arquivo", "Viagem", "IMG_1.jpg", "IMG_9.heic", "IMG_10.jpg"}));
  // IMG_1.jpg sorts before IMG_9.heic, which pushes IMG_10.jpg from row 3 to row 4. The selection
  // and the current row follow it.
  EXPECT_EQ(m_panel.entries()->selectedRows(), QList<int>{4});
  EXPECT_EQ(m_panel.currentRow(), 4);
}

TEST_F(TheOpenPanel, makesANewFolderWhereAFolderIsChosen) {
  // Each row holds a typed name and the problem message returned, which is empty when the folder
  // is made. Names are trimmed, so the first row makes Otimizadas.
  const std::pair<QString, QString> rows[] = {
      {"  Otimizadas ", ""},  // made and selected
      {"", "Escreva o nome da pasta."},
      {"a/b", "O nome não pode ter “/”."},
      {"..", "O nome não pode começar por um ponto."},
      {"Viagem", "Já existe “Viagem” nesta pasta."},
  };
  ask({.chooseFiles = false, .chooseFolders = true, .canCreateFolders = true});
  for (const auto& [name, problem] : rows) {
    EXPECT_EQ(m_panel.createFolder(name), problem) << name.toStdString();
    ASSERT_TRUE(waitFor([&] { return !m_panel.loading(); }, 5000));
  }
  // Only the first name made a folder. It is listed among the folders and selected, so confirming
  // chooses it.
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "Fotos" / "Otimizadas"));
  EXPECT_EQ(names(), (QStringList{"arquivo", "Otimizadas", "Viagem"}));
  m_panel.confirm();
  EXPECT_EQ(m_chosen, QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos" / "Otimizadas"))});

  // Where folders cannot be made, nothing is.
  ask({.chooseFiles = false, .chooseFolders = true});
  // Without canCreateFolders, the call returns no problem and makes nothing.
  EXPECT_EQ(m_panel.createFolder("Outra"), "");
  EXPECT_FALSE(std::filesystem::exists(m_dir / "Fotos" / "Outra"));
}

TEST_F(TheOpenPanel, goesBackWhereItWasLeftAfterARestart) {
  open();
  // The application's panel remembers its folder in the preferences.
  m_chooser->choose(photosAndFolders(), [](const QList<QUrl>&) {});
  // Confirming in Viagem stores that folder in the preferences. The application is then destroyed
  // and made again, and the next panel opens in Viagem.
  m_chooser->goTo(q(m_dir / "Fotos" / "Viagem"));
  m_chooser->confirm();
  m_app.reset();

  m_app = makeApp();
  m_chooser->choose(photosAndFolders(), [](const QList<QUrl>&) {});
  EXPECT_EQ(m_chooser->folder(), q(m_dir / "Fotos" / "Viagem"));
  m_chooser->cancel();
}

TEST_F(TheOpenPanel, leavesADriveThatIsTakenOutWhileItIsOnShow) {
  const std::filesystem::path home = m_dir / "home";
  std::filesystem::create_directories(home / "Pictures");
  writeFile(m_dir / "media" / "ana" / "CARTAO" / "DCIM" / "IMG_1.jpg", "x");
  // A panel with its own home, config folder and one mount root, so the card folder under that
  // root is listed as a drive.
  FileChooser chooser({}, {.home = q(home),
                           .config = q(home / ".config"),
                           .mounts = {q(m_dir / "media" / "ana")},
                           .gvfs = {}});
  chooser.setRemembered(q(home / "Pictures"), {});
  chooser.choose(photosAndFolders(), [](const QList<QUrl>&) {});
  // Three places are listed, and the third is the card folder found under the mount root.
  ASSERT_EQ(chooser.places()->rowCount(), 3);
  EXPECT_EQ(chooser.places()->index(2).data(Platform::DesktopPlaces::PathRole).toString(),
            q(m_dir / "media" / "ana" / "CARTAO"));

  chooser.goTo(q(m_dir / "media" / "ana" / "CARTAO" / "DCIM"));
  ASSERT_TRUE(
      waitFor([&] { return !chooser.loading() && chooser.entries()->rowCount() == 1; }, 5000));
  // Taking the card away drops its place and moves the panel out of the missing folder to the
  // remembered Pictures folder.
  std::filesystem::remove_all(m_dir / "media" / "ana" / "CARTAO");
  EXPECT_TRUE(waitFor([&] { return chooser.places()->rowCount() == 2; }, 5000));
  EXPECT_TRUE(waitFor([&] { return chooser.folder() == q(home / "Pictures"); }, 5000));
}

// ---- The window, from the keyboard.

class TheOpenPanelWindow : public TheOpenPanel {
 protected:
  // The window must be active for the key presses to reach it.
  void SetUp() override {
    TheOpenPanel::SetUp();
    open();
    m_chooser->choose(photosAndFolders(), [this](const QList<QUrl>& urls) {
      m_chosen = urls;
      ++m_answers;
    });
    m_panel = m_app->window(NimbraApp::chooserWindow);
    ASSERT_NE(m_panel, nullptr);
    m_panel->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel));
    m_chooser->goTo(q(m_dir / "Fotos"));
    ASSERT_TRUE(waitFor([this] { return !m_chooser->loading(); }, 5000));
  }
  // Cancels the panel so that it does not stay open past the test.
  void TearDown() override {
    m_chooser->cancel();
    TheOpenPanel::TearDown();
  }
  // Presses keys as "Down S-Down C-Space A-Up Return BS" (Shift, Ctrl, Alt), or types
  // "text:..." .
  void press(const QString& keys) {
    // The key names press accepts. Any other name fails the test.
    static const QHash<QString, Qt::Key> names{
        {"Down", Qt::Key_Down},   {"Up", Qt::Key_Up},         {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},     {"Return", Qt::Key_Return}, {"BS", Qt::Key_Backspace},
        {"Space", Qt::Key_Space}, {"A", Qt::Key_A},           {"L", Qt::Key_L},
        {"Esc", Qt::Key_Escape}};
    for (QString key : keys.split(' ', Qt::SkipEmptyParts)) {
      if (key.startsWith("text:")) {
        // text: types each following character as a Latin-1 key.
        for (const QChar character : key.mid(5)) QTest::keyClick(m_panel, character.toLatin1());
        continue;
      }
      Qt::KeyboardModifiers modifiers;
      // Peels off each modifier prefix, so "C-A" becomes Ctrl with A. A bare "A" is too short to
      // be a prefix and stays a key. Any letter other than S or C before the dash means Alt.
      while (key.size() > 2 && key[1] == '-') {
        modifiers |= key[0] == 'S'   ? Qt::ShiftModifier
                     : key[0] == 'C' ? Qt::ControlModifier
                                     : Qt::AltModifier;
        key = key.mid(2);
      }
      ASSERT_TRUE(names.contains(key)) << key.toStdString();
      QTest::keyClick(m_panel, names.value(key), modifiers);
    }
    // Keys such as Return or Backspace may load another folder, so this waits until it is listed.
    waitFor([this] { return !m_chooser->loading(); }, 5000);
  }
  QStringList selectedNames() {
    QStringList names;
    const FolderEntries* entries = m_chooser->entries();
    for (const int row : entries->selectedRows()) names.append(entries->entries().at(row).name);
    return names;
  }

  QQuickWindow* m_panel = nullptr;
};

struct KeyCase {
  const char* keys;
  const char* folder;    // under the temporary folder
  QStringList selected;  // there
};
// Names each case by its keys in gtest's failure output.
void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.keys; }

class TheOpenPanelKeys : public TheOpenPanelWindow, public testing::WithParamInterface<KeyCase> {};

// The folder lists arquivo, Viagem, IMG_9.heic, IMG_10.jpg.
TEST_P(TheOpenPanelKeys, moveSelectOpenAndGoUpAsInAFileManager) {
  press(QString::fromLatin1(GetParam().keys));
  const std::string folder = GetParam().folder;
  EXPECT_EQ(m_chooser->folder(), folder.empty() ? q(m_dir.path()) : q(m_dir / folder));
  EXPECT_EQ(selectedNames(), GetParam().selected);
  EXPECT_EQ(m_answers, 0);
}

// The first Down selects arquivo. Ctrl moves without selecting, and Ctrl+Space toggles. Typing vi
// jumps to Viagem. Return opens it, and Backspace goes back with it selected. Alt+Up goes to the
// temporary folder with Fotos selected. Ctrl+L opens the path field and Escape closes it.
INSTANTIATE_TEST_SUITE_P(
    Keys, TheOpenPanelKeys,
    testing::Values(KeyCase{"Down Down", "Fotos", {"Viagem"}},
                    KeyCase{"Down S-Down S-Down", "Fotos", {"arquivo", "Viagem", "IMG_9.heic"}},
                    KeyCase{"End S-Up", "Fotos", {"IMG_9.heic", "IMG_10.jpg"}},
                    KeyCase{"Down C-Down C-Down C-Space", "Fotos", {"arquivo", "IMG_9.heic"}},
                    KeyCase{"C-A", "Fotos", {"arquivo", "Viagem", "IMG_9.heic", "IMG_10.jpg"}},
                    KeyCase{"text:vi", "Fotos", {"Viagem"}},
                    KeyCase{"Down Down Return", "Fotos/Viagem", {}},
                    KeyCase{"Down Down Return BS", "Fotos", {"Viagem"}},
                    KeyCase{"A-Up", "", {"Fotos"}}, KeyCase{"C-L Esc Down", "Fotos", {"arquivo"}}));

TEST_F(TheOpenPanelWindow, choosesTheSelectionWithEnterOnAPhoto) {
  // Return with photos selected confirms them in list order and hides the window.
  press("End S-Up Return");
  ASSERT_EQ(m_answers, 1);
  EXPECT_EQ(m_chosen, (QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos/IMG_9.heic")),
                                   QUrl::fromLocalFile(q(m_dir / "Fotos/IMG_10.jpg"))}));
  EXPECT_FALSE(m_panel->isVisible());
}

TEST_F(TheOpenPanelWindow, opensAPathTypedAfterASlash) {
  // Typing an absolute path, which starts with a slash, opens the path field holding that path.
  // Return opens the folder and hides the field.
  press("text:" + q(m_dir / "Fotos" / "arquivo"));
  auto* field = qobject_cast<QQuickItem*>(find("chooserPathField", m_panel));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(field->property("text").toString(), q(m_dir / "Fotos" / "arquivo"));
  press("Return");
  EXPECT_EQ(m_chooser->folder(), q(m_dir / "Fotos" / "arquivo"));
  EXPECT_FALSE(field->isVisible());
  // arquivo holds only b.png.
  EXPECT_EQ(m_chooser->entries()->entries().at(0).name, "b.png");
}

TEST_F(TheOpenPanelWindow, showsEachPhotoWithItsPictureAndSize) {
  // Replaces the one-byte IMG_10.jpg with a real 300 × 200 photo, then lists the folder again.
  fixtures::writePhoto(m_dir / "Fotos" / "IMG_10.jpg", {.width = 300, .height = 200});
  m_chooser->goTo(q(m_dir / "Fotos"));
  ASSERT_TRUE(waitFor([this] { return !m_chooser->loading(); }, 5000));
  // The list may make its rows again while the test waits: each look finds them anew.
  const auto findRow = [this] {
    QQuickItem* row = nullptr;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->objectName() == "chooserEntry" && item->property("name").toString() == "IMG_10.jpg")
        row = item;
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(m_panel->contentItem());
    return row;
  };
  const auto pictureIn = [](QQuickItem* row) {
    QQuickItem* picture = nullptr;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->inherits("QQuickImage")) picture = item;
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    if (row) visit(row);
    return picture;
  };
  ASSERT_TRUE(waitFor([&] { return findRow() != nullptr; }, 5000));
  EXPECT_EQ(findRow()->property("size").toString(),
            fileSizeString(std::filesystem::file_size(m_dir / "Fotos" / "IMG_10.jpg")));
  // Ready: the engine decoded it (the "x" photos of the other rows never get one).
  EXPECT_TRUE(waitFor(
      [&] {
        QQuickItem* picture = pictureIn(findRow());
        // Status 1 is Image.Ready, meaning the thumbnail was decoded.
        return picture && picture->property("status").toInt() == 1;
      },
      10000));
}
