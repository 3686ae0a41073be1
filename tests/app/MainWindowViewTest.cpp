// The main window as a person meets it, over the real session model and the real cjxl.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>

#include "SizeText.h"
#include "ViewFixture.h"
#include "Vocabulary.h"

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// View tests of the main window; the helpers write real photos and send pointer moves straight to
// a window.
class AMainWindow : public ViewTest {
 protected:
  // Three real photos in a folder, for a batch through the real encoder.
  std::filesystem::path threePhotos() {
    // Writes a.jpg, b.jpg and c.jpg at 640 × 480 into m_dir/photos and returns that folder, ready
    // for addPaths or a drop.
    const auto folder = m_dir / "photos";
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) writeJpegPhoto(folder / name, 640, 480);
    return folder;
  }

  void moveTo(QQuickWindow* window, QPointF position) {
    // A move with no button held; the global position is mapped from the window position, and
    // sendEvent delivers it at once, so a property read just after already sees its effect.
    QMouseEvent move(QEvent::MouseMove, position, window->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
  }
  // Reads the buttonsVisible property of the object named "windowChrome".
  bool buttonsVisible() { return read("windowChrome", "buttonsVisible").toBool(); }
};

TEST_F(AMainWindow, opensAtItsDefaultSizeWithTheStartPanel) {
  open();
  EXPECT_EQ(m_window->title(), "Nimbra");
  EXPECT_EQ(m_window->size(), QSize(1100, 740));
  EXPECT_EQ(m_window->minimumSize(), QSize(900, 640));
  EXPECT_TRUE(m_window->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(shown("heroDrop"));
  EXPECT_FALSE(shown("progressHero", false));
  EXPECT_FALSE(shown("listToolbar", false));
  EXPECT_EQ(text("heroTitle"), "Arraste as suas fotografias");
  EXPECT_EQ(read("dropSymbol", "name").toString(), "photo.stack");
  // Nothing saved yet: no lifetime line.
  EXPECT_FALSE(shown("lifetimeLine", false));
}

TEST_F(AMainWindow, showsTheLifetimeSavingFromTheFirstByte) {
  open();
  // One photo and one byte are the smallest non-zero lifetime values, which is enough for the line
  // to show.
  m_model->preferences().setLifetimePhotos(1);
  m_model->preferences().setLifetimeSaved(1);
  EXPECT_TRUE(shown("lifetimeLine"));
  // No singular form: "fotografias" even for one photo.
  EXPECT_EQ(text("lifetimeText"), "Já poupou " + fileSizeString(1) + " em 1 fotografias");
  // Setting only the saved bytes back to 0 hides the line again while the photo count stays at 1,
  // so its visibility follows the bytes saved.
  m_model->preferences().setLifetimeSaved(0);
  EXPECT_FALSE(shown("lifetimeLine", false));
}

TEST_F(AMainWindow, answersADragOverTheEmptyWindowInItsStartPanel) {
  open();
  QMimeData photos;
  photos.setUrls({QUrl::fromLocalFile(q(m_dir / "a.jpg"))});
  // A copy drag of one local photo entering the empty window at (500, 300).
  QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &photos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_window, &enter);
  // Entering marks the window as a drop target, and the start panel's symbol changes from
  // "photo.stack" to "arrow.down"; the leave below undoes both.
  EXPECT_TRUE(m_app->windowState().isDropTargeted());
  EXPECT_EQ(read("dropSymbol", "name").toString(), "arrow.down");
  // The overlay belongs to a window with photos in it.
  EXPECT_FALSE(shown("dropOverlay", false));
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(m_window, &leave);
  EXPECT_FALSE(m_app->windowState().isDropTargeted());
  EXPECT_EQ(read("dropSymbol", "name").toString(), "photo.stack");
}

