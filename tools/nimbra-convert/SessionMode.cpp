#include "SessionMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "AppModel.h"
#include "CommandLine.h"
#include "FreedesktopTrash.h"
#include "Paths.h"
#include "UnfinishedWork.h"

namespace {

struct SessionCommand {
  JXLConverter::QualityMode mode = JXLConverter::QualityMode::visual;
  JXLConverter::MaxSize maxSize = JXLConverter::MaxSize::original;
  bool maxEffort = false;
  std::optional<QString> customFolder;
  bool replaceOriginals = false;
  std::optional<JXLConverter::QualityMode> reprocessMode;
  QStringList paths;
};

QString local(const std::string& text) { return fromFsPath(text); }

// Returns the complaint on a usage error.
std::optional<std::string> parse(const std::vector<std::string>& arguments,
                                 SessionCommand& command) {
  const auto isFlag = [](const std::string& name) {
    return name == "--session" || name == "--replace-originals" || name == "--max-effort";
  };
  const auto option = [&](const std::string& name,
                          const std::string& value) -> std::optional<std::string> {
    if (name == "--session") {
      // the mode itself
    } else if (name == "--replace-originals") {
      command.replaceOriginals = true;
    } else if (name == "--max-effort") {
      command.maxEffort = true;
    } else if (name == "--mode") {
      const auto mode = modeFromText(value);
      if (!mode) return "unknown mode: " + value;
      command.mode = *mode;
    } else if (name == "--reprocess-mode") {
      const auto mode = modeFromText(value);
      if (!mode) return "unknown mode: " + value;
      command.reprocessMode = *mode;
    } else if (name == "--max-size") {
      const auto size = maxSizeFromText(value);
      if (!size) return "--max-size must be 0, 3840, 2560 or 1920: " + value;
      command.maxSize = *size;
    } else if (name == "--custom-folder") {
      if (value.empty()) return "--custom-folder needs a folder";
      command.customFolder = QDir::current().absoluteFilePath(local(value));
    } else {
      return "unknown option: " + name;
    }
    return std::nullopt;
  };
  const auto operand = [&](const std::string& path) {
    command.paths.append(QDir::current().absoluteFilePath(local(path)));
  };
  if (auto complaint = readArguments(arguments, isFlag, option, operand)) return complaint;
  if (command.paths.isEmpty()) return std::string("no photo or folder given");
  return std::nullopt;
}

std::string text(const QString& value) { return toFsPath(value).string(); }

void printItem(const ImageItem& item, std::ostream& out) {
  const std::string photo = text(item.url);
  switch (item.status.kind()) {
    case ItemKind::done: {
      const auto* result = item.status.output();
      out << "done " << photo << " -> " << result->output.string() << ' ' << result->originalBytes
          << ' ' << result->newBytes << '\n';
      break;
    }
    case ItemKind::skipped:
      out << "skipped " << photo << ": " << item.status.message().toStdString() << '\n';
      break;
    case ItemKind::failed:
      out << "failed " << photo << ": " << item.status.message().toStdString() << '\n';
      break;
    default:
      out << "cancelled " << photo << '\n';
  }
}

}  // namespace

bool isSessionMode(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") return false;
    if (argument == "--session") return true;
  }
  return false;
}

int runSessionMode(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& errors) {
  // Whatever an earlier run left in flight is settled before anything else happens.
  resolveUnfinishedWork();

  SessionCommand command;
  if (const auto complaint = parse(arguments, command)) {
    errors << "nimbra-convert: " << *complaint << '\n' << sessionUsageText("nimbra-convert");
    return 2;
  }
  // The preferences of this one run, never the user's own.
  QTemporaryDir preferences;
  if (!preferences.isValid()) {
    errors << "nimbra-convert: cannot create a temporary folder\n";
    return 1;
  }
  AppModel::Environment environment;
  environment.settingsPath = preferences.filePath(QStringLiteral("nimbra.json"));
  if (command.replaceOriginals)
    environment.services.trash = std::make_shared<Platform::FreedesktopTrash>();
  // Nobody waits for a window here: the report follows the last photo at once.
  environment.endDelay = std::chrono::milliseconds(0);

  AppModel model(std::move(environment));
  model.setMode(command.mode);
  model.setMaxSize(command.maxSize);
  model.setMaxEffort(command.maxEffort);
  model.setReplaceOriginals(command.replaceOriginals);
  model.setCustomFolder(command.customFolder);
  model.setUseCustomFolder(command.customFolder.has_value());

  QObject::connect(&model, &AppModel::reportChanged, QCoreApplication::instance(), [&model] {
    if (model.report()) QCoreApplication::quit();
  });
  model.addPaths(command.paths);
  if (model.items().isEmpty()) return 0;
  QCoreApplication::exec();
  if (command.reprocessMode) {
    model.clearReport();
    model.setMode(*command.reprocessMode);
    model.reprocess();
    QCoreApplication::exec();
  }

  for (const ImageItem& item : model.items()) printItem(item, out);
  if (model.report()) out << text(model.report()->plainText()) << '\n';
  out.flush();
  return 0;
}

std::string sessionUsageText(const std::string& programName) {
  return "usage: " + programName +
         " --session [--mode lossless|visual|compact|compatible]\n"
         "         [--max-size 0|3840|2560|1920] [--max-effort] [--custom-folder DIR]\n"
         "         [--replace-originals] [--reprocess-mode MODE] PHOTO_OR_FOLDER...\n"
         "Runs one session as the application would, then writes one line per photo:\n"
         "  done <photo> -> <output> <originalBytes> <newBytes>\n"
         "  skipped <photo>: <message>\n"
         "  failed <photo>: <message>\n"
         "  cancelled <photo>\n"
         "followed by the session report. Results land in a \"Resized\" folder beside each\n"
         "photo, in the custom folder, or in the photo's place (the original goes to the "
         "Trash). --reprocess-mode converts the list once more in MODE when the session has\n"
         "ended, as the application's reprocessing does; the lines and the report then tell\n"
         "the second session. Work that an earlier run left in flight (it was killed, or the\n"
         "machine stopped) is settled first.\n";
}
