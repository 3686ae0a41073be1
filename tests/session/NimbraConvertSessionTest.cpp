// nimbra-convert for scripts and people: a whole session from the command line, names read from
// standard input, JSON lines, the progress on a terminal, and Ctrl+C in the middle of a batch.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <map>

#include "SessionFixture.h"

namespace {

QString tool() { return QCoreApplication::applicationDirPath() + "/nimbra-convert"; }

struct ToolRun {
  int exitCode = -1;
  QStringList lines;
  QString errors;
};

// Runs the tool (`program`, the built one by default) to its end with `input` on its standard
// input and `environment` added to the test's own.
ToolRun nimbraConvert(const QStringList& arguments, const QByteArray& input = {},
                      const QStringList& environment = {}, const QString& program = tool()) {
  QProcess process;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const QString& variable : environment)
    variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
  process.setProcessEnvironment(variables);
  process.start(program, arguments);
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(120000);
  QString out = QString::fromUtf8(process.readAllStandardOutput());
  if (out.endsWith('\n')) out.chop(1);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, out.split('\n'),
          QString::fromUtf8(process.readAllStandardError())};
}

// Every line of a --json run as an object; a line that is not one fails the test.
QList<QJsonObject> objectsOf(const QStringList& lines) {
  QList<QJsonObject> objects;
  for (const QString& line : lines) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_TRUE(error.error == QJsonParseError::NoError && document.isObject())
        << "not a JSON object: " << line.toStdString();
    objects.append(document.object());
  }
  return objects;
}

// The built tool installed in `root` as a package installs it (bin/nimbra-convert, its
// encoders in libexec/nimbra), with `cjxl` standing in for the encoder it takes first.
QString installedWithEncoder(const std::filesystem::path& root, const std::string& cjxl) {
  namespace fs = std::filesystem;
  const fs::path built = toFsPath(tool());
  const fs::path encoders = built.parent_path().parent_path() / "libexec" / "nimbra";
  fs::create_directories(root / "bin");
  fs::create_directories(root / "libexec" / "nimbra");
  // Its own encoder folder is found from the program's real path: a link would lead back.
  std::error_code linkError;
  fs::create_hard_link(built, root / "bin" / "nimbra-convert", linkError);
  if (linkError) fs::copy_file(built, root / "bin" / "nimbra-convert");
  fs::create_symlink(encoders / "nimbra-launch", root / "libexec" / "nimbra" / "nimbra-launch");
  writeEncoder(root / "libexec" / "nimbra" / "cjxl", cjxl);
  return q(root / "bin" / "nimbra-convert");
}

QStringList filesBelow(const std::filesystem::path& folder) {
  QStringList files;
  QDirIterator it(q(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(it.next());
  files.sort();
  return files;
}

}  // namespace

TEST(NimbraConvertSession, convertsAFolderAsTheApplicationWouldAndPrintsTheReport) {
  TempDir dir;
  writeJpegPhoto(dir / "set" / "IMG_10.jpg", 96, 64, 95);
  writeJpegPhoto(dir / "set" / "IMG_2.jpg", 96, 64, 95);
  writeFile(dir / "set" / "broken.jpg", "not a photo");
  writeFile(dir / "set" / "notes.txt", "ignored");

  const ToolRun run = nimbraConvert(
      {"--session", "--custom-folder", q(dir / "out"), q(dir / "set")}, {}, {"LANGUAGE=pt_PT"});

  // The broken photo failed.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_GE(run.lines.size(), 4);
  EXPECT_TRUE(run.lines.at(0).startsWith("failed " + q(dir / "set" / "broken.jpg") + ": "));
  EXPECT_TRUE(run.lines.at(1).startsWith("done " + q(dir / "set" / "IMG_2.jpg") + " -> " +
                                         q(dir / "out" / "IMG_2.jxl") + " "));
  EXPECT_TRUE(run.lines.at(2).startsWith("done " + q(dir / "set" / "IMG_10.jpg") + " -> "));
  EXPECT_EQ(run.lines.at(3), "Nimbra — 3 fotos");
  EXPECT_TRUE(run.lines.contains("Guardado em: " + q(dir / "out")));
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "IMG_10.jxl"));
}

TEST(NimbraConvertSession, refusesAnUnknownOption) {
  EXPECT_EQ(nimbraConvert({"--session", "--mode", "fast", "/tmp"}).exitCode, 2);
  EXPECT_EQ(nimbraConvert({"--session"}).exitCode, 2);
}

