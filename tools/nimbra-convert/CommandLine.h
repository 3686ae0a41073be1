// What nimbra-convert was asked to do, read from its arguments.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Converter.h"

struct CommandLine {
  std::filesystem::path outputFolder;
  JXLConverter::ConvertOptions options;
  std::vector<std::filesystem::path> photos;
};

struct UsageError {
  std::string message;
};

// Walks arguments as both modes read them: "--flag", "--name value" or "--name=value", and
// operands; "--" ends the options, so that a photo may be named like an option. `isFlag` tells
// which names take no value; `option` applies one option, `operand` takes one operand. Returns
// the complaint on a usage error.
std::optional<std::string> readArguments(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string& name)>& isFlag,
    const std::function<std::optional<std::string>(const std::string& name,
                                                   const std::string& value)>& option,
    const std::function<void(const std::string& operand)>& operand);

// The value of --mode and --max-size; none when it names no mode or limit.
std::optional<JXLConverter::QualityMode> modeFromText(const std::string& text);
std::optional<JXLConverter::MaxSize> maxSizeFromText(const std::string& text);

// Reads the arguments after the program name. Options may come in any order, as "--name value"
// or "--name=value"; "--" ends them, so that a photo may be named like an option.
std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, ending with a line feed.
std::string usageText(const std::string& programName);
