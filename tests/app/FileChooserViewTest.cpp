// The open panel: what it lists, what it hands back, and its window over the real application.
#include "FileChooser.h"
#include "ViewFixture.h"

class TheOpenPanel : public ViewTest {
 protected:
  void SetUp() override {
    for (const char* name : {"Fotos/IMG_10.jpg", "Fotos/IMG_9.heic", "Fotos/notes.txt",
                             "Fotos/.hidden.jpg", "Fotos/Viagem/a.jpg", "Fotos/arquivo/b.png"})
      writeFile(m_dir / name, "x");
  }

  // Asks for a panel (in place of one still open) and waits for its folder to be listed.
  void ask(Platform::Dialogs::Panel panel) {
    m_chooser.cancel();
    m_chooser.choose(panel, [this](const QList<QUrl>& urls) { m_chosen = urls; ++m_answers; });
    m_chooser.goTo(q(m_dir / "Fotos"));
    ASSERT_TRUE(waitFor([&] { return !m_chooser.loading(); }, 5000));
  }
  QStringList names() {
    QStringList list;
    for (const auto& entry : m_chooser.entries()->entries()) list.append(entry.name);
    return list;
  }
  static Platform::Dialogs::Panel photosAndFolders() {
    return {.chooseFiles = true, .chooseFolders = true, .multiple = true, .prompt = "Converter"};
  }

  FileChooser m_chooser;
  QList<QUrl> m_chosen;
  int m_answers = 0;
};

TEST_F(TheOpenPanel, listsFoldersFirstThenPhotosInTheFileManagersOrder) {
  ask(photosAndFolders());
  EXPECT_EQ(names(), (QStringList{"arquivo", "Viagem", "IMG_9.heic", "IMG_10.jpg"}));
  ask({.chooseFiles = false, .chooseFolders = true});
  EXPECT_EQ(names(), (QStringList{"arquivo", "Viagem"}));
}

TEST_F(TheOpenPanel, handsBackTheSelectionInListOrder) {
  ask(photosAndFolders());
  m_chooser.select(3);
  m_chooser.select(1, /*toggle=*/true);
  EXPECT_TRUE(m_chooser.canChoose());
  m_chooser.confirm();
  ASSERT_EQ(m_answers, 1);
  EXPECT_EQ(m_chosen, (QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos/Viagem")),
                                   QUrl::fromLocalFile(q(m_dir / "Fotos/IMG_10.jpg"))}));
  EXPECT_FALSE(m_chooser.active());
}

TEST_F(TheOpenPanel, extendsASelectionWithShiftAndKeepsOneRowWhenNotMultiple) {
  ask(photosAndFolders());
  m_chooser.select(0);
  m_chooser.select(2, false, /*extend=*/true);
  EXPECT_EQ(m_chooser.entries()->selectedRows(), (QList<int>{0, 1, 2}));
  ask({.chooseFiles = true, .chooseFolders = false, .multiple = false});
  m_chooser.select(2);
  m_chooser.select(3, true);
  EXPECT_EQ(m_chooser.entries()->selectedRows(), (QList<int>{3}));
}

TEST_F(TheOpenPanel, choosesTheFolderOnShowWhenNothingIsSelectedInAFolderPanel) {
  ask({.chooseFiles = false, .chooseFolders = true, .prompt = "Usar esta pasta"});
  m_chooser.activate(1);  // opens "Viagem"
  ASSERT_TRUE(waitFor([&] { return !m_chooser.loading(); }, 5000));
  EXPECT_EQ(m_chooser.folderName(), "Viagem");
  m_chooser.confirm();
  EXPECT_EQ(m_chosen, (QList<QUrl>{QUrl::fromLocalFile(q(m_dir / "Fotos/Viagem"))}));
}

TEST_F(TheOpenPanel, answersNothingWhenCancelledAndKeepsOnePanelAtATime) {
  ask(photosAndFolders());
  // A second request while the panel is open only brings the panel back.
  m_chooser.choose({.chooseFiles = false}, [this](const QList<QUrl>&) { m_answers += 100; });
  EXPECT_TRUE(m_chooser.choosesFiles());
  m_chooser.select(2);
  m_chooser.cancel();
  EXPECT_EQ(m_answers, 0);
  EXPECT_FALSE(m_chooser.active());
  EXPECT_FALSE(m_chooser.canChoose());
}

TEST_F(TheOpenPanel, opensOverTheMainWindowWhenThePhotosAreChosenThere) {
  open();
  // The application's own panel serves its model through NimbraApp::dialogs().
  FileChooser::shared()->choose(photosAndFolders(), [this](const QList<QUrl>& urls) {
    m_model->add(urls);
  });
  QQuickWindow* panel = m_app->window(NimbraApp::chooserWindow);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->transientParent(), m_window);
  FileChooser::shared()->goTo(q(m_dir / "Fotos"));
  ASSERT_TRUE(waitFor([&] { return !FileChooser::shared()->loading(); }, 5000));
  FileChooser::shared()->select(3);
  QMetaObject::invokeMethod(find("chooserConfirmButton", panel), "clicked");
  EXPECT_FALSE(panel->isVisible());
  ASSERT_TRUE(waitFor([&] { return m_model->items().size() == 1; }, 5000));
  EXPECT_EQ(m_model->items().at(0).url, q(m_dir / "Fotos/IMG_10.jpg"));
  m_model->cancelAll();
}
