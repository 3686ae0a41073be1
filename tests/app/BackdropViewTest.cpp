// The main window's backdrop: the aurora where there is no photo, the rotating photo with its
// credit, the session's own picture over it, the controls, the cross-fade, and the glass that
// shows the blurred backdrop; and the drawing pieces under them, on their own.
#include <QtQml/qqml.h>

#include <QDesktopServices>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickView>

#include "AuroraWallpaper.h"
#include "BackdropComposition.h"
#include "BackdropLook.h"
#include "BackdropPhoto.h"
#include "BackdropSource.h"
#include "BlurredCopy.h"
#include "GlassBackdrop.h"
#include "GlassPane.h"
#include "MeshGradient.h"
#include "Shell.h"
#include "ViewFixture.h"

namespace {

// Records the web pages the application asks the desktop to open, in place of a browser.
class OpenedLinks : public QObject {
  Q_OBJECT
 public:
  OpenedLinks() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
  }
  ~OpenedLinks() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  }
  QList<QUrl> opened;
 public Q_SLOTS:
  void open(const QUrl& url) { opened.append(url); }
};

// The grey level of a pixel, and its opacity, 0 … 1.
double grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)) / 255.0; }
double alpha(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) / 255.0; }

}  // namespace

class TheBackdrop : public ViewTest {
 protected:
  BackdropSource* picture() { return &m_app->backdrop(); }
  bool showsPhoto() {
    return waitFor([&] { return picture()->hasPicture(); }, 30000);
  }
  BackdropPhoto* photo() { return m_window->findChild<BackdropPhoto*>("backdropPhoto"); }
  QList<QQuickItem*> glassPanes() { return itemsNamed(QStringLiteral("glassPane")); }

  // Whether the window, once the photo on show has faded in, shows its composed picture as it
  // is, in the open area left of the side panel (the window buttons may show in the top-left
  // corner, the backdrop's controls in the bottom-left one).
  bool showsComposedPicture() {
    return waitFor(
        [&] {
          if (photo()->shownId() != picture()->pictureId() || photo()->fade() < 1.0) return false;
          const QPoint open(m_window->width() / 4, m_window->height() / 3);
          return m_window->grabWindow().pixel(open) == photo()->composed().pixel(open);
        },
        30000);
  }

  QStringList m_credits;
};

TEST_F(TheBackdrop, showsTheAuroraWhileThereIsNoPhotoAndStopsItWhenHidden) {
  open();
  // Nothing to show: no landscapes.
  EXPECT_TRUE(m_wallpapers->isRotating());
  EXPECT_FALSE(picture()->hasPicture());
  EXPECT_TRUE(shown("aurora"));
  EXPECT_TRUE(read("aurora", "animating").toBool());
  EXPECT_EQ(photo()->shownId(), 0);
  EXPECT_FALSE(photo()->covering());
  EXPECT_FALSE(shown("creditLink", false));
  // Glass over the aurora shows the aurora itself through its fill.
  ASSERT_FALSE(glassPanes().isEmpty());
  for (QQuickItem* pane : glassPanes()) EXPECT_FALSE(pane->isVisible());

  m_window->hide();
  EXPECT_TRUE(waitFor([&] { return !read("aurora", "animating").toBool(); }, 2000));
  m_window->show();
  EXPECT_TRUE(waitFor([&] { return read("aurora", "animating").toBool(); }, 2000));
}

