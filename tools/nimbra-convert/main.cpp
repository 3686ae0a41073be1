// nimbra-convert: converts photos from the command line with the same engine as the application.
#include <QCoreApplication>
#include <iostream>
#include <variant>

#include "CommandLine.h"
#include "EngineMode.h"
#include "SessionMode.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The engine's texts are looked up through Qt's translation tables.
  QCoreApplication application(argc, argv);

  if (isSessionMode(arguments)) return runSessionMode(arguments, std::cout, std::cerr);
  const auto parsed = parseCommandLine(arguments);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::cerr << "nimbra-convert: " << usage->message << '\n' << usageText("nimbra-convert");
    return 2;
  }
  return runEngineMode(std::get<CommandLine>(parsed), std::cout);
}
