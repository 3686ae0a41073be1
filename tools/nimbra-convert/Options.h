// What nimbra-convert was asked to do, read from its arguments, and the help that lists every
// option it reads.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Vocabulary.h"

// The two ways of converting: a whole session as the application runs it, or plain conversions
// through the engine into one folder.
enum class Way { session, out };

struct Invocation {
  std::optional<Way> way;
  bool help = false;
  bool version = false;
  bool json = false;
  bool nullSeparated = false;  // "-" reads names separated by NUL characters
  // Photos and folders as given; "-" stands for the names on standard input.
  std::vector<std::string> operands;

  JXLConverter::QualityMode mode = JXLConverter::QualityMode::visual;
  JXLConverter::MaxSize maxSize = JXLConverter::MaxSize::original;

  // --out
  std::string outFolder;
  int effort = 7;
  std::optional<int> threads;  // none: the encoder threads the application gives all its slots
  bool overwrite = true;

  // --session
  bool maxEffort = false;
  std::optional<std::string> customFolder;
  bool replaceOriginals = false;
  std::optional<JXLConverter::QualityMode> reprocessMode;
};

struct UsageError {
  QString message;  // in the interface language
};

// Reads the arguments after the program name. Options and operands may come in any order;
// values follow as "--name value" or "--name=value"; "--" ends the options, so that a photo may be
// named like one. --help and --version win over everything after them.
std::variant<Invocation, UsageError> parseArguments(const std::vector<std::string>& arguments);

// The complaint's second line: where to read about the options.
QString helpHint();

// Every option with what it does, in the interface language. `defaultThreads` is what --threads
// is when not given.
QString helpText(int defaultThreads);