struct NamesRoad {
  const char* name;
  QStringList arguments;  // OUT stands for the results' folder
  char separator;         // between the names on standard input
};

void PrintTo(const NamesRoad& road, std::ostream* out) { *out << road.name; }

class NamesFromStandardInput : public testing::TestWithParam<NamesRoad> {};

// Any file name, read from standard input, reaches the engine and the JSON lines unchanged.
TEST_P(NamesFromStandardInput, reachTheConversionsAndComeBackInTheJsonLines) {
  TempDir dir;
  std::vector<std::string> names{"with space.jpg", "it's \"quoted\".jpg",
                                 "-looks like an option.jpg", "acentuação.jpg"};
  if (GetParam().separator == '\0') names.push_back("two\nlines.jpg");
  QByteArray input;
  std::map<QString, qint64> photos;
  int width = 40;
  for (const std::string& name : names) {
    const auto photo = dir / "photos" / name;
    writeJpegPhoto(photo, width += 8, 48, 95);
    photos[q(photo)] = qint64(std::filesystem::file_size(photo));
    input += QFile::encodeName(q(photo)) + GetParam().separator;
  }
  QStringList arguments = GetParam().arguments;
  arguments.replaceInStrings("OUT", q(dir / "out"));
  arguments << "--json" << (GetParam().separator == '\0' ? "-0" : "--") << "-";

  const ToolRun run = nimbraConvert(arguments, input);

  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(run.errors, "");
  const QList<QJsonObject> objects = objectsOf(run.lines);
  ASSERT_EQ(objects.size(), qsizetype(names.size() + 1)) << run.lines.join('\n').toStdString();
  std::map<QString, qint64> seen;
  qint64 saved = 0;
  for (const QJsonObject& object : objects.mid(0, objects.size() - 1)) {
    SCOPED_TRACE(QJsonDocument(object).toJson().toStdString());
    EXPECT_EQ(object["type"], "photo");
    EXPECT_EQ(object["status"], "done");
    const QString output = object["output"].toString();
    EXPECT_TRUE(output.startsWith(q(dir / "out") + '/'));
    EXPECT_EQ(object["newBytes"].toInteger(), qint64(std::filesystem::file_size(toFsPath(output))));
    seen[object["photo"].toString()] = object["originalBytes"].toInteger();
    saved += object["originalBytes"].toInteger() - object["newBytes"].toInteger();
  }
  EXPECT_EQ(seen, photos);
  const QJsonObject session = objects.last();
  EXPECT_EQ(session["type"], "session");
  EXPECT_EQ(session["photos"].toInt(), int(names.size()));
  EXPECT_EQ(session["done"].toInt(), int(names.size()));
  EXPECT_EQ(session["failed"].toInt(), 0);
  EXPECT_EQ(session["savedBytes"].toInteger(), saved);
  EXPECT_EQ(session["folders"].toArray(), QJsonArray{q(dir / "out")});
  EXPECT_EQ(session["interrupted"], false);
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, NamesFromStandardInput,
    testing::Values(NamesRoad{"sessionNulSeparated", {"--session", "--custom-folder", "OUT"}, '\0'},
                    NamesRoad{"sessionOneALine", {"--session", "--custom-folder", "OUT"}, '\n'},
                    NamesRoad{"outNulSeparated", {"--out", "OUT"}, '\0'}),
    [](const testing::TestParamInfo<NamesRoad>& info) { return std::string(info.param.name); });

struct FailingRoad {
  const char* name;
  QStringList arguments;  // before the photos; OUT stands for the results' folder
};

void PrintTo(const FailingRoad& road, std::ostream* out) { *out << road.name; }

class EncoderFailures : public testing::TestWithParam<FailingRoad> {};

// A failure is told in plain words in the interface language, and what the encoder or the
// system said follows it: on an indented line in the text, in "detail" in the JSON lines.
TEST_P(EncoderFailures, tellTheEncodersOwnWordsBesideThePlainOnes) {
  TempDir dir;
  const QString program = installedWithEncoder(dir / "install", R"(case "$1" in
  *full*) echo 'Encoding [VarDCT, d1.000, effort: 7]' >&2
          echo 'Failed to write: No space left on device' >&2; exit 1 ;;
  *crash*) ulimit -c 0; kill -SEGV $$ ;;