TEST_F(AMainWindow, addsWhatIsDroppedAndShowsTheOverlayOverAFullList) {
  const auto folder = threePhotos();
  // A text file is dropped alongside the folder, and the item count below stays at 3, so the
  // folder's photos are taken and the text file is not.
  writeFile(m_dir / "notes.txt", "not a photo");
  open();
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(q(m_dir / "notes.txt")), QUrl::fromLocalFile(q(folder))});
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_window, &enter);
  // The drop follows the enter, as in a real drag, and clears the drop-target state.
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_window, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_FALSE(m_app->windowState().isDropTargeted());
  // Adding the dropped paths finishes later, so the test polls for up to 10 seconds.
  ASSERT_TRUE(waitFor([&] { return m_model->items().size() == 3; }, 10000));

  // The same enter event, sent again now that the list has rows, brings up the overlay instead of
  // the start panel.
  QCoreApplication::sendEvent(m_window, &enter);
  EXPECT_TRUE(shown("dropOverlay"));
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(m_window, &leave);
  EXPECT_FALSE(shown("dropOverlay", false));
  // Cancels the queued conversions so they do not carry on after the checks.
  m_model->scheduler().cancelAll();
}

TEST_F(AMainWindow, followsABatchThroughTheProgressPanelTheToolbarAndTheRows) {
  const auto folder = threePhotos();
  open();
  // Held queued first, so that what shows before the first result can be looked at.
  m_model->scheduler().togglePause();
  // Paused, the three photos are queued but none has a result, so the caption reads "0 de 3
  // fotografias".
  m_model->addPaths({q(folder)});
  EXPECT_TRUE(shown("progressHero"));
  EXPECT_FALSE(shown("heroDrop", false));
  EXPECT_EQ(text("caption"), "0 de 3 fotografias");
  EXPECT_EQ(text("itemCount"), "3");
  EXPECT_TRUE(shown("pauseButton"));
  EXPECT_TRUE(shown("stopButton"));
  EXPECT_TRUE(shown("addButton"));
  EXPECT_FALSE(shown("revealButton", false));
  EXPECT_FALSE(shown("clearButton", false));
  // Resuming switches the centre label to "a otimizar" straight away.
  m_model->scheduler().togglePause();
  EXPECT_EQ(read("centreLabel", "text").toString(), "a otimizar");

  ASSERT_TRUE(waitForReport(*m_model));
  EXPECT_EQ(m_model->finishedCount(), 3);
  // The expected saving is formatted from the model's own totals with the same size formatter, so
  // the check holds whatever sizes the encoder produces.
  const QString saved = fileSizeString(m_model->totalOriginal() - m_model->totalNew());
  EXPECT_EQ(text("caption"), saved + " poupados  ·  3 fotografias");
  EXPECT_EQ(read("centreLabel", "text").toString(), "mais leve");
  EXPECT_FALSE(shown("pauseButton", false));
  EXPECT_FALSE(shown("stopButton", false));
  EXPECT_TRUE(shown("revealButton"));
  EXPECT_TRUE(shown("clearButton"));
  // The saving sweeps in, counted with a minus sign.
  ASSERT_TRUE(waitFor([&] { return m_model->heroSaving() > 0; }, 5000));
  // The first character must be U+2212, the minus sign, not the ASCII hyphen.
  EXPECT_EQ(read("percentage", "shown").toString().left(1), QString(QChar(0x2212)));

  // Every row: its name, its sizes and its saving badge; no divider under the last.
  const auto rows = itemsNamed(QStringLiteral("itemRow"));
  ASSERT_EQ(rows.size(), 3);
  for (QQuickItem* row : rows) {
    const auto* detail = row->findChild<QObject*>(QStringLiteral("rowDetail"));
    EXPECT_TRUE(detail->property("text").toString().contains(QStringLiteral("  →  ")));
    const auto* badge = row->findChild<QQuickItem*>(QStringLiteral("savingBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    const auto* divider = row->findChild<QQuickItem*>(QStringLiteral("rowDivider"));
    // With three rows the divider shows under indices 0 and 1 only.
    EXPECT_EQ(divider->isVisible(), row->property("index").toInt() != 2);
  }
}

TEST_F(AMainWindow, opensTheContextMenuOfTheRowItIsAskedFrom) {
  const auto folder = threePhotos();
  open();
  m_model->scheduler().togglePause();
  m_model->addPaths({q(folder)});
  QObject* menu = find("rowMenu");
  ASSERT_NE(menu, nullptr);
  // The row of the list's `index`th photo, once it has come into view.
  auto rowWithIndex = [&](int index) -> QQuickItem* {
    // Polls up to 3 seconds for the row with this index that is visible at full opacity, so rows
    // still fading in are passed over; gives nullptr if none turns up, which callers assert
    // against.
    QQuickItem* found = nullptr;
    waitFor(
        [&] {
          for (QQuickItem* row : itemsNamed(QStringLiteral("itemRow")))
            if (row->property("index").toInt() == index && row->isVisible() && row->opacity() == 1)
              found = row;
          return found != nullptr;
        },
        3000);
    return found;
  };
  auto entry = [&](int i) {
    // Asks the menu for its entry at position i; a null entry counts as not shown.
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    return item;
  };
  // Which of the menu's three entries show, after a right click on a row.
  auto entriesFor = [&](QQuickItem* row) {
    // The right click lands at the row's centre in scene coordinates, and the menu must then carry
    // that row's id as its itemId.
    const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseClick(m_window, Qt::RightButton, {}, centre.toPoint());
    EXPECT_TRUE(waitFor([&] { return menu->property("opened").toBool(); }, 3000));
    EXPECT_EQ(menu->property("itemId"), row->property("id"));
    QList<bool> shown;
    for (int i = 0; i < 3; ++i) shown.append(entry(i) && entry(i)->isVisible());
    return shown;
  };

  // A photo still waiting can only be shown where it is.
  QQuickItem* waiting = rowWithIndex(2);
  ASSERT_NE(waiting, nullptr);
  // Row 2 is still waiting because the scheduler was paused before adding, and only the third
  // entry shows for it.
  EXPECT_EQ(entriesFor(waiting), (QList<bool>{false, false, true}));
  QMetaObject::invokeMethod(menu, "close");
  // The menu has to be hidden before the next right click, or that click would land on the open
  // menu.
  ASSERT_TRUE(waitFor([&] { return !menu->property("visible").toBool(); }, 3000));

  m_model->scheduler().togglePause();
  ASSERT_TRUE(waitForReport(*m_model));
  // The report is a modal window over the list; the rows answer once it has gone.
  m_model->sessionEnd().clearReport();
  ASSERT_TRUE(waitFor([] { return QGuiApplication::modalWindow() == nullptr; }, 3000));
  QQuickItem* converted = rowWithIndex(1);
  ASSERT_NE(converted, nullptr);
  // A converted row shows all three entries.
  EXPECT_EQ(entriesFor(converted), (QList<bool>{true, true, true}));
  // The comparison opens for that row's photo, not for the row the menu opened on before.
  QMetaObject::invokeMethod(entry(0), "triggered");
  // The comparison's originalURL must end with this row's file name, proving the entry used the
  // row it was opened from this time.
  ASSERT_NE(m_app->windowState().compare(), nullptr);
  EXPECT_TRUE(m_app->windowState()
                  .compare()
                  ->property("originalURL")
                  .toString()
                  .endsWith("/" + converted->property("fileName").toString()));
}

TEST_F(AMainWindow, turnsPauseIntoContinueAndStopsTheSpinnerWhilePaused) {
  // The encoder here only sleeps for 30 seconds, so the small photos stay in progress while the
  // paused state is checked.
  const auto slow = writeEncoder(m_dir / "slow-cjxl", "sleep 30");
  writeJpegPhoto(m_dir / "photos/a.jpg", 64, 48);
  writeJpegPhoto(m_dir / "photos/b.jpg", 64, 48);
  writeJpegPhoto(m_dir / "photos/c.jpg", 64, 48);
  open(slow);
  m_model->addPaths({q(m_dir / "photos")});
  // While working, the button shows "pause.fill" and the spinner turns.
  EXPECT_EQ(read("pauseButton", "symbol").toString(), "pause.fill");
  EXPECT_TRUE(shown("spinner"));
  // Pausing changes the symbol, text and tooltip to continue ("play.fill", "Continuar"), the
  // centre label to "em pausa", and stops the spinner.
  m_model->scheduler().togglePause();
  EXPECT_EQ(read("pauseButton", "symbol").toString(), "play.fill");
  EXPECT_EQ(text("pauseButton"), "Continuar");
  EXPECT_EQ(read("pauseButton", "tooltip").toString(), "Continuar");
  EXPECT_EQ(read("centreLabel", "text").toString(), "em pausa");
  EXPECT_FALSE(shown("spinner", false));
  m_model->scheduler().cancelAll();
  // Cancelling ends the work within waitFor's default time, and the pause and stop buttons then
  // go.
  EXPECT_TRUE(waitFor([&] { return !m_model->isWorking(); }));
  EXPECT_FALSE(shown("pauseButton", false));
  EXPECT_FALSE(shown("stopButton", false));
}

TEST_F(AMainWindow, summarisesTheOptionsWithTwoPartsOrThree) {
  open();
  // The mode's title comes from the converter, so the expected summary follows its wording.
  const QString mode = qt(JXLConverter::title(JXLConverter::QualityMode::visual));
  m_model->preferences().setMode(JXLConverter::QualityMode::visual);
  // An original maximum size adds no size part, giving two parts; the large size below adds a
  // third between mode and folder.
  m_model->preferences().setMaxSize(JXLConverter::MaxSize::original);
  EXPECT_EQ(text("summaryText"), mode + "  ·  Subpasta “Resized”");
  m_model->preferences().setMaxSize(JXLConverter::MaxSize::large);
  EXPECT_EQ(text("summaryText"), mode + "  ·  " +
                                     qt(JXLConverter::title(JXLConverter::MaxSize::large)) +
                                     "  ·  Subpasta “Resized”");
  EXPECT_EQ(read("summaryButton", "tooltip").toString(), "Modo de compressão e pasta de destino");
  // With the options shown, the summary button's tooltip becomes "Esconder opções".
  m_app->windowState().setShowOptions(true);
  EXPECT_TRUE(shown("optionsPanel"));
  EXPECT_EQ(read("summaryButton", "tooltip").toString(), "Esconder opções");
}

TEST_F(AMainWindow, listsTheDestinationsAndTheWatchedFolderInItsMenu) {
  open();
  m_app->windowState().setShowOptions(true);
  // Entries are visible only while their menu is open.
  QMetaObject::invokeMethod(find("destinationMenuButton"), "clicked");
  // The entries are checked only once the menu reports it is open.
  ASSERT_TRUE(waitFor([&] { return read("destinationMenu", "opened").toBool(); }, 3000));
  EXPECT_FALSE(read("customFolderEntry", "visible").toBool());
  EXPECT_TRUE(read("resizedEntry", "marked").toBool());
  // The custom folder entry appears only when a folder is set, and the mark moves from the Resized
  // entry to it once the custom folder is in use.
  m_model->preferences().setCustomFolder(q(m_dir / "Otimizadas"));
  m_model->preferences().setUseCustomFolder(true);
  EXPECT_TRUE(read("customFolderEntry", "visible").toBool());
  EXPECT_EQ(text("customFolderEntry"), q(m_dir / "Otimizadas"));
  EXPECT_TRUE(read("customFolderEntry", "marked").toBool());
  EXPECT_FALSE(read("resizedEntry", "marked").toBool());

  // Without a watched folder there is no "A vigiar" entry, and the watch entry offers "Vigiar uma
  // pasta…".
  EXPECT_FALSE(read("watchingEntry", "visible").toBool());
  EXPECT_EQ(text("watchEntry"), "Vigiar uma pasta…");
  m_model->preferences().setWatchFolder(q(m_dir / "Entrada"));
  EXPECT_TRUE(read("watchingEntry", "visible").toBool());
  // The watched entry names only the folder's last part, "Entrada", in curly quotes, and the watch
  // entry now offers another folder.
  EXPECT_EQ(text("watchingEntry"), "A vigiar “Entrada”");
  EXPECT_EQ(text("watchEntry"), "Vigiar outra pasta…");
  // Stopping the watch clears the preference, which hides the entry and restores the first
  // wording.
  QMetaObject::invokeMethod(find("stopWatchingEntry"), "triggered");
  EXPECT_FALSE(m_model->preferences().watchFolder().has_value());
  EXPECT_FALSE(read("stopWatchingEntry", "visible").toBool());
  EXPECT_EQ(text("watchEntry"), "Vigiar uma pasta…");
}

TEST_F(AMainWindow, tellsHowToInstallAMissingEncoderAndCopiesTheCommand) {
  // Opened with no encoder, which brings up the missing-encoder banner.
  open(std::nullopt);
  EXPECT_TRUE(shown("encoderMissingBanner"));
  // The shown command may use non-breaking spaces (U+00A0); they are turned into plain spaces
  // before comparing.
  EXPECT_EQ(text("installCommand").replace(QChar(0xa0), ' '),
            "Instale no Terminal: sudo apt install libjxl-tools");
  // The clipboard is filled with other text first, so the check shows the button wrote the
  // command.
  QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
  QMetaObject::invokeMethod(find("copyCommandButton"), "clicked");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "sudo apt install libjxl-tools");
}

TEST_F(AMainWindow, hidesTheEncoderBannerWhenTheEncoderIsThere) {
  open();
  EXPECT_FALSE(shown("encoderMissingBanner", false));
}

TEST_F(AMainWindow, showsItsButtonsOnlyWhileThePointerIsInTheTopLeftCorner) {
  open();
  // The four moves bound the corner: (100, 40) and (119, 55) are inside, while (130, 40) and (100,
  // 60) are outside, so the area reaches at least x 119 and y 55 and stops before x 130 and y 60.
  EXPECT_FALSE(buttonsVisible());  // hidden from the start
  moveTo(m_window, {100, 40});
  EXPECT_TRUE(buttonsVisible());
  moveTo(m_window, {130, 40});
  EXPECT_FALSE(buttonsVisible());
  moveTo(m_window, {100, 60});
  EXPECT_FALSE(buttonsVisible());
  moveTo(m_window, {119, 55});
  EXPECT_TRUE(buttonsVisible());
  // The pointer leaving the window hides the buttons even though its last move was inside the
  // corner.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(m_window, &leave);
  EXPECT_FALSE(buttonsVisible());

  // Moves in another of Nimbra's windows change nothing here.
  QQuickWindow* about = m_app->openWindow(NimbraApp::aboutWindow);
  // The same point (100, 40) that showed the buttons in the main window leaves them hidden when
  // moved over in the about window.
  moveTo(about, {100, 40});
  EXPECT_FALSE(buttonsVisible());
}

TEST_F(AMainWindow, restoresItsSizeAtTheNextStart) {
  open();
  m_window->resize(1240, 800);
  // The frame is kept as the window settles.
  QTest::qWait(700);
  // Destroying the app and making a new one stands for quitting and starting again; the size
  // restored must be the one set before.
  m_app.reset();
  m_app = makeApp();
  QQuickWindow* reopened = m_app->openWindow(NimbraApp::mainWindow);
  EXPECT_EQ(reopened->size(), QSize(1240, 800));
}

TEST_F(AMainWindow, opensEachOtherWindowOnceAndBringsItBack) {
  open();
  QQuickWindow* about = m_app->openWindow(NimbraApp::aboutWindow);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->size(), QSize(380, 470));
  EXPECT_EQ(about->title(), "Acerca do Nimbra");
  about->close();
  // Closing only hides the window: asking for it again gives back the same window and makes it
  // visible.
  EXPECT_EQ(m_app->openWindow(NimbraApp::aboutWindow), about);
  EXPECT_TRUE(about->isVisible());

  // The notices window is titled by its page, at first the photo credits.
  QQuickWindow* licenses = m_app->openWindow(NimbraApp::licensesWindow);
  EXPECT_EQ(licenses->title(), "Fotografias de fundo");
  EXPECT_EQ(licenses->size(), QSize(820, 560));
  EXPECT_EQ(m_app->openWindow(NimbraApp::settingsWindow)->width(), 540);
  // An unknown window name gives nullptr.
  EXPECT_EQ(m_app->openWindow(QStringLiteral("nowhere")), nullptr);
}