TEST_F(TheBackdrop, crossFadesToTheFirstLandscapeAndShowsItsCredit) {
  addLandscape("lake.jxl", "Lake at dawn", "Ana Lima");
  OpenedLinks links;
  open();
  ASSERT_TRUE(showsPhoto());
  EXPECT_FALSE(picture()->showsSessionPhoto());

  // The photo fades in over 1.2 seconds rather than at once, over the aurora, which then
  // stops.
  ASSERT_TRUE(waitFor([&] { return photo()->shownId() == picture()->pictureId(); }, 5000));
  QTest::qWait(300);
  EXPECT_GT(photo()->fade(), 0.0);
  EXPECT_LT(photo()->fade(), 1.0);
  EXPECT_TRUE(shown("aurora"));
  EXPECT_TRUE(waitFor([&] { return photo()->fade() == 1.0; }, 2000));
  EXPECT_FALSE(shown("aurora", false));
  EXPECT_FALSE(read("aurora", "animating").toBool());
  // Composed at the window's size in device pixels, to be drawn as it is.
  EXPECT_EQ(photo()->composed().size(), m_window->size() * m_window->effectiveDevicePixelRatio());

  // Every glass surface on show shows the blurred photo behind it.
  EXPECT_TRUE(waitFor(
      [&] {
        int showing = 0;
        for (QQuickItem* pane : glassPanes()) {
          if (!pane->parentItem()->isVisible()) continue;
          if (!pane->isVisible()) return false;
          ++showing;
        }
        return showing > 0;
      },
      2000));

  EXPECT_TRUE(shown("creditLink"));
  EXPECT_EQ(text("creditText"), "Foto de Ana Lima");
  QTest::mouseClick(
      m_window, Qt::LeftButton, {},
      qobject_cast<QQuickItem*>(find("creditLink"))->mapToScene(QPointF(5, 5)).toPoint());
  EXPECT_EQ(links.opened, QList<QUrl>({QUrl("https://example.org/lake.jxl")}));
}

TEST_F(TheBackdrop, showsTheSessionsOwnPictureOverTheLandscapeWithoutItsCredit) {
  addLandscape("lake.jxl", "Lake", "Ana Lima");
  writeJpegPhoto(m_dir / "photos" / "a.jpg", 800, 600);
  open(std::nullopt);
  ASSERT_TRUE(showsPhoto());
  const int landscape = picture()->pictureId();
  ASSERT_TRUE(shown("creditLink"));

  m_model->add({QUrl::fromLocalFile(q(m_dir / "photos" / "a.jpg"))});
  ASSERT_TRUE(waitFor([&] { return picture()->showsSessionPhoto(); }));
  EXPECT_NE(picture()->pictureId(), landscape);
  EXPECT_EQ(picture()->blurred()->width, BlurredCopy::longSide);
  EXPECT_FALSE(shown("creditLink", false));
  EXPECT_TRUE(showsComposedPicture());

  // The rotation goes on underneath without showing through.
  m_wallpapers->next();
  QTest::qWait(300);
  EXPECT_TRUE(picture()->showsSessionPhoto());

  // Cleared: back to the landscape, with its credit.
  m_model->scheduler().cancelAll();
  m_model->clearFinished();
  ASSERT_TRUE(m_model->backdropPhoto().isEmpty());
  EXPECT_FALSE(picture()->showsSessionPhoto());
  EXPECT_TRUE(picture()->hasPicture());
  EXPECT_TRUE(shown("creditLink"));
  EXPECT_TRUE(showsComposedPicture());
}

// The photo the session names is the first of the photos added last: shown at its own size
// once decoded, kept while the list holds pending photos, gone once the list is cleared.
TEST_F(TheBackdrop, showsTheSessionsFirstPhotoUntilItsListIsCleared) {
  open();
  writeJpegPhoto(m_dir / "a.jpg", 300, 200);
  writeFile(m_dir / "b.jpg", "unreadable");
  m_model->addPaths({q(m_dir / "a.jpg"), q(m_dir / "b.jpg")});
  ASSERT_TRUE(waitForReport(*m_model));
  ASSERT_TRUE(waitFor([&] { return picture()->showsSessionPhoto(); }));
  EXPECT_EQ(picture()->photo()->width, 300);  // the first photo, at its own size

  m_model->scheduler().togglePause();
  m_model->addPaths({q(m_dir / "a.jpg")});
  m_model->clearFinished();
  ASSERT_EQ(m_model->items().size(), 1);
  EXPECT_TRUE(picture()->showsSessionPhoto());
  m_model->sessionEnd().clearReport();
  m_model->scheduler().cancelAll();
  ASSERT_TRUE(waitForReport(*m_model));
  m_model->clearFinished();
  EXPECT_TRUE(m_model->items().isEmpty());
  EXPECT_FALSE(picture()->showsSessionPhoto());
  EXPECT_FALSE(picture()->hasPicture());  // no landscapes here: the aurora again
}

