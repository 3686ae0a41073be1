// The About window and the notices window, over the notices and landscapes the build installs
// beside the test programs.
#include <QDesktopServices>
#include <QFileInfo>

#include "AppInfo.h"
#include "LicensesModel.h"
#include "ResourceFolder.h"
#include "ViewFixture.h"

class TheAboutWindows : public ViewTest {
 protected:
  QQuickWindow* openAbout() {
    QQuickWindow* about = m_app->openWindow(NimbraApp::aboutWindow);
    EXPECT_TRUE(about && QTest::qWaitForWindowExposed(about));
    return about;
  }
  QQuickWindow* openLicenses() {
    QQuickWindow* licenses = m_app->openWindow(NimbraApp::licensesWindow);
    EXPECT_TRUE(licenses && QTest::qWaitForWindowExposed(licenses));
    return licenses;
  }
  QString textOf(QQuickWindow* window, const char* name) {
    QObject* object = find(name, window);
    return object ? object->property("text").toString() : QString();
  }
  // The object, or null while there is none yet.
  static QObject* lookup(QQuickWindow* window, const char* name) {
    return window->findChild<QObject*>(QString::fromLatin1(name));
  }
  // The visible items of the window with this objectName, in its visual tree.
  static QList<QQuickItem*> visibleNamed(QQuickWindow* window, const QString& prefix) {
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->objectName().startsWith(prefix) && item->isVisible()) found.append(item);
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(window->contentItem());
    return found;
  }
};

TEST_F(TheAboutWindows, aboutTellsTheVersionTheEncodersAndOpensTheNotices) {
  open();
  QQuickWindow* about = openAbout();
  EXPECT_EQ(about->title(), "Acerca do Nimbra");
  EXPECT_EQ(about->size(), QSize(380, 470));
  EXPECT_EQ(about->minimumSize(), about->maximumSize());

  EXPECT_EQ(textOf(about, "versionLine"),
            QStringLiteral("Versão %1 (%2)").arg(AppInfo::version(), AppInfo::buildNumber()));
  EXPECT_EQ(AppInfo::version(), QStringLiteral(NIMBRA_VERSION));
  EXPECT_EQ(textOf(about, "tagline"), "Fotografias mais leves. A mesma qualidade.");
  EXPECT_EQ(textOf(about, "websiteButton"), AppInfo().website().host());
  EXPECT_TRUE(AppInfo().website().scheme().startsWith("http"));

  // The footer names jpegli only where the encoder beside Nimbra is jpegli: the build links
  // the system's, or builds its own over libjpeg-turbo.
  const QFileInfo encoder(Platform::resourceFolder() + "/../../libexec/nimbra/cjpegli");
  ASSERT_TRUE(encoder.exists());
  const bool ownEncoder = !encoder.isSymLink();
  EXPECT_EQ(textOf(about, "madeWith"), ownEncoder
                                           ? "Feito com libjxl e libjpeg-turbo, de código aberto."
                                           : "Feito com libjxl e jpegli, de código aberto.");
  EXPECT_FALSE(textOf(about, "makerNotice").isEmpty());

  // No backdrop photo yet: the plain gradients only.
  auto* photo = qobject_cast<QQuickItem*>(find("aboutPhoto", about));
  ASSERT_NE(photo, nullptr);
  EXPECT_FALSE(photo->isVisible());

  QMetaObject::invokeMethod(find("noticesButton", about), "clicked");
  QQuickWindow* licenses = m_app->window(NimbraApp::licensesWindow);
  ASSERT_NE(licenses, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(licenses));
}

TEST_F(TheAboutWindows, showNimbrasIconFromTheBuildTreeAsEveryWindowDoes) {
  open();
  QQuickWindow* about = openAbout();
  auto* icon = qobject_cast<QQuickItem*>(find("aboutIcon", about));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_TRUE(waitFor([&] { return icon->property("status").toInt() == 1; }, 5000));  // Ready
  // The wordmark stays below the icon.
  auto* wordmark = qobject_cast<QQuickItem*>(find("aboutWordmark", about));
  ASSERT_NE(wordmark, nullptr);
  EXPECT_GE(wordmark->mapToScene({0, 0}).y(), icon->mapToScene({0, icon->height()}).y());

  // Every window, the task switcher's source too, carries the same icon: its middle is the
  // opaque tile.
  m_app->openWindow(NimbraApp::settingsWindow);
  m_app->openWindow(NimbraApp::licensesWindow);
  for (const char* name : {NimbraApp::mainWindow, NimbraApp::settingsWindow, NimbraApp::aboutWindow,
                           NimbraApp::licensesWindow}) {
    SCOPED_TRACE(name);
    QQuickWindow* window = m_app->window(name);
    ASSERT_NE(window, nullptr);
    const QImage image = window->icon().pixmap(48).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(24, 24).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  }
}