esac
exit 3)");
  QStringList photos;
  for (const char* name : {"crash.jpg", "full.jpg", "plain.jpg"}) {
    writeJpegPhoto(dir / "photos" / name, 64, 48, 95);
    photos << q(dir / "photos" / name);
  }
  QStringList arguments = GetParam().arguments;
  arguments.replaceInStrings("OUT", q(dir / "out"));

  const ToolRun text = nimbraConvert(arguments + photos, {}, {"LANGUAGE=pt_PT"}, program);

  SCOPED_TRACE(text.lines.join('\n').toStdString());
  EXPECT_EQ(text.exitCode, 1) << text.errors.toStdString();
  ASSERT_GE(text.lines.size(), 5);
  EXPECT_EQ(text.lines.at(0), "failed " + photos.at(0) + ": O codificador parou de repente");
  // The signal's name, in the words of the system's language.
  EXPECT_TRUE(text.lines.at(1).startsWith("    ") && text.lines.at(1).size() > 4)
      << text.lines.at(1).toStdString();
  EXPECT_EQ(text.lines.at(2), "failed " + photos.at(1) + ": Disco cheio; liberte espaço");
  EXPECT_EQ(text.lines.at(3), "    Failed to write: No space left on device");
  // A failure with nothing more to tell has no detail line.
  EXPECT_EQ(text.lines.at(4), "failed " + photos.at(2) + ": Falha na conversão");
  if (arguments.contains("--session")) {
    // The report's text keeps the detail too.
    const qsizetype full = text.lines.indexOf("  full.jpg: Disco cheio; liberte espaço");
    ASSERT_GT(full, 4);
    EXPECT_EQ(text.lines.value(full + 1), "    Failed to write: No space left on device");
  } else {
    EXPECT_EQ(text.lines.size(), 5);
  }

  const ToolRun json =
      nimbraConvert(arguments + QStringList{"--json"} + photos, {}, {"LANGUAGE=en_GB"}, program);

  EXPECT_EQ(json.exitCode, 1) << json.errors.toStdString();
  const QList<QJsonObject> objects = objectsOf(json.lines);
  ASSERT_EQ(objects.size(), 4) << json.lines.join('\n').toStdString();
  const std::vector<std::pair<QString, QString>> told{
      {"The encoder stopped unexpectedly", "Segmentation fault"},
      {"Disk full; free up some space", "Failed to write: No space left on device"},
      {"Conversion failed", ""}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(json.lines.at(i).toStdString());
    EXPECT_EQ(objects[i]["status"], "failed");
    EXPECT_EQ(objects[i]["photo"], photos.at(i));
    EXPECT_EQ(objects[i]["message"], told[i].first);
    EXPECT_EQ(objects[i].contains("detail"), !told[i].second.isEmpty());
    EXPECT_EQ(objects[i]["detail"].toString(), told[i].second);
  }
  EXPECT_EQ(objects.last()["failed"].toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, EncoderFailures,
    testing::Values(FailingRoad{"out", {"--out", "OUT"}},
                    FailingRoad{"session", {"--session", "--custom-folder", "OUT"}}),
    [](const testing::TestParamInfo<FailingRoad>& info) { return std::string(info.param.name); });

struct StoppedRoad {
  const char* name;
  QStringList arguments;  // before the photos; OUT stands for the results' folder
  bool replaces;
};

void PrintTo(const StoppedRoad& road, std::ostream* out) { *out << road.name; }

class CtrlCMidBatch : public testing::TestWithParam<StoppedRoad> {};

