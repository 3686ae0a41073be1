/*
 * Tests the conversion scheduler and the session around it. The scheduler's concurrency bound
 * comes from the processor count, and the thread count it passes to the encoder is checked too.
 * The session covers settings changed mid-session, progress weighted by bytes and its launcher
 * badge, cancelling, pausing, teardown, encoder error messages, folder walks off the main thread,
 * admission under a memory budget, a retry after the encoder is killed for memory, and lowering
 * the effort when free memory is low. Each test installs a shell-script encoder that records its
 * runs in files in its own folder; the test reads those files back after the session report.
 */
#include <QRegularExpression>

#include "MemoryModel.h"
#include "SessionFixture.h"

using JXLConverter::QualityMode;

namespace {

// An encoder that notes how many copies of itself run, and its arguments, then writes a
// one-byte result after a short while.
std::filesystem::path recordingEncoder(const std::filesystem::path& dir, const char* pause) {
  const std::string d = dir.string();
  // Each run marks itself with a file named by its pid in "running", then appends the count of
  // marker files and all its arguments to "calls". The first field of each line is therefore how
  // many copies were running, itself included. The marker is removed only after the result is
  // written.
  return writeEncoder(dir / "cjxl", "mkdir -p '" + d + "/running'; touch '" + d + "/running/'$$\n" +
                                        "echo \"$(ls '" + d + "/running' | wc -l) $*\" >> '" + d +
                                        "/calls'\n" + "sleep " + pause + "\nprintf x > \"$2\"\n" +
                                        "rm '" + d + "/running/'$$");
}

// An encoder that writes its process id and then sleeps until it is ended.
std::filesystem::path hangingEncoder(const std::filesystem::path& dir) {
  const std::string d = dir.string();
  // `exec` keeps the shell's pid for `sleep`, so the recorded pid is the process that must be
  // ended.
  return writeEncoder(dir / "cjxl",
                      "echo $$ >> '" + d + "/pids'\nprintf partial > \"$2\"\nexec sleep 60");
}

QStringList calls(const std::filesystem::path& dir) {
  return QString::fromStdString(readFile(dir / "calls")).split('\n', Qt::SkipEmptyParts);
}

std::vector<pid_t> pids(const std::filesystem::path& dir) {
  std::vector<pid_t> found;
  // The file ends with a newline, so empty lines are dropped before parsing.
  for (const QString& line : QString::fromStdString(readFile(dir / "pids")).split('\n'))
    if (!line.isEmpty()) found.push_back(line.toInt());
  return found;
}

// Photos are numbered from 1, so item i is expected to be IMG_(i+1).
void writePhotos(const std::filesystem::path& folder, int count, int bytes = 100) {
  for (int i = 1; i <= count; ++i)
    writeFile(folder / ("IMG_" + std::to_string(i) + ".jpg"), fixtures::tinyPhoto(bytes));
}

}  // namespace

// A row gives the processor count handed to the environment, the expected bound on parallel
// conversions, and the expected --num_threads value.
struct BoundRow {
  int processors, conversions, threads;
};

class TheScheduler : public SessionTest, public testing::WithParamInterface<BoundRow> {};