TEST_F(TheAboutWindows, aboutShowsTheRotatingPhotoSoftlyBehindItsText) {
  addLandscape("lake.jxl", "Lake", "Ana Lima");
  open();
  ASSERT_TRUE(waitFor([&] { return m_wallpapers->hasImage(); }));
  QQuickWindow* about = openAbout();
  QObject* photo = find("aboutPhoto", about);
  ASSERT_NE(photo, nullptr);
  ASSERT_TRUE(waitFor([&] { return photo->property("status").toInt() == 1; }, 10000));
  EXPECT_TRUE(qobject_cast<QQuickItem*>(photo)->isVisible());
  // Made at the window's size, to be drawn as it is.
  EXPECT_EQ(photo->property("implicitWidth").toReal(), 380);
  EXPECT_EQ(photo->property("implicitHeight").toReal(), 470);
}

TEST_F(TheAboutWindows, noticesListTheCreditsThenTheComponentsAndShowTheChosenPage) {
  addLandscape("lake.jxl", "Lake at dawn", "Ana Lima");
  addLandscape("hill.jxl", "Hill", "Rui Sá");
  open();
  QQuickWindow* licenses = openLicenses();
  LicensesModel& model = m_app->licenses();
  EXPECT_GE(licenses->minimumSize().width(), 680);
  EXPECT_GE(licenses->minimumSize().height(), 440);

  // At first the photo credits: one row per included landscape, each with its link.
  EXPECT_EQ(model.selection(), "photos");
  EXPECT_EQ(licenses->title(), "Fotografias de fundo");
  ASSERT_NE(find("creditsPage", licenses), nullptr);
  EXPECT_EQ(textOf(licenses, "creditsNote"),
            "Paisagens incluídas nos pacotes de fundos de ambiente de trabalho do Debian, usadas "
            "ao abrigo da licença de cada fotografia.");
  EXPECT_TRUE(waitFor([&] { return visibleNamed(licenses, "creditRow_").size() == 2; }, 3000));
  EXPECT_EQ(visibleNamed(licenses, "creditPageLink").size(), 2);
  EXPECT_EQ(visibleNamed(licenses, "creditPageLink").first()->property("text"), "Ver a origem");
  EXPECT_EQ(visibleNamed(licenses, "creditAuthor").first()->property("text"), "por Ana Lima");

  // Choosing a notice shows its text as the file holds it, in the window's title its name.
  const LicensesModel::Entry& zlib =
      *std::find_if(model.entries().begin(), model.entries().end(),
                    [](const LicensesModel::Entry& entry) { return entry.title == "zlib"; });
  QQuickItem* row = nullptr;
  EXPECT_TRUE(waitFor(
      [&] {
        const auto rows = visibleNamed(licenses, "licensesRow_zlib.txt");
        row = rows.isEmpty() ? nullptr : rows.first();
        if (!row) {
          QMetaObject::invokeMethod(find("licensesList", licenses), "positionViewAtEnd");
        }
        return row != nullptr;
      },
      3000));
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(licenses, Qt::LeftButton, {}, row->mapToScene(QPointF(30, 14)).toPoint());
  EXPECT_EQ(model.selection(), "zlib.txt");
  EXPECT_EQ(licenses->title(), "zlib");
  EXPECT_TRUE(waitFor([&] { return lookup(licenses, "noticePage") != nullptr; }, 3000));
  EXPECT_EQ(textOf(licenses, "noticeTitle"), "zlib");
  EXPECT_EQ(textOf(licenses, "noticeText"), LicensesModel::text(zlib));
  EXPECT_TRUE(find("noticeText", licenses)->property("selectByMouse").toBool());

  // The arrow keys move along the list.
  QTest::keyClick(licenses, Qt::Key_Up);
  EXPECT_EQ(model.rowOf(model.selection()), model.rowOf("zlib.txt") - 1);

  // Closed and opened again, the window keeps its page.
  licenses->close();
  licenses = openLicenses();
  EXPECT_EQ(model.rowOf(model.selection()), model.rowOf("zlib.txt") - 1);

  // A selection that names nothing shows the placeholder.
  model.setSelection("gone.txt");
  EXPECT_TRUE(waitFor(
      [&] {
        auto* placeholder = qobject_cast<QQuickItem*>(lookup(licenses, "licensesPlaceholder"));
        return placeholder && placeholder->isVisible();
      },
      3000));
  EXPECT_EQ(licenses->title(), "Licenças e créditos");
}