TEST_F(TheBackdrop, offersTheFolderInItsMenuOnceOneWasChosen) {
  writeJpegPhoto(m_dir / "Férias" / "a.jpg", 120, 80);
  writeJpegPhoto(m_dir / "Férias" / "b.jpg", 120, 80);
  open();
  QMetaObject::invokeMethod(find("wallpaperMenuButton"), "clicked");
  ASSERT_TRUE(waitFor([&] { return read("wallpaperMenu", "opened").toBool(); }, 3000));
  EXPECT_FALSE(read("folderEntry", "visible").toBool());
  EXPECT_TRUE(read("landscapesEntry", "marked").toBool());

  m_dialogs->answer = {QUrl::fromLocalFile(q(m_dir / "Férias"))};
  QMetaObject::invokeMethod(find("chooseFolderEntry"), "triggered");
  ASSERT_EQ(m_dialogs->panels.size(), 1);
  EXPECT_EQ(m_dialogs->panels.first().prompt, "Usar como fundo");
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::folder);
  EXPECT_TRUE(read("folderEntry", "visible").toBool());
  EXPECT_EQ(text("folderEntry"), "Pasta “Férias”");
  EXPECT_TRUE(read("folderEntry", "marked").toBool());
  EXPECT_FALSE(read("landscapesEntry", "marked").toBool());
  ASSERT_TRUE(showsPhoto());
  // A photo of the user's own has no credit.
  EXPECT_FALSE(shown("creditLink", false));

  const QString shownFirst = *m_wallpapers->lastPath();
  QMetaObject::invokeMethod(find("nextWallpaperEntry"), "triggered");
  EXPECT_NE(*m_wallpapers->lastPath(), shownFirst);

  QMetaObject::invokeMethod(find("landscapesEntry"), "triggered");
  EXPECT_EQ(m_wallpapers->source(), Wallpapers::Source::landscapes);
  // No landscapes here: back to the aurora.
  EXPECT_TRUE(waitFor([&] { return !picture()->hasPicture(); }, 2000));
  EXPECT_TRUE(shown("aurora"));
}

TEST_F(TheBackdrop, sitsItsControlsInTheOpenAreasBottomLeadingCorner) {
  open();
  auto* controls = qobject_cast<QQuickItem*>(find("wallpaperControls"));
  auto* area = qobject_cast<QQuickItem*>(find("leftArea"));
  ASSERT_TRUE(controls && area);
  const QRectF placed = controls->mapRectToItem(area, controls->boundingRect());
  EXPECT_EQ(placed.left(), 18);
  EXPECT_EQ(area->height() - placed.bottom(), 18);
  EXPECT_EQ(read("wallpaperMenuButton", "tooltip").toString(), "Fundo da janela");
}

// ---- The drawing pieces on their own

TEST(AMeshGradient, takesEachCornersColourAndCoversItsWholeImage) {
  MeshGradient::Colors colors;
  for (int i = 0; i < 9; ++i) colors[i] = QColor::fromRgb(i * 30, 255 - i * 25, 100);
  const QImage image = MeshGradient::render(AuroraWallpaper::points(12345.6), colors, {64, 48});
  ASSERT_EQ(image.size(), QSize(64, 48));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
  }
  // The corners stay where they are, and keep their colours.
  const auto near = [](QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= 6 &&
           std::abs(qGreen(pixel) - colour.green()) <= 6 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 6;
  };
  EXPECT_TRUE(near(image.pixel(0, 0), colors[0]));
  EXPECT_TRUE(near(image.pixel(63, 0), colors[2]));
  EXPECT_TRUE(near(image.pixel(0, 47), colors[6]));
  EXPECT_TRUE(near(image.pixel(63, 47), colors[8]));
  // On the regular grid the centre point lies at the middle, in its own colour.
  const QImage regular = MeshGradient::render(MeshGradient::regularGrid(), colors, {65, 49});
  EXPECT_TRUE(near(regular.pixel(32, 24), colors[4]));
}

TEST(TheAurora, movesItsEdgePointsOnlyAlongTheirEdges) {
  for (double t : {0.0, 1.0, 777.7, 7.9e8}) {
    const MeshGradient::Points p = AuroraWallpaper::points(t);
    EXPECT_EQ(p[0], QPointF(0, 0));
    EXPECT_EQ(p[2], QPointF(1, 0));
    EXPECT_EQ(p[6], QPointF(0, 1));
    EXPECT_EQ(p[8], QPointF(1, 1));
    EXPECT_EQ(p[1].y(), 0);
    EXPECT_EQ(p[7].y(), 1);
    EXPECT_EQ(p[3].x(), 0);
    EXPECT_EQ(p[5].x(), 1);
    EXPECT_NEAR(p[4].x(), 0.52, 0.16 + 1e-6);
    EXPECT_NEAR(p[4].y(), 0.48, 0.14 + 1e-6);
  }
  // It moves.
  EXPECT_NE(AuroraWallpaper::points(0)[4], AuroraWallpaper::points(5)[4]);
  EXPECT_LE(1000.0 / AuroraWallpaper::frameInterval, 24.0);
}