TEST_P(TheScheduler, neverRunsMoreThanItsBoundAndPassesItsThreadCount) {
  const BoundRow row = GetParam();
  auto env = environment(recordingEncoder(m_dir / "enc", "0.2"));
  env.processorCount = row.processors;
  auto model = makeModel(std::move(env));
  // 2 × bound + 1 photos keep the queue longer than the bound, for example five photos for a bound
  // of 2.
  writePhotos(m_dir / "photos", 2 * row.conversions + 1);

  model->addPaths({q(m_dir / "photos")});
  // `addPaths` starts the first conversions before it returns, so `running()` already equals the
  // bound.
  EXPECT_EQ(model->scheduler().running(), row.conversions);
  ASSERT_TRUE(waitForReport(*model));

  const QStringList lines = calls(m_dir / "enc");
  ASSERT_EQ(lines.size(), 2 * row.conversions + 1);
  int most = 0;
  for (const QString& line : lines) {
    most = std::max(most, line.section(' ', 0, 0).toInt());
    EXPECT_TRUE(line.contains(QString(" --num_threads=%1 ").arg(row.threads)))
        << line.toStdString();
  }
  EXPECT_LE(most, row.conversions);
  // Both rows have a bound of at least 2, so a peak of 2 shows the conversions really overlapped.
  EXPECT_GE(most, 2);
  // The list in the file manager's order: IMG_2 before IMG_10.
  for (int i = 0; i < model->items().size(); ++i)
    EXPECT_TRUE(model->items().at(i).url.endsWith(QString("/IMG_%1.jpg").arg(i + 1)));
  EXPECT_EQ(countOf(*model, ItemKind::done), 2 * row.conversions + 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, TheScheduler,
                         testing::Values(BoundRow{2, 2, 1}, BoundRow{8, 4, 2}),
                         [](const testing::TestParamInfo<BoundRow>& info) {
                           // Names the cases "2processors" and "8processors".
                           return std::to_string(info.param.processors) + "processors";
                         });

class AConversionSession : public SessionTest {};

// With a bound of 2, the first two photos start inside `addPaths`, before the settings change.
// Only the third and fourth runs carry --distance=2.0 and --effort=9, and their items record the
// compact mode.
TEST_F(AConversionSession, appliesSettingsChangedMidSessionOnlyToPhotosStartedAfterwards) {
  auto model = makeModel(environment(recordingEncoder(m_dir / "enc", "0.3")));
  writePhotos(m_dir / "photos", 4);
  model->addPaths({q(m_dir / "photos")});
  model->preferences().setMode(QualityMode::compact);
  model->preferences().setMaxEffort(true);
  ASSERT_TRUE(waitForReport(*model));

  const QStringList lines = calls(m_dir / "enc");
  ASSERT_EQ(lines.size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool later = i >= 2;
    const QString line = lines.at(i);
    EXPECT_EQ(line.contains("--distance=2.0"), later) << line.toStdString();
    EXPECT_EQ(line.contains("--effort=9"), later) << line.toStdString();
    EXPECT_EQ(model->items().at(i).mode, later ? QualityMode::compact : QualityMode::visual);
  }
}

// The hanging encoder keeps both first photos running until cancel. The empty file, added in a
// second call, stays queued behind the bound of 2.
TEST_F(AConversionSession, weighsProgressByBytesAndStopsEverythingOnCancel) {
  auto model = makeModel(environment(hangingEncoder(m_dir / "enc")));
  writeFile(m_dir / "photos" / "big.jpg", fixtures::tinyPhoto(3000));
  writeFile(m_dir / "photos" / "empty.jpg", "");
  writeFile(m_dir / "photos" / "small.jpg", fixtures::tinyPhoto(1000));
  model->addPaths({q(m_dir / "photos/big.jpg"), q(m_dir / "photos/small.jpg")});
  model->addPaths({q(m_dir / "photos/empty.jpg")});
  ASSERT_TRUE(waitFor([&] { return pids(m_dir / "enc").size() == 2; }));

  // big (3000) and small (1000) are working and count half; empty (weighs 1) waits.
  EXPECT_DOUBLE_EQ(model->progress(), (0.5 * 3000 + 0.5 * 1000) / 4001);
  EXPECT_EQ(model->sessionEnd().dockBadge(), "50%");
  ASSERT_FALSE(m_launcher->progress.empty());
  EXPECT_DOUBLE_EQ(m_launcher->progress.back().value_or(-1), model->progress());
  // Turning the setting off clears the badge and sends an empty progress value to the launcher.
  model->preferences().setDockProgress(false);  // the badge goes at once
  EXPECT_EQ(model->sessionEnd().dockBadge(), "");
  EXPECT_EQ(m_launcher->progress.back(), std::nullopt);
  model->preferences().setDockProgress(true);
  EXPECT_EQ(model->sessionEnd().dockBadge(), "50%");

  // Dropping a photo that is already pending adds nothing.
  model->addPaths({q(m_dir / "photos/big.jpg")});
  EXPECT_EQ(model->items().size(), 3);

  model->scheduler().cancelAll();
  // The queued item is cancelled at once, while the running ones end only once their encoders
  // stop, hence the longer wait that follows.
  EXPECT_EQ(model->items().at(2).status, ItemStatus::cancelled());  // the queued one, at once
  ASSERT_TRUE(waitForReport(*model, 10000));
  EXPECT_EQ(countOf(*model, ItemKind::cancelled), 3);
  EXPECT_EQ(model->sessionEnd().report()->items().size(), 3);
  EXPECT_EQ(model->sessionEnd().dockBadge(), "");
  EXPECT_EQ(m_launcher->progress.back(), std::nullopt);
  // Cancelling must end every recorded encoder process and leave no hidden partial file or result
  // behind.
  for (pid_t pid : pids(m_dir / "enc")) EXPECT_FALSE(processRuns(pid)) << pid;
  EXPECT_TRUE(hiddenEntries(m_dir / "photos").isEmpty())
      << hiddenEntries(m_dir / "photos").join(' ').toStdString();
  EXPECT_FALSE(std::filesystem::exists(m_dir / "photos" / "Resized" / "big.jxl"));
  EXPECT_EQ(model->preferences().lifetimePhotos(), 0);

  // An ended photo may be added again, as a new item.
  model->addPaths({q(m_dir / "photos/big.jpg")});
  EXPECT_EQ(model->items().size(), 4);
  model->scheduler().cancelAll();
}

TEST_F(AConversionSession, finishesRunningConversionsWhenPausedAndStartsNoNewOne) {
  auto model = makeModel(environment(recordingEncoder(m_dir / "enc", "0.3")));
  writePhotos(m_dir / "photos", 5);
  model->addPaths({q(m_dir / "photos")});
  // Pausing right after `addPaths` lets the two started conversions finish, while the other three
  // stay queued.
  model->scheduler().togglePause();
  EXPECT_TRUE(model->scheduler().isPaused());

  ASSERT_TRUE(waitFor([&] { return model->scheduler().running() == 0; }));
  QTest::qWait(300);  // longer than the end delay
  EXPECT_EQ(countOf(*model, ItemKind::done), 2);
  EXPECT_EQ(countOf(*model, ItemKind::queued), 3);
  // A paused session with queued photos still counts as working and makes no report.
  EXPECT_TRUE(model->isWorking());
  EXPECT_FALSE(model->sessionEnd().report());
  // The launcher shows the two ended photos.
  EXPECT_EQ(model->sessionEnd().dockBadge(),
            QString::number(qRound(model->progress() * 100)) + '%');
  EXPECT_DOUBLE_EQ(m_launcher->progress.back().value_or(-1), model->progress());

  model->scheduler().togglePause();
  // Resuming starts two conversions at once, up to the bound.
  EXPECT_EQ(model->scheduler().running(), 2);
  ASSERT_TRUE(waitForReport(*model));
  EXPECT_EQ(countOf(*model, ItemKind::done), 5);
  EXPECT_EQ(model->preferences().lifetimePhotos(), 5);
  // Each 100-byte photo becomes a one-byte result, saving 99 bytes per photo.
  EXPECT_EQ(model->preferences().lifetimeSaved(), 5 * (100 - 1));
}

TEST_F(AConversionSession, endsItsEncodersWhenTheModelGoesAway) {
  auto model = makeModel(environment(hangingEncoder(m_dir / "enc")));
  writePhotos(m_dir / "photos", 3);
  model->addPaths({q(m_dir / "photos")});
  ASSERT_TRUE(waitFor([&] { return pids(m_dir / "enc").size() == 2; }));
  // Destroying the model must end both hanging encoders and remove their hidden partial files.
  model.reset();
  for (pid_t pid : pids(m_dir / "enc")) EXPECT_FALSE(processRuns(pid)) << pid;
  EXPECT_TRUE(hiddenEntries(m_dir / "photos").isEmpty());
}

TEST_F(AConversionSession, reportsAnEncoderErrorLineAsTheItemsMessage) {
  auto model = makeModel(environment(
      writeEncoder(m_dir / "cjxl", "echo 'JPEG XL encoding failed: bad marker' >&2; exit 1")));
  writePhotos(m_dir / "photos", 1);
  model->addPaths({q(m_dir / "photos")});
  ASSERT_TRUE(waitForReport(*model));
  EXPECT_EQ(model->items().at(0).status, ItemStatus::failed("JPEG XL encoding failed: bad marker"));
  EXPECT_EQ(model->preferences().lifetimePhotos(), 0);
}

class AddingPhotos : public SessionTest {};

TEST_F(AddingPhotos, walksFoldersOffTheMainThreadAndKeepsTheOrderOfTheCalls) {
  for (const char* name : {"first/b.jpg", "first/a.jpg", "second/c.jpg"})
    writeJpegPhoto(m_dir / name, 64, 48);
  auto model = makeModel(environment());
  // Pausing keeps the found photos queued, so the item list shows only what the walks added.
  model->scheduler().togglePause();  // keep the photos queued
  model->add({QUrl::fromLocalFile(q(m_dir / "second"))});
  model->add({QUrl::fromLocalFile(q(m_dir / "first"))});
  // Nothing joins before the main thread takes the walks' results; add returned at once.
  EXPECT_TRUE(model->isAdding());
  EXPECT_TRUE(model->items().isEmpty());
  ASSERT_TRUE(waitFor([&] { return !model->isAdding(); }));
  ASSERT_EQ(model->items().size(), 3);
  // Walk results join in the order of the `add` calls, "second" before "first". Within a folder
  // the names are sorted, so a.jpg comes before b.jpg even though b.jpg was written first.
  EXPECT_EQ(model->items().at(0).url, q(m_dir / "second/c.jpg"));
  EXPECT_EQ(model->items().at(1).url, q(m_dir / "first/a.jpg"));
  EXPECT_EQ(model->items().at(2).url, q(m_dir / "first/b.jpg"));
}

namespace {

// The budget is set in multiples of what one photo's conversion foresees.
struct AdmissionRow {
  const char* name;
  // Multiplies the estimated peak memory of one photo converted with one thread.
  double budgetInPhotos;
  int mostAtOnce;  // 0: none runs, every photo fails at once
};

// GoogleTest prints a parameter row by its name through this overload.
void PrintTo(const AdmissionRow& row, std::ostream* out) { *out << row.name; }

}  // namespace

class AMemoryBudget : public SessionTest, public testing::WithParamInterface<AdmissionRow> {};

TEST_P(AMemoryBudget, startsOnlyWhatFitsAndFailsAtOnceWhatNeverCan) {
  const AdmissionRow& row = GetParam();
  writePhotos(m_dir / "photos", 3);
  const std::int64_t perPhoto =
      JXLConverter::conversionMemory(m_dir / "photos" / "IMG_1.jpg", {.threads = 1}).value().peak;
  auto env = environment(recordingEncoder(m_dir / "enc", "0.2"));
  // A budget of 1.5 × peak lets one photo in, but not a second one until the first has ended.
  env.memoryBudget = std::int64_t(row.budgetInPhotos * double(perPhoto));
  auto model = makeModel(std::move(env));

  model->addPaths({q(m_dir / "photos")});
  // A budget below one photo's peak fails all three inside `addPaths`, before any encoder runs.
  if (row.mostAtOnce == 0) {
    EXPECT_EQ(countOf(*model, ItemKind::failed), 3);
    EXPECT_EQ(model->items().at(0).status,
              ItemStatus::failed("Imagem demasiado grande para a memória deste computador"));
  }
  ASSERT_TRUE(waitForReport(*model));

  const QStringList lines = calls(m_dir / "enc");
  int most = 0;
  for (const QString& line : lines) most = std::max(most, line.section(' ', 0, 0).toInt());
  // With no runs the calls file is empty and the peak stays 0.
  EXPECT_EQ(most, row.mostAtOnce);
  EXPECT_EQ(countOf(*model, ItemKind::done), row.mostAtOnce == 0 ? 0 : 3);
  EXPECT_EQ(model->sessionEnd().report()->items().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Budgets, AMemoryBudget,
                         testing::Values(AdmissionRow{"tooSmallForOne", 0.5, 0},
                                         AdmissionRow{"oneAtATime", 1.5, 1},
                                         AdmissionRow{"twoAtOnce", 2.5, 2}),
                         [](const testing::TestParamInfo<AdmissionRow>& info) {
                           return info.param.name;
                         });

namespace {

// Logs "start PHOTO --effort=E" and "end PHOTO" around a short pause and writes a result. Runs of
// the photo whose name holds `victim`, the first `kills` of them, end as the kernel ends an encoder
// over its memory limit.
std::filesystem::path limitedEncoder(const std::filesystem::path& dir, const char* victim,
                                     int kills) {
  const std::string d = dir.string();
  // The third argument, the effort flag, is logged after the input path. The kill count persists
  // in "kills", so only the first `kills` runs of the victim die. Each killed run logs its end
  // before `kill -KILL $$`, so every start in the log has a matching end.
  return writeEncoder(
      dir / "cjxl",
      "echo \"start $1 $3\" >> '" + d + "/log'\nsleep 0.3\ncase \"$1\" in *" + victim +
          "*)\n  n=$(cat '" + d + "/kills' 2>/dev/null || echo 0)\n  if [ $n -lt " +
          std::to_string(kills) + " ]; then\n    echo $((n + 1)) > '" + d +
          "/kills'\n    echo \"end $1\" >> '" + d +
          "/log'\n    kill -KILL $$\n  fi;;\nesac\nprintf x > \"$2\"\necho \"end $1\" >> '" + d +
          "/log'");
}

struct RetryRow {
  // `kills` is how many victim runs die; `victimEnds` is the victim's expected final kind.
  const char* name;
  int kills;
  ItemKind victimEnds;
};

void PrintTo(const RetryRow& row, std::ostream* out) { *out << row.name; }

}  // namespace

class AnEncoderEndedByItsMemoryLimit : public SessionTest,
                                       public testing::WithParamInterface<RetryRow> {};

// The photo converts once more with nothing beside it, a step lower in effort: the others running
// end first and none starts until it has ended; a second such ending is its failure, with a
// clear message.
TEST_P(AnEncoderEndedByItsMemoryLimit, convertsOnceMoreAloneBeforeItFails) {
  const RetryRow& row = GetParam();
  writePhotos(m_dir / "photos", 4);
  auto model = makeModel(environment(limitedEncoder(m_dir / "enc", "IMG_2", row.kills)));
  // The default test environment allows two conversions at once.
  ASSERT_EQ(model->scheduler().maxConcurrent(), 2);

  model->addPaths({q(m_dir / "photos")});
  ASSERT_TRUE(waitForReport(*model));

  const QString victim = q(m_dir / "photos" / "IMG_2.jpg");
  for (const ImageItem& item : model->items()) {
    SCOPED_TRACE(item.url.toStdString());
    EXPECT_EQ(item.status.kind(), item.url == victim ? row.victimEnds : ItemKind::done);
    if (item.status.kind() == ItemKind::failed)
      EXPECT_EQ(item.status.message(), "O codificador excedeu o limite de memória");
  }
  // Who was running when each started.
  const QStringList log =
      QString::fromStdString(readFile(m_dir / "enc" / "log")).split('\n', Qt::SkipEmptyParts);
  // Holds the photos that have started and not yet logged their end.
  QSet<QString> running;
  int victimRuns = 0;
  for (qsizetype i = 0; i < log.size(); ++i) {
    const QString photo = log[i].section(' ', 1, 1);
    if (log[i].startsWith("end ")) {
      running.remove(photo);
      continue;
    }
    if (photo.contains("IMG_2")) ++victimRuns;
    // The victim's second start is the retry: it must use effort 6 instead of 7, start with
    // nothing else running, and be followed directly by its own end.
    const bool retry = photo.contains("IMG_2") && victimRuns == 2;
    EXPECT_TRUE(log[i].endsWith(retry ? " --effort=6" : " --effort=7")) << log[i].toStdString();
    if (retry) {
      EXPECT_TRUE(running.isEmpty()) << log.join('\n').toStdString();
      ASSERT_LT(i + 1, log.size());
      EXPECT_EQ(log[i + 1], "end " + photo) << log.join('\n').toStdString();
    }
    running.insert(photo);
  }
  // Even when the second run is also killed there is no third run, so the victim runs exactly
  // twice.
  EXPECT_EQ(victimRuns, 2);
  // Four photos plus one retry make five runs, each logging a start and an end.
  EXPECT_EQ(log.size(), 2 * 5);
}

INSTANTIATE_TEST_SUITE_P(Retries, AnEncoderEndedByItsMemoryLimit,
                         testing::Values(RetryRow{"convertsTheSecondTime", 1, ItemKind::done},
                                         RetryRow{"failsTheSecondTime", 2, ItemKind::failed}),
                         [](const testing::TestParamInfo<RetryRow>& info) {
                           return info.param.name;
                         });

// While the machine's other programs leave less free than the budget, a photo whose encoder
// would not fit beside them at effort 7 converts at a lower effort instead.
TEST_F(SessionTest, stepsTheEffortDownWhileTheMachineHasLessFreeThanTheBudget) {
  const auto photo = m_dir / "photos" / "backdrop.png";
  std::filesystem::create_directories(photo.parent_path());
  // A flat 1500 × 1000 photo gives a memory estimate whose default effort is 7, and whose effort-6
  // peak is lower.
  fixtures::writePhoto(photo, {.width = 1500, .height = 1000, .flat = true});
  const auto atSeven = JXLConverter::conversionMemory(photo, {.threads = 1}).value();
  const auto atSix = JXLConverter::conversionMemory(photo, {.effort = 6, .threads = 1}).value();
  ASSERT_EQ(atSeven.effort, 7);
  ASSERT_LT(atSix.peak, atSeven.peak);

  struct Row {
    std::int64_t available;
    const char* effort;
  };
  // Nimbra takes three quarters of what is free.
  for (const Row& row :
       {Row{atSeven.peak * 2, "--effort=7"}, Row{atSix.peak * 3 / 2, "--effort=6"}}) {
    SCOPED_TRACE(row.effort);
    // Clearing the encoder folder keeps the previous row's calls out of this row's count.
    std::filesystem::remove_all(m_dir / "enc");
    auto env = environment(recordingEncoder(m_dir / "enc", "0"));
    // A budget of 64 photos never limits here, so only the reported free memory decides the
    // effort.
    env.memoryBudget = 64 * atSeven.peak;
    env.availableMemory = [&row] { return std::optional<std::int64_t>(row.available); };
    auto model = makeModel(std::move(env));
    model->addPaths({q(photo)});
    ASSERT_TRUE(waitForReport(*model));
    const QStringList lines = calls(m_dir / "enc");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QString(" ") + row.effort + " ")) << lines[0].toStdString();
  }
}
