// The application as a person uses it, on a virtual display (bench/run gives it one, and a
// session bus): how soon its window shows, whether its frames keep coming while photos convert,
// what its window costs the conversions, and what it costs when nothing moves. Frames are read
// from Qt's own render-loop log.
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "Batch.h"
#include "Encoders.h"

namespace fs = std::filesystem;

namespace {

QString program;  // the built nimbra

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// One running Nimbra; with `timesFrames`, its rendered frames are timed on this program's
// clock. Without, it logs nothing and this program reads nothing from it, so that measuring
// costs the window nothing per frame.
class RunningApp {
 public:
  RunningApp(const QString& home, const QStringList& arguments, bool timesFrames = true)
      : m_timesFrames(timesFrames) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      environment.insert(variable, home + QLatin1Char('/') + QLatin1String(variable));
    if (timesFrames) {
      environment.insert("QT_LOGGING_RULES", "qt.scenegraph.time.renderloop=true");
      // Each frame's line carries the moment Nimbra rendered it, in seconds on its own clock.
      environment.insert("QT_MESSAGE_PATTERN", "%{category} %{time process}");
      QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
        while (m_process.canReadLine()) {
          const QByteArray line = m_process.readLine();
          if (!line.startsWith("qt.scenegraph.time.renderloop")) continue;
          m_frames.push_back(m_clock.nsecsElapsed() / 1e6);
          m_renderedAt.push_back(line.simplified().split(' ').value(1).toDouble() * 1000);
        }
      });
      m_process.setReadChannel(QProcess::StandardError);
    } else {
      m_process.setStandardOutputFile(QProcess::nullDevice());
      m_process.setStandardErrorFile(QProcess::nullDevice());
    }
    m_process.setProcessEnvironment(environment);
    m_clock.start();
    m_process.start(program, arguments);
    if (!m_process.waitForStarted()) throw std::runtime_error("nimbra does not start");
  }
  ~RunningApp() {
    m_process.kill();
    m_process.waitForFinished();
  }

  // Milliseconds since the start, at each frame, as this program learnt of it.
  const std::vector<double>& frames() const { return m_frames; }
  // Milliseconds on Nimbra's own clock at which each frame was rendered. Pauses between frames
  // are measured on these: this program reads the lines later whenever it waits for the
  // processor itself.
  const std::vector<double>& renderedAt() const { return m_renderedAt; }
  double now() const { return m_clock.nsecsElapsed() / 1e6; }
  qint64 pid() const { return m_process.processId(); }

  // Runs the event loop until `condition` holds or `seconds` pass.
  bool waitUntil(const std::function<bool()>& condition, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > seconds * 1000) return false;
      if (m_timesFrames)
        m_process.waitForReadyRead(20);
      else
        QThread::msleep(50);
      QCoreApplication::processEvents();
    }
    return true;
  }

 private:
  bool m_timesFrames;
  QProcess m_process;
  QElapsedTimer m_clock;
  std::vector<double> m_frames;
  std::vector<double> m_renderedAt;
};

int resultsIn(const fs::path& folder) {
  QDir resized(q(folder / "Resized"));
  return int(resized.entryList({QStringLiteral("*.jxl")}, QDir::Files).size());
}

// Processor time of a process in seconds (user and system), from /proc.
double cpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

double startupToFirstFrame(const QString& home) {
  double best = 1e9;
  for (int start = 0; start < 5; ++start) {
    RunningApp app(home, {});
    if (!app.waitUntil([&] { return !app.frames().empty(); }, 30))
      throw std::runtime_error("no frame within 30 s");
    best = std::min(best, app.frames().front());
  }
  return best;
}

// Converts `photos` with the window shown; returns the longest pause between two frames while
// they convert, and the processor share of the window once everything has settled.
std::pair<double, double> batchFramesAndIdle(const QString& home, const fs::path& photos,
                                             int count) {
  RunningApp app(home, {q(photos)});
  if (!app.waitUntil([&] { return !app.frames().empty(); }, 30))
    throw std::runtime_error("no frame within 30 s");
  if (!app.waitUntil([&] { return resultsIn(photos) >= count; }, 600))
    throw std::runtime_error("the batch did not finish");
  const double finished = app.now();
  // The frames from the first one to the one that shows the last result.
  double longest = 0;
  for (std::size_t i = 1; i < app.frames().size() && app.frames()[i] <= finished; ++i)
    longest = std::max(longest, app.renderedAt()[i] - app.renderedAt()[i - 1]);
  // The session ends 2.2 s after the last photo and the saving sweeps in; then nothing moves.
  app.waitUntil([] { return false; }, 6);
  const double before = cpuSeconds(app.pid());
  app.waitUntil([] { return false; }, 10);
  const double idle = (cpuSeconds(app.pid()) - before) / 10 * 100;
  return {longest, idle};
}