// Glass shows the blurred photo as the window shows it behind glass: the lower half darkened,
// and the trailing band darker still, where the band covers the lower half's darkening.
TEST(AGlassBackdrop, composesThePhotoWithTheBackdropsDarkening) {
  QImage photo(400, 270, QImage::Format_RGB32);
  photo.fill(qRgb(200, 200, 200));
  BackdropLook look;
  look.setShading({.bottom = 0.35, .band = 0.26, .ramp = 460, .solid = 260});
  GlassBackdrop backdrop;
  backdrop.setSize({1100, 740});
  backdrop.setLook(&look);
  backdrop.setImage(photo);
  const QImage composed = backdrop.composed();
  ASSERT_FALSE(composed.isNull());
  const int right = composed.width() - 1, bottom = composed.height() - 1;
  const double base = 200 / 255.0;
  EXPECT_NEAR(grey(composed, 0, 0), base, 0.01);
  EXPECT_NEAR(grey(composed, 0, bottom), base * 0.65, 0.02);
  EXPECT_NEAR(grey(composed, right, 0), base * 0.74, 0.01);
  EXPECT_NEAR(grey(composed, right, bottom), base * 0.74, 0.02);
  // Left of the band's ramp, nothing of the band.
  EXPECT_NEAR(grey(composed, (1100 - 730) / 3, 0), base, 0.01);
}

// The backdrop over a photo, composed at the window's size in device pixels: the lower half
// darkened, and over the trailing band the blurred copy under black, replacing the lower half's
// darkening where the band is solid.
class ABackdropComposition : public testing::TestWithParam<double> {};

