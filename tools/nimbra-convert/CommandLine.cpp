/*
 * Parses nimbra-convert's arguments into a CommandLine or a UsageError and supplies the usage
 * text. `readArguments` does the walking: it sorts each argument into operand, flag or option with
 * a value, and hands each to the caller's callbacks. `parseCommandLine` then feeds options to
 * `applyOption`, which checks each value and stores it into the options. Parsing stops at the
 * first complaint; after the walk it still requires --out and at least one photo.
 */
#include "CommandLine.h"

#include <charconv>
#include <optional>

using namespace JXLConverter;

namespace {

std::optional<int> integerIn(const std::string& text, int lowest, int highest) {
  int value = 0;
  // from_chars takes neither leading spaces nor a '+', and fails on overflow; `end` then rejects
  // trailing text, so "12x" gives none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// Applies one option with its value; returns the complaint when the value does not fit.
std::optional<std::string> applyOption(const std::string& name, const std::string& value,
                                       CommandLine& command) {
  if (name == "--out") {
    // Rejects an empty folder, as from "--out=".
    if (value.empty()) return "--out needs a folder";
    command.outputFolder = value;
  } else if (name == "--mode") {
    const auto mode = modeFromText(value);
    if (!mode) return "unknown mode: " + value;
    command.options.mode = *mode;
  } else if (name == "--max-size") {
    const auto size = maxSizeFromText(value);
    if (!size) return "--max-size must be 0, 3840, 2560 or 1920: " + value;
    // A repeated option simply overwrites the earlier value.
    command.options.maxPixels = pixels(*size);
  } else if (name == "--effort") {
    const auto effort = integerIn(value, 1, 9);
    if (!effort) return "--effort must be a whole number from 1 to 9: " + value;
    command.options.effort = *effort;
  } else if (name == "--threads") {
    const auto threads = integerIn(value, 1, 1024);
    if (!threads) return "--threads must be a whole number from 1: " + value;
    command.options.threads = *threads;
  } else {
    return "unknown option: " + name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readArguments(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string& name)>& isFlag,
    const std::function<std::optional<std::string>(const std::string& name,
                                                   const std::string& value)>& option,
    const std::function<void(const std::string& operand)>& operand) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Plain words, a lone "-" and everything after "--" are operands.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      operand(argument);
      continue;
    }
    // A single dash followed by letters is not accepted.
    if (argument.rfind("--", 0) != 0) return "unknown option: " + argument;
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    // The split is at the first '=', so "--out=a=b" gives the folder "a=b". A flag written with
    // '=' still reaches `option` with that value.
    if (const auto equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (!isFlag(name)) {
      if (i + 1 >= arguments.size()) return name + " needs a value";
      // The next argument is always taken as the value, even one starting with "--": "--out
      // --mode" sets the folder to "--mode".
      value = arguments[++i];
    }
    if (auto complaint = option(name, value)) return complaint;
  }
  return std::nullopt;
}

std::optional<QualityMode> modeFromText(const std::string& text) {
  return qualityModeFromRaw(text);
}

std::optional<MaxSize> maxSizeFromText(const std::string& text) {
  // Parses within 0 to 2^30; text that is not a whole number gives none before maxSizeFromRaw is
  // consulted.
  const auto raw = integerIn(text, 0, 1 << 30);
  return raw ? maxSizeFromRaw(*raw) : std::nullopt;
}

std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  // Results are replaced unless --no-overwrite appears.
  command.options.overwrite = true;
  bool outGiven = false;
  const auto complaint = readArguments(
      arguments, [](const std::string& name) { return name == "--no-overwrite"; },
      [&](const std::string& name, const std::string& value) -> std::optional<std::string> {
        if (name == "--no-overwrite") {
          command.options.overwrite = false;
          return std::nullopt;
        }
        // Marked before the value is checked; an invalid value is still reported through the
        // complaint, ahead of the missing-option check.
        if (name == "--out") outGiven = true;
        return applyOption(name, value, command);
      },
      [&](const std::string& photo) { command.photos.emplace_back(photo); });
  // A parsing complaint comes first, then a missing --out, then an empty photo list.
  if (complaint) return UsageError{*complaint};
  if (!outGiven) return UsageError{"--out is required"};
  if (command.photos.empty()) return UsageError{"no photo given"};
  return command;
}

std::string usageText(const std::string& programName) {
  return "usage: " + programName +
         " --out DIR [--mode lossless|visual|compact|compatible]\n"
         "         [--max-size 0|3840|2560|1920] [--effort N] [--threads N] [--no-overwrite]\n"
         "         PHOTO...\n"
         "Converts each photo into DIR, one line per photo:\n"
         "  done <photo> -> <output> <originalBytes> <newBytes>\n"
         "  skipped <photo>: <message>\n"
         "  failed <photo>: <message>\n"
         "Defaults: --mode visual --max-size 0 --effort 7 --threads 1, existing results "
         "replaced.\n"
         "With --session instead of --out, runs a whole session as the application would\n"
         "(" +
         programName + " --session alone tells how).\n";
}