TEST_P(CtrlCMidBatch, stopsTheEncodersLeavesNothingHalfWrittenAndExits130) {
  TempDir dir;
  std::map<QString, std::string> originals;
  QStringList photos;
  for (int i = 1; i <= 3; ++i) {
    // Large enough at the highest effort to keep cjxl busy for seconds.
    const auto photo = dir / "photos" / ("photo " + std::to_string(i) + ".jpg");
    writeJpegPhoto(photo, 2400, 1600, 95);
    originals[q(photo)] = readFile(photo);
    photos << q(photo);
  }
  std::filesystem::create_directories(dir / "tmp");
  QProcess nimbra;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.insert("TMPDIR", q(dir / "tmp"));
  variables.insert("XDG_DATA_HOME", q(dir / "data"));
  variables.insert("XDG_STATE_HOME", q(dir / "state"));
  nimbra.setProcessEnvironment(variables);
  QStringList arguments = GetParam().arguments;
  arguments.replaceInStrings("OUT", q(dir / "out"));
  nimbra.start(tool(), arguments << "--json" << photos);
  ASSERT_TRUE(nimbra.waitForStarted());
  const pid_t pid = pid_t(nimbra.processId());

  std::vector<pid_t> encoders;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // A process that ends while /proc is read fails the read: the next look tries again.
        try {
          for (pid_t child : childrenOf(pid))
            if (readFile("/proc/" + std::to_string(child) + "/comm") == "cjxl\n")
              encoders.push_back(child);
        } catch (const std::exception&) {
        }
        return !encoders.empty();
      },
      60000));
  ::kill(pid, SIGINT);
  ASSERT_TRUE(nimbra.waitForFinished(60000));
  for (pid_t encoder : encoders) {
    EXPECT_FALSE(processRuns(encoder)) << "an encoder went on running";
    ::kill(encoder, SIGKILL);  // never leave one behind, even on failure
  }

  EXPECT_EQ(nimbra.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(nimbra.exitCode(), 130);
  QString out = QString::fromUtf8(nimbra.readAllStandardOutput());
  out.chop(1);
  const QList<QJsonObject> objects = objectsOf(out.split('\n'));
  ASSERT_EQ(objects.size(), 4) << out.toStdString();
  QStringList results;
  int cancelled = 0;
  for (const QJsonObject& object : objects.mid(0, 3)) {
    const QString status = object["status"].toString();
    EXPECT_TRUE(status == "done" || status == "cancelled") << status.toStdString();
    if (status == "done") results << object["output"].toString();
    if (status == "cancelled") ++cancelled;
  }
  EXPECT_GE(cancelled, 1);
  EXPECT_EQ(objects.last()["interrupted"], true);
  EXPECT_EQ(objects.last()["cancelled"].toInt(), cancelled);

  // No work file anywhere, and every file is a photo as it was or a whole result.
  EXPECT_EQ(hiddenEntries(dir / "photos"), QStringList());
  EXPECT_EQ(filesBelow(dir / "tmp"), QStringList());
  QStringList expected = results;
  if (GetParam().replaces) {
    for (const auto& [photo, bytes] : originals) {
      if (std::filesystem::exists(toFsPath(photo)) && !results.contains(photo)) {
        EXPECT_EQ(readFile(toFsPath(photo)), bytes);
        expected << photo;
      }
    }
    expected.sort();
    EXPECT_EQ(filesBelow(dir / "photos"), expected);
  } else {
    expected.sort();
    EXPECT_EQ(filesBelow(dir / "out"), expected);
    for (const auto& [photo, bytes] : originals) EXPECT_EQ(readFile(toFsPath(photo)), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, CtrlCMidBatch,
    testing::Values(
        StoppedRoad{"out", {"--out", "OUT", "--effort", "9"}, false},
        StoppedRoad{"session", {"--session", "--max-effort", "--custom-folder", "OUT"}, false},
        StoppedRoad{
            "replacingOriginals", {"--session", "--max-effort", "--replace-originals"}, true}),
    [](const testing::TestParamInfo<StoppedRoad>& info) { return std::string(info.param.name); });

// On a terminal, standard error carries a live line of progress and standard output the usual
// lines; the line is taken away at the end.
TEST(NimbraConvertSession, showsItsProgressOnATerminalOnly) {
  TempDir dir;
  QStringList photos;
  for (int i = 1; i <= 2; ++i) {
    const auto photo = dir / ("photo " + std::to_string(i) + ".jpg");
    writeJpegPhoto(photo, 1200, 800, 95);
    photos << q(photo);
  }
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  ::fcntl(terminal, F_SETFL, O_NONBLOCK);

  QProcess nimbra;
  nimbra.setStandardErrorFile(QString::fromLocal8Bit(::ptsname(terminal)));
  nimbra.start(tool(), QStringList{"--session", "--custom-folder", q(dir / "out")} << photos);
  QByteArray shown;
  const auto drain = [&] {
    char bytes[4096];
    for (ssize_t n; (n = ::read(terminal, bytes, sizeof bytes)) > 0;) shown.append(bytes, n);
  };
  while (!nimbra.waitForFinished(50)) drain();
  drain();
  ::close(terminal);

  EXPECT_EQ(nimbra.exitCode(), 0);
  EXPECT_TRUE(shown.contains(" of 2 photos · ")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith('\r')) << shown.toStdString();
  const QString out = QString::fromUtf8(nimbra.readAllStandardOutput());
  EXPECT_FALSE(out.contains(" photos · "));
  EXPECT_TRUE(out.startsWith("done " + photos.first() + " -> "));
}