TEST_F(AMainWindow, drawsItsTooltipsOnDarkGlassInInter) {
  open();
  auto* summary = qobject_cast<QQuickItem*>(find("summaryButton"));
  ASSERT_NE(summary, nullptr);
  const QPointF centre = summary->mapToScene(QPointF(summary->width() / 2, summary->height() / 2));
  // Moving from 4 px left of the centre onto the centre brings the pointer over the button, which
  // brings up its tooltip.
  moveTo(m_window, centre - QPointF(4, 0));
  moveTo(m_window, centre);
  QQuickItem* tip = nullptr;
  // Polls up to 5 seconds for the first tooltip text item to be visible with non-empty text.
  ASSERT_TRUE(waitFor(
      [&] {
        const auto found = itemsNamed(QStringLiteral("toolTipText"));
        tip = found.isEmpty() ? nullptr : found.first();
        return tip && tip->isVisible() && !tip->property("text").toString().isEmpty();
      },
      5000));
  EXPECT_EQ(tip->property("text").toString(), "Modo de compressão e pasta de destino");
  EXPECT_EQ(tip->property("color").value<QColor>(), QColor(Qt::white));
  EXPECT_EQ(tip->property("font").value<QFont>().family(), "Inter");
  const auto backgrounds = itemsNamed(QStringLiteral("toolTipBackground"));
  // Exactly one tooltip background must exist, so the colour checked belongs to the tooltip shown.
  ASSERT_EQ(backgrounds.size(), 1);
  EXPECT_EQ(backgrounds.first()->property("color").value<QColor>(),
            QColor::fromRgbF(0.13f, 0.14f, 0.17f, 0.97f));
}

