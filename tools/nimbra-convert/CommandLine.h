// What nimbra-convert was asked to do, read from its arguments.
#pragma once

#include <filesystem>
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

// Reads the arguments after the program name. Options may come in any order, as "--name value"
// or "--name=value"; "--" ends them, so that a photo may be named like an option.
std::variant<CommandLine, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, ending with a line feed.
std::string usageText(const std::string& programName);