TEST_P(ABackdropComposition, darkensThePhotoAsTheBackdropDoesAtAnyPixelRatio) {
  const double ratio = GetParam();
  QImage photo(400, 270, QImage::Format_RGB32);
  photo.fill(qRgb(200, 200, 200));
  const QSize pixels = QSize(1100, 740) * ratio;
  const QImage composed = BackdropComposition::compose(
      photo, photo, pixels, ratio, {.bottom = 0.35, .band = 0.26, .ramp = 460, .solid = 260});
  ASSERT_EQ(composed.size(), pixels);
  EXPECT_FALSE(composed.hasAlphaChannel());
  const int right = pixels.width() - 1, bottom = pixels.height() - 1;
  const double base = 200 / 255.0;
  EXPECT_NEAR(grey(composed, 0, 0), base, 0.01);
  EXPECT_NEAR(grey(composed, 0, bottom), base * 0.65, 0.01);
  EXPECT_NEAR(grey(composed, right, 0), base * 0.74, 0.01);
  EXPECT_NEAR(grey(composed, right, bottom), base * 0.74, 0.01);
  // Halfway along the ramp the band is half there; before the ramp, not at all.
  EXPECT_NEAR(grey(composed, int((1100 - 260 - 230) * ratio), 0), base * 0.87, 0.02);
  EXPECT_NEAR(grey(composed, int((1100 - 730) * ratio), 0), base, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ABackdropComposition, testing::Values(1.0, 2.0));

TEST(TheBackdropComposition, coversTheAreaWithTheMiddleOfThePhoto) {
  // Red over the left three eighths, blue beyond: the middle half of this wide photo covers a
  // square-ish area, red over its first quarter.
  QImage photo(400, 100, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  QPainter(&photo).fillRect(0, 0, 150, 100, Qt::red);
  const QImage composed = BackdropComposition::compose(photo, {}, {200, 100}, 1, {});
  ASSERT_EQ(composed.size(), QSize(200, 100));
  EXPECT_EQ(composed.pixel(10, 50), qRgb(255, 0, 0));
  EXPECT_EQ(composed.pixel(40, 50), qRgb(255, 0, 0));
  EXPECT_EQ(composed.pixel(60, 50), qRgb(0, 0, 255));
  EXPECT_EQ(composed.pixel(199, 99), qRgb(0, 0, 255));
  EXPECT_TRUE(BackdropComposition::compose({}, {}, {200, 100}, 1, {}).isNull());
}

// Over the aurora the band is only its black, drawn into the aurora's own small picture.
TEST(TheAurora, carriesTheBackdropsDarkeningInItsPicture) {
  QImage picture(110, 74, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  AuroraWallpaper::darken(picture, {1100, 740},
                          {.bottom = 0.35, .band = 0.26, .ramp = 460, .solid = 260});
  EXPECT_NEAR(grey(picture, 0, 0), 1.0, 0.01);
  EXPECT_NEAR(grey(picture, 0, 73), 0.65, 0.01);
  EXPECT_NEAR(grey(picture, 109, 0), 0.74, 0.01);
  EXPECT_NEAR(grey(picture, 109, 73), 0.74, 0.01);
  EXPECT_NEAR(grey(picture, 61, 0), 0.87, 0.01);  // the ramp's middle, 610 points in
  EXPECT_NEAR(alpha(picture, 109, 73), 1.0, 0.001);
}

// A pane follows the backdrop under it when anything it lies in moves or scales.
TEST(AGlassPane, showsThePartOfTheBackdropUnderItWhereverItGoes) {
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(view.engine());
  component.setData(R"(
      import QtQuick
      import Nimbra.Design
      Item {
          width: 600; height: 400
          BackdropLook { id: look; objectName: "look"; fadeDuration: 200 }
          GlassBackdrop { objectName: "backdrop"; anchors.fill: parent; look: look }
          Item {
              objectName: "box"
              x: 100; y: 50; width: 200; height: 100
              GlassPane { objectName: "pane"; x: 10; y: 10; width: 50; height: 30; radius: 8 }
          }
      })",
                    QUrl());
  auto* root = qobject_cast<QQuickItem*>(component.create());
  ASSERT_NE(root, nullptr) << component.errorString().toStdString();
  root->setParentItem(view.contentItem());
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  auto* look = root->findChild<BackdropLook*>("look");
  auto* backdrop = root->findChild<GlassBackdrop*>("backdrop");
  auto* pane = root->findChild<GlassPane*>("pane");
  auto* box = root->findChild<QQuickItem*>("box");
  EXPECT_FALSE(pane->showing());
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  backdrop->setImage(photo);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane->showing(); }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane->area() == QRectF(110, 60, 50, 30); }, 2000));

  // The pane's middle, in the window, shows the photo's colour: the photo at first, then the
  // one that fades in over it, and still that one after the pane has moved.
  const auto paneShows = [&](QColor colour) {
    return QTest::qWaitFor(
        [&] {
          const QPointF middle = pane->mapToScene(QPointF(pane->width() / 2, pane->height() / 2));
          const QColor shown = view.grabWindow().pixelColor(middle.toPoint());
          return std::abs(shown.red() - colour.red()) < 8 &&
                 std::abs(shown.green() - colour.green()) < 8 &&
                 std::abs(shown.blue() - colour.blue()) < 8;
        },
        3000);
  };
  EXPECT_TRUE(paneShows(Qt::darkCyan));
  // The new photo, fading in as the window's backdrop shows it: red on the window's left half,
  // green on its right.
  photo.fill(Qt::darkRed);
  QPainter(&photo).fillRect(150, 0, 150, 200, Qt::darkGreen);
  look->beginFade();
  backdrop->setImage(photo);
  EXPECT_TRUE(paneShows(Qt::darkRed));

  box->setX(300);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane->area() == QRectF(310, 60, 50, 30); }, 2000));
  EXPECT_TRUE(paneShows(Qt::darkGreen));
  box->setScale(2);  // about the box's centre (400, 100)
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane->area() == QRectF(220, 20, 100, 60); }, 2000));
  delete root;
}

TEST(TheShell, opensOnlyWebPages) {
  OpenedLinks links;
  Shell shell{AppContext{}};
  EXPECT_TRUE(shell.openLink(QUrl("https://example.org/photo")));
  EXPECT_TRUE(shell.openLink(QUrl("http://example.org/")));
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                              "https:///no-host", "", "mailto:a@example.org"}) {
    EXPECT_FALSE(shell.openLink(QUrl(refused))) << refused;
  }
  EXPECT_EQ(links.opened.size(), 2);
}

#include "BackdropViewTest.moc"