TEST_F(AMainWindow, letsTheKeyboardWalkTheListOpenAComparisonAndARowsMenu) {
  const auto folder = threePhotos();
  open();
  m_model->addPaths({q(folder)});
  ASSERT_TRUE(waitForReport(*m_model));
  m_model->sessionEnd().clearReport();
  // The report is modal, so the keyboard reaches the main window only once it has gone.
  ASSERT_TRUE(waitFor([] { return QGuiApplication::modalWindow() == nullptr; }, 3000));
  m_window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));

  // Tab goes from control to control until it reaches the list.
  auto* list = qobject_cast<QQuickItem*>(find("itemList"));
  ASSERT_NE(list, nullptr);
  // At most 30 Tab presses, so a list that never takes focus fails the assertion instead of
  // looping without end.
  for (int tabs = 0; tabs < 30 && !list->hasActiveFocus(); ++tabs)
    QTest::keyClick(m_window, Qt::Key_Tab);
  ASSERT_TRUE(list->hasActiveFocus());
  const int first = list->property("currentIndex").toInt();
  QTest::keyClick(m_window, Qt::Key_Down);
  const int second = list->property("currentIndex").toInt();
  // Down moves the list's current index by exactly one.
  EXPECT_EQ(second, first + 1);
  auto* current = list->property("currentItem").value<QQuickItem*>();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->property("keyboardCurrent").toBool());

  // The menu key opens the row's own menu.
  QObject* menu = find("rowMenu");
  QTest::keyClick(m_window, Qt::Key_Menu);
  ASSERT_TRUE(waitFor([&] { return menu->property("opened").toBool(); }, 3000));
  // The Menu key opens the row menu for the keyboard's current row.
  EXPECT_EQ(menu->property("itemId"), current->property("id"));
  QTest::keyClick(m_window, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !menu->property("visible").toBool(); }, 3000));

  // Return opens the comparison of the converted photo the keyboard is on.
  list->forceActiveFocus();
  // Focus is forced back onto the list first so that Return reaches the list and not another
  // control.
  QTest::keyClick(m_window, Qt::Key_Return);
  ASSERT_NE(m_app->windowState().compare(), nullptr);
  EXPECT_TRUE(m_app->windowState()
                  .compare()
                  ->property("originalURL")
                  .toString()
                  .endsWith("/" + current->property("fileName").toString()));
}

