/*
 * Checks what happens when a conversion session ends: the model builds a SessionReport, asks the
 * launcher for attention once, adds to the lifetime totals and posts a notification only when the
 * application is not active. Each test builds an AppModel through the SessionTest fixture, adds
 * paths, then polls until sessionEnd().report() holds a value. Clearing that report between
 * batches makes the next wait see only the next batch. Other cases check that the end waits for
 * photos added during the end delay, that clearing keeps queued items and the backdrop, and that a
 * full disk gives a plain message plus the encoder's own line.
 */
#include "SessionFixture.h"
#include "SizeText.h"

namespace {

// Encodes well: a photo with noise, so that a visual JPEG XL is clearly smaller.
void writeRealPhoto(const std::filesystem::path& file) { writeJpegPhoto(file, 96, 64, 95); }

}  // namespace

// The bool parameter is what the FixedApplicationState double answers to isActive(): true means
// the window is in front.
class ASessionEnd : public SessionTest, public testing::WithParamInterface<bool> {};

TEST_P(ASessionEnd, reportsNotifiesInTheBackgroundOnlyAndAsksForAttention) {
  const bool inFront = GetParam();
  m_appState->active = inFront;
  auto model = makeModel(environment(realCjxl()));
  writeRealPhoto(m_dir / "A" / "IMG_10.jpg");
  writeRealPhoto(m_dir / "A" / "IMG_2.jpg");
  // A .jpg name over text content, so exactly one of the three items ends as failed.
  writeFile(m_dir / "A" / "broken.jpg", "not a photo at all, but long enough to be one");

  model->addPaths({q(m_dir / "A")});
  ASSERT_TRUE(waitForReport(*model));

  // The expected order puts broken.jpg first and IMG_2 before IMG_10, which a plain byte-order
  // sort ('I' sorts before 'b', "1" before "2") would not give.
  ASSERT_EQ(model->items().size(), 3);
  EXPECT_EQ(model->items().at(1).url, q(m_dir / "A" / "IMG_2.jpg"));
  EXPECT_EQ(model->items().at(0).status.kind(), ItemKind::failed);
  EXPECT_FALSE(model->items().at(0).status.message().isEmpty());
  const auto* out = model->items().at(1).status.output();
  ASSERT_TRUE(out);
  // The result lands in a "Resized" folder beside the source, with the .jxl extension.
  EXPECT_EQ(q(out->output), q(m_dir / "A" / "Resized" / "IMG_2.jxl"));
  EXPECT_TRUE(std::filesystem::exists(out->output));
  EXPECT_EQ(model->items().at(1).outputFolder, q(m_dir / "A" / "Resized"));
  EXPECT_EQ(model->heroSaving(), model->savedFraction());
  EXPECT_GT(model->savedFraction(), 0);

  // Dereferencing is sound only because waitForReport has already seen the report hold a value.
  const SessionReport& report = *model->sessionEnd().report();
  EXPECT_EQ(report.items().size(), 3);
  // The reported IDs include the failed item, so every item that ended is counted, not only the
  // converted ones.
  EXPECT_EQ(model->sessionEnd().reportedIDs().size(), 3);
  EXPECT_EQ(m_launcher->attentionRequests, 1);
  // Only the two converted photos count toward the lifetime photo total; the failed one does not.
  EXPECT_EQ(model->preferences().lifetimePhotos(), 2);
  EXPECT_EQ(model->preferences().lifetimeSaved(), model->totalOriginal() - model->totalNew());

  // In front the user can see the result, so no notification is expected; in the background
  // exactly one is.
  if (inFront) {
    EXPECT_TRUE(m_notifications->posted.isEmpty());
  } else {
    ASSERT_EQ(m_notifications->posted.size(), 1);
    EXPECT_EQ(m_notifications->posted.at(0).first, "Otimização concluída");
    // The body is built from the report's own saved bytes and percent, so it matches whatever
    // sizes the real encoder produced.
    EXPECT_EQ(m_notifications->posted.at(0).second, QString("2 fotografias · %1 poupados (−%2%)")
                                                        .arg(fileSizeString(report.saved()))
                                                        .arg(report.savedPercent()));
  }

  // One showItems call carries the two converted outputs, in list order, so IMG_2's result comes
  // first.
  model->revealOutputs();
  ASSERT_EQ(m_workspace->shown.size(), 1);
  EXPECT_EQ(m_workspace->shown.at(0).size(), 2);
  EXPECT_EQ(m_workspace->shown.at(0).at(0), QUrl::fromLocalFile(q(out->output)));
}

INSTANTIATE_TEST_SUITE_P(InFrontOrBehind, ASessionEnd, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Gives the two instances readable names instead of /0 and /1.
                           return std::string(info.param ? "inFront" : "inTheBackground");
                         });

class TheEndOfASession : public SessionTest {};

