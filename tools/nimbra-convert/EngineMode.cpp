#include "EngineMode.h"

using namespace JXLConverter;

int runEngineMode(const CommandLine& command, std::ostream& out) {
  for (const auto& photo : command.photos) {
    const auto result = convert(photo, command.outputFolder, command.options);
    if (result) {
      const ConversionOutput& converted = result.value();
      out << "done " << photo.string() << " -> " << converted.output.string() << ' '
          << converted.originalBytes << ' ' << converted.newBytes << std::endl;
    } else if (isNotSmaller(result.error())) {
      out << "skipped " << photo.string() << ": " << describe(result.error()) << std::endl;
    } else {
      out << "failed " << photo.string() << ": " << describe(result.error()) << std::endl;
    }
  }
  return 0;
}
