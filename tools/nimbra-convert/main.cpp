// nimbra-convert: Nimbra's conversions from the command line, for people and for scripts, with
// the same engine and session model as the application.
//
// Exit status: 0 when every photo was converted or skipped (already optimized), 1 when any
// failed or a named photo or folder does not exist, 2 for a usage error, and 128 plus the
// signal's number after SIGINT (130), SIGTERM or SIGHUP, once the conversions have stopped.
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <variant>

#include "EngineMode.h"
#include "InterfaceLanguage.h"
#include "Operands.h"
#include "Options.h"
#include "Output.h"
#include "Progress.h"
#include "SessionMode.h"
#include "StopSignals.h"
#include "ToolTexts.h"

namespace {

constexpr int usageStatus = 2;

void writeError(const QString& text) {
  const QByteArray bytes = (QStringLiteral("nimbra-convert: ") + text + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

void writeOut(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  QCoreApplication application(argc, argv);
  // The language the application would speak, from the user's choice in Nimbra or else the
  // environment's languages.
  installInterfaceLanguage(application, Platform::SettingsStore());

  const auto parsed = parseArguments(arguments);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    writeError(usage->message + QLatin1Char('\n') + helpHint());
    return usageStatus;
  }
  const Invocation& invocation = std::get<Invocation>(parsed);
  if (invocation.help) {
    writeOut(helpText(applicationThreadBudget()));
    return 0;
  }
  if (invocation.version) {
    writeOut(QStringLiteral("nimbra-convert " NIMBRA_VERSION " (" NIMBRA_BUILD_NUMBER ")\n"));
    return 0;
  }

  StopSignals stop;
  const Operands operands = readOperands(invocation.operands, invocation.nullSeparated, std::cin);
  for (const QString& path : operands.missing) {
    //: %1 is a path named on the command line
    writeError(NimbraConvert::tr("%1: não existe").arg(path));
  }
  for (const QString& path : operands.notPhotos) {
    //: %1 is a path named on the command line
    writeError(NimbraConvert::tr("%1: não é uma fotografia que o Nimbra converta").arg(path));
  }

  Progress progress(Progress::standardErrorIsATerminal());
  QObject::connect(&stop, &StopSignals::stopRequested, &progress, &Progress::stopping);
  // Nobody reads any more: the conversions stop as they would for a hang-up.
  Output output(invocation.json, progress, [&stop] { stop.stop(SIGPIPE); });

  if (*invocation.way == Way::out) {
    runEngineMode(invocation, operands.paths, output, stop);
  } else if (!runSessionMode(invocation, operands.paths, output, stop)) {
    writeError(NimbraConvert::tr("não foi possível criar uma pasta temporária"));
    return 1;
  }
  if (output.photos() == 0 && operands.missing.isEmpty() && stop.signal() == 0)
    writeError(NimbraConvert::tr("nenhuma fotografia encontrada"));

  if (stop.signal() != 0) return 128 + stop.signal();
  return output.anyFailed() || !operands.missing.isEmpty() ? 1 : 0;
}