// Lets the disk take in what the round before wrote, so that neither side of the comparison
// pays for the other's writing back.
void quiesce() {
  ::sync();
  QThread::msleep(2000);
}

struct BatchThroughApp {
  double seconds;        // from handing the batch over to the last result
  double windowSeconds;  // Nimbra's own processor time meanwhile, all its threads, no encoder
};

// One batch through the running window. The batch comes as photos dropped on an open window
// do: once the window has settled after its start (its first backdrop photo decoded and faded
// in, its processor idle for a second), and through the session bus, so that no second process
// starts beside it; what the start itself costs is the startup figure's.
BatchThroughApp throughApp(const QString& home, const fs::path& photos, int count) {
  RunningApp app(home, {}, false);
  // Its processor seconds at each look, a twentieth of a second apart.
  std::vector<double> usage;
  const bool settled = app.waitUntil(
      [&] {
        usage.push_back(cpuSeconds(app.pid()));
        return usage.size() > 20 && usage.back() - usage[usage.size() - 21] < 0.01;
      },
      30);
  if (!settled) throw std::runtime_error("the window did not settle within 30 s");
  quiesce();
  const QString service = QStringLiteral(NIMBRA_APP_ID);
  QDBusMessage call = QDBusMessage::createMethodCall(
      service, QLatin1Char('/') + QString(service).replace(QLatin1Char('.'), QLatin1Char('/')),
      service, QStringLiteral("optimizeFiles"));
  call << QStringList{QUrl::fromLocalFile(q(photos)).toString()};
  const double start = app.now();
  const double processorAtStart = cpuSeconds(app.pid());
  if (QDBusConnection::sessionBus().call(call).type() != QDBusMessage::ReplyMessage)
    throw std::runtime_error("nimbra did not take the batch over the session bus");
  if (!app.waitUntil([&] { return resultsIn(photos) >= count; }, 1200))
    throw std::runtime_error("the batch did not finish");
  return {(app.now() - start) / 1000, cpuSeconds(app.pid()) - processorAtStart};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  program = QCoreApplication::applicationDirPath() + QStringLiteral("/nimbra");
  if (qEnvironmentVariableIsEmpty("DISPLAY") ||
      qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    std::cerr << "app_bench: needs a display and a session bus (run it through bench/run)\n";
    return 2;
  }
  const auto& encoder = JXLConverter::encoderURL();
  if (!encoder) {
    std::cerr << "app_bench: no cjxl found\n";
    return 1;
  }
  QTemporaryDir home;
  const fs::path work = fs::path(home.path().toStdString()) / "work";
  try {
    std::printf("startup to first frame: %.0f ms\n", startupToFirstFrame(home.path()));
    std::fflush(stdout);

    const fs::path twenty = work / "twenty";
    fs::create_directories(twenty);
    for (int i = 0; i < 20; ++i)
      bench::writeCameraPhoto(twenty / ("photo-" + std::to_string(i) + ".jpg"), i, 2400, 1600);
    const auto [longest, idle] = batchFramesAndIdle(home.path(), twenty, 20);
    std::printf("longest frame gap during batch: %.0f ms\n", longest);
    std::printf("idle CPU with the window open: %.1f %%\n", idle);
    std::fflush(stdout);

    const auto photos = bench::writeBatch(work / "batch");
    bench::Rounds app, baseline;
    double windowSeconds = 0;
    for (int round = 0; round < bench::rounds; ++round) {
      bench::emptyFolder(work / "batch" / "Resized");
      const auto batch = throughApp(home.path(), work / "batch", int(photos.size()));
      app.seconds.push_back(batch.seconds);
      windowSeconds += batch.windowSeconds;
      quiesce();
      baseline.seconds.push_back(
          bench::throughXargs(*encoder, work / "batch", work / "baseline", 2, 1));
    }
    std::printf("window processor time per photo during a batch: %.0f ms\n",
                windowSeconds * 1000 / (bench::rounds * double(photos.size())));
    bench::printComparison("app", app, baseline, 2, "app throughput ratio (nimbra/baseline)");
  } catch (const std::exception& error) {
    std::cerr << "app_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