TEST_F(TheEndOfASession, reportsOnlyTheNewBatchAndNothingWhenTheListWasCleared) {
  m_appState->active = false;
  // A fake encoder that waits 0.1 s and then writes the single byte "x" to its output, so any
  // input "converts".
  auto model = makeModel(environment(writeEncoder(m_dir / "cjxl", "sleep 0.1; printf x > \"$2\"")));
  writeFile(m_dir / "a.jpg", "first photo");
  writeFile(m_dir / "b.jpg", "second photo");

  model->addPaths({q(m_dir / "a.jpg")});
  ASSERT_TRUE(waitForReport(*model));
  // Cleared so that the next waitForReport waits for a fresh report instead of returning at once.
  model->sessionEnd().clearReport();

  // Added just after the first batch ended, within the wait: the end waits for it too.
  model->addPaths({q(m_dir / "b.jpg")});
  ASSERT_TRUE(waitForReport(*model));
  ASSERT_EQ(model->sessionEnd().report()->items().size(), 1);
  EXPECT_EQ(model->sessionEnd().report()->items().at(0).url, q(m_dir / "b.jpg"));

  // Cleared before the end: nothing left to report, and no notification.
  model->sessionEnd().clearReport();
  // Notifications posted so far, so only one posted by the third batch would show as a difference.
  const auto posted = m_notifications->posted.size();
  model->addPaths({q(m_dir / "a.jpg")});
  // Waits for the work to stop, not for a report, so the list can be cleared while the end delay
  // is still running.
  ASSERT_TRUE(waitFor([&] { return !model->isWorking(); }));
  model->clearFinished();
  EXPECT_TRUE(model->items().isEmpty());
  // 400 ms is well past the 150 ms end delay set by environment(), so any report would have
  // appeared by now.
  QTest::qWait(400);
  EXPECT_FALSE(model->sessionEnd().report());
  EXPECT_EQ(m_notifications->posted.size(), posted);
}

TEST_F(TheEndOfASession, postponesTheReportForPhotosAddedDuringTheWait) {
  auto env = environment(writeEncoder(m_dir / "cjxl", "sleep 0.3; printf x > \"$2\""));
  // The end delay (400 ms) is longer than the pause before the second batch (200 ms), so b.jpg
  // arrives while the end is still pending.
  env.endDelay = std::chrono::milliseconds(400);
  auto model = makeModel(std::move(env));
  writeFile(m_dir / "a.jpg", "first photo");
  writeFile(m_dir / "b.jpg", "second photo");
  model->addPaths({q(m_dir / "a.jpg")});
  ASSERT_TRUE(waitFor([&] { return !model->isWorking(); }));
  QTest::qWait(200);
  model->addPaths({q(m_dir / "b.jpg")});
  ASSERT_TRUE(waitFor([&] { return !model->isWorking(); }));
  QElapsedTimer sinceLastEnded;
  sinceLastEnded.start();
  ASSERT_TRUE(waitForReport(*model));
  // A report 300 ms or more after the second batch stops shows that the delay restarted from it
  // rather than from the first batch.
  EXPECT_GE(sinceLastEnded.elapsed(), 300);
  EXPECT_EQ(model->sessionEnd().report()->items().size(), 2);
}

TEST_F(TheEndOfASession, clearsEndedItemsButKeepsPendingOnesAndTheBackdrop) {
  auto model = makeModel(environment(realCjxl()));
  writeJpegPhoto(m_dir / "a.jpg", 300, 200);
  writeFile(m_dir / "b.jpg", "unreadable");
  model->addPaths({q(m_dir / "a.jpg"), q(m_dir / "b.jpg")});
  ASSERT_TRUE(waitForReport(*model));
  ASSERT_TRUE(waitFor([&] { return model->thumbnail(model->items().at(0).id) != nullptr; }));
  const auto thumb = model->thumbnail(model->items().at(0).id);
  // The 300×200 photo scales to fit 120 on its longer side.
  EXPECT_EQ(std::max(thumb->width, thumb->height), 120);
  EXPECT_EQ(model->backdropPhoto(), q(m_dir / "a.jpg"));  // the first photo
  // The unreadable file gets no preview at all.
  EXPECT_FALSE(model->thumbnail(model->items().at(1).id));

  // Paused so that the re-added a.jpg stays queued and clearFinished has a pending item to keep.
  model->scheduler().togglePause();
  model->addPaths({q(m_dir / "a.jpg")});
  model->clearFinished();
  ASSERT_EQ(model->items().size(), 1);
  EXPECT_EQ(model->items().at(0).status, ItemStatus::queued());
  // The queued item is still a.jpg, so the backdrop stays on it.
  EXPECT_EQ(model->backdropPhoto(), q(m_dir / "a.jpg"));
  model->sessionEnd().clearReport();
  model->scheduler().cancelAll();  // nothing runs: the session still ends, with a report
  ASSERT_TRUE(waitForReport(*model));
  model->clearFinished();
  EXPECT_TRUE(model->items().isEmpty());
  // With the list empty, nothing is left to show as a backdrop.
  EXPECT_TRUE(model->backdropPhoto().isEmpty());
}

TEST_F(TheEndOfASession, tellsAFullDiskInPlainWordsAndKeepsTheEncodersLineInTheReport) {
  // The real encoder, writing where every write finds the disk full.
  const auto encoder =
      writeEncoder(m_dir / "cjxl", "in=\"$1\"; shift 2; exec '" + realCjxl().string() +
                                       "' \"$in\" /dev/full \"$@\"");
  auto model = makeModel(environment(encoder));
  writeJpegPhoto(m_dir / "A" / "IMG_1.jpg", 96, 64, 95);
  model->addPaths({q(m_dir / "A")});
  ASSERT_TRUE(waitForReport(*model));

  const ItemStatus& status = model->items().at(0).status;
  ASSERT_EQ(status.kind(), ItemKind::failed);
  // The user sees a plain Portuguese sentence instead of the encoder's error.
  EXPECT_EQ(status.message(), "Disco cheio; liberte espaço");
  // The raw encoder text is kept as the status detail; on failure the assertion prints it.
  EXPECT_TRUE(status.detail().contains("No space left on device")) << status.detail().toStdString();
  // "Copiar detalhes" copies the encoder's own line under the plain words.
  EXPECT_TRUE(model->sessionEnd().report()->plainText().endsWith(
      "\n  IMG_1.jpg: " + status.message() + "\n    " + status.detail()));
}