TEST_F(AMainWindow, fadesTheProgressArcWhereItEndedAndClearsRowsByFadingThemOut) {
  const auto folder = threePhotos();
  open();
  auto* arc = qobject_cast<QQuickItem*>(find("progressArc"));
  ASSERT_NE(arc, nullptr);
  // The arc as the session's end finds it, before the fade has run a single frame.
  qreal amountAtTheEnd = -1;
  qreal opacityAtTheEnd = -1;
  bool wasWorking = false;
  // On each change of the items, records that work was seen, and on the first change after work
  // has stopped captures the arc's amount and opacity; with arc as the context the connection goes
  // when the arc does.
  QObject::connect(m_model.get(), &AppModel::itemsChanged, arc, [&] {
    if (m_model->isWorking()) {
      wasWorking = true;
    } else if (wasWorking && amountAtTheEnd < 0) {
      amountAtTheEnd = arc->property("amount").toReal();
      opacityAtTheEnd = arc->opacity();
    }
  });
  m_model->addPaths({q(folder)});
  ASSERT_TRUE(waitForReport(*m_model));
  // Still where it got to, not gone at once. Both springs may lag behind a batch this
  // short: the arc may not have faded fully in when the last photo ends.
  EXPECT_GT(amountAtTheEnd, 0);
  EXPECT_GT(opacityAtTheEnd, 0.5);
  // It then fades out for good, and the saving arc sweeps in.
  EXPECT_TRUE(waitFor([&] { return !arc->isVisible(); }, 5000));
  EXPECT_EQ(arc->property("amount").toReal(), 0);
  EXPECT_TRUE(waitFor([&] { return read("savingArc", "amount").toReal() > 0; }, 5000));

  m_model->sessionEnd().clearReport();
  ASSERT_TRUE(waitFor([] { return QGuiApplication::modalWindow() == nullptr; }, 3000));
  // "Limpar lista": the rows fade out as they go.
  QObject* list = find("itemList");
  // The list's remove transition; a change of its running state shows removed rows are animated
  // rather than dropped at once.
  auto* removal = list->property("remove").value<QObject*>();
  ASSERT_NE(removal, nullptr);
  QSignalSpy running(removal, SIGNAL(runningChanged()));
  // Clearing the finished rows must start the transition within 3 seconds and leave no row visible
  // within 3 more.
  m_model->clearFinished();
  EXPECT_TRUE(waitFor([&] { return !running.isEmpty(); }, 3000));
  EXPECT_TRUE(waitFor(
      [&] {
        const auto rows = itemsNamed(QStringLiteral("itemRow"));
        return std::none_of(rows.begin(), rows.end(),
                            [](QQuickItem* row) { return row->isVisible(); });
      },
      3000));
}
