/*
 * Parses the arguments and builds the help, both driven by one table of options. `parseArguments`
 * walks the arguments and splits "--name=value". It looks each name up in the table, takes a
 * missing value from the next argument, and lets `apply` store it in the Invocation. Only once
 * every argument has been seen does it check that a way was chosen, that each way-only option
 * matches that way, and that some operand was given. `helpText` lists the same table in three
 * sections. Each label is padded to column 30, and each description is wrapped so that no line
 * passes 79 characters.
 */
#include "Options.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <charconv>

#include "ToolTexts.h"

using namespace JXLConverter;

namespace {

// The options that belong to one way only are refused with the other.
enum class Belongs { both, session, out };

// `way` decides both the help section an option appears in and which way accepts it after parsing.
struct Option {
  const char* name;
  const char* shortName;  // nullptr: none
  const char* valueName;  // nullptr: a flag
  Belongs way;
  const char* description;
};

// Every option, in the order of the help.
constexpr std::array<Option, 15> options{{
    {"--session", nullptr, nullptr, Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Converte como a janela do Nimbra: várias fotografias ao mesmo tempo, os "
                       "resultados numa pasta «Resized» ao lado de cada uma, e no fim o relatório "
                       "da sessão.")},
    {"--out", nullptr, "DIR", Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Converte as fotografias, uma de cada vez, para a pasta DIR.")},
    {"--mode", nullptr, "MODE", Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Modo de compressão: lossless (sem perdas), visual (predefinido), compact "
                       "(compacto) ou compatible (um JPEG normal, que abre em qualquer lado).")},
    {"--max-size", nullptr, "PIXELS", Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Limite do lado maior, em píxeis: 3840, 2560 ou 1920; 0 mantém o tamanho "
                       "(predefinido).")},
    {"--json", nullptr, nullptr, Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Escreve na saída padrão um objeto JSON por fotografia e depois um da "
                       "sessão, cada um na sua linha, e mais nada.")},
    {"--null", "-0", nullptr, Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Os nomes lidos da entrada padrão vêm separados pelo carácter NUL, e não "
                       "por mudanças de linha.")},
    {"--help", "-h", nullptr, Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert", "Mostra esta ajuda e termina.")},
    {"--version", nullptr, nullptr, Belongs::both,
     QT_TRANSLATE_NOOP("NimbraConvert", "Mostra a versão e termina.")},
    {"--max-effort", nullptr, nullptr, Belongs::session,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Esforço máximo do codificador: mais lento, ficheiros um pouco mais "
                       "pequenos.")},
    {"--custom-folder", nullptr, "DIR", Belongs::session,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Guarda os resultados na pasta DIR, em vez de numa pasta «Resized» ao lado "
                       "de cada fotografia.")},
    {"--replace-originals", nullptr, nullptr, Belongs::session,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Cada resultado, depois de verificado, fica no lugar da sua fotografia, e "
                       "a fotografia vai para o Lixo.")},
    {"--reprocess-mode", nullptr, "MODE", Belongs::session,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Quando a sessão termina, converte de novo as fotografias no modo MODE, e "
                       "os novos resultados substituem os anteriores; as linhas e o relatório "
                       "contam esta segunda sessão.")},
    {"--effort", nullptr, "N", Belongs::out,
     QT_TRANSLATE_NOOP("NimbraConvert", "Esforço do codificador, de 1 a 9 (predefinido: 7).")},
    {"--threads", nullptr, "N", Belongs::out,
     //: %1 is a number of threads
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Fios de execução do codificador (predefinido: %1, os que a aplicação dá "
                       "a todas as conversões juntas).")},
    {"--no-overwrite", nullptr, nullptr, Belongs::out,
     QT_TRANSLATE_NOOP("NimbraConvert",
                       "Mantém um resultado anterior com o mesmo nome e escreve o novo como "
                       "«NOME 2.jxl».")},
}};

// Shown in the usage lines, the help hint and the example.
constexpr auto programName = "nimbra-convert";
// Argument bytes are read in the local 8-bit encoding before going into a message.
QString local(const std::string& text) { return QString::fromLocal8Bit(text); }

// Linear search on the long name or, where an option has one, its short name; an unknown name
// gives nullptr.
const Option* find(const std::string& name) {
  for (const Option& option : options) {
    if (name == option.name || (option.shortName && name == option.shortName)) return &option;
  }
  return nullptr;
}

// from_chars must consume the whole text, so "", "7x", " 7" and "+7" are all refused. Numbers too
// big for an int are refused too. The bounds are inclusive.
std::optional<int> integerIn(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// Message for a mode name that qualityModeFromRaw does not know.
QString unknownMode(const std::string& option, const std::string& value) {
  //: %1 is the option, %2 the value given for it
  return NimbraConvert::tr(
             "%1: modo desconhecido «%2»; use lossless, visual, compact ou compatible")
      .arg(local(option), local(value));
}

// Message for a value that is not a whole number within the given bounds.
QString notInRange(const std::string& option, const std::string& value, int lowest, int highest) {
  //: %1 is the option, %2 the value given for it, %3 and %4 the smallest and largest allowed
  return NimbraConvert::tr("%1: «%2» não é um número inteiro de %3 a %4")
      .arg(local(option), local(value))
      .arg(lowest)
      .arg(highest);
}

// Message for an option whose folder value is empty, as in "--out=".
QString takesAFolder(const std::string& option) {
  //: %1 is the option
  return NimbraConvert::tr("%1 precisa de uma pasta").arg(local(option));
}

// Applies one option with its value; returns the complaint when the value does not fit.
std::optional<QString> apply(const std::string& name, const std::string& value,
                             Invocation& invocation) {
  // Naming the same way twice is allowed; naming the other way as well is refused, whichever came
  // first.
  const auto chooseWay = [&](Way way) -> std::optional<QString> {
    if (invocation.way && *invocation.way != way)
      return NimbraConvert::tr("--session e --out não se usam juntos");
    invocation.way = way;
    return std::nullopt;
  };
  if (name == "--session") return chooseWay(Way::session);
  if (name == "--out") {
    // An empty folder is refused before anything is stored; a repeated --out keeps the last
    // folder.
    if (value.empty()) return takesAFolder(name);
    invocation.outFolder = value;
    return chooseWay(Way::out);
  }
  // The same mode names serve both options; --reprocess-mode fills its optional only when the name
  // is known.
  if (name == "--mode" || name == "--reprocess-mode") {
    const auto mode = qualityModeFromRaw(value);
    if (!mode) return unknownMode(name, value);
    (name == "--mode" ? invocation.mode : invocation.reprocessMode.emplace()) = *mode;
  } else if (name == "--max-size") {
    // Anything that is not an integer from 0 to 1073741824 is refused before maxSizeFromRaw sees
    // it; that function then accepts only the sizes it knows.
    const auto raw = integerIn(value, 0, 1 << 30);
    const auto size = raw ? maxSizeFromRaw(*raw) : std::nullopt;
    //: %1 is the value given for the option
    if (!size)
      return NimbraConvert::tr("--max-size: tamanho desconhecido «%1»; use 0, 3840, 2560 ou 1920")
          .arg(local(value));
    invocation.maxSize = *size;
  } else if (name == "--effort") {
    const auto effort = integerIn(value, 1, 9);
    if (!effort) return notInRange(name, value, 1, 9);
    invocation.effort = *effort;
  } else if (name == "--threads") {
    // Any count from 1 to 1024 is taken, whatever the machine has.
    const auto threads = integerIn(value, 1, 1024);
    if (!threads) return notInRange(name, value, 1, 1024);
    invocation.threads = *threads;
  } else if (name == "--custom-folder") {
    if (value.empty()) return takesAFolder(name);
    invocation.customFolder = value;
  } else if (name == "--json") {
    invocation.json = true;
  } else if (name == "--null") {
    invocation.nullSeparated = true;
  } else if (name == "--help") {
    invocation.help = true;
  } else if (name == "--version") {
    invocation.version = true;
  } else if (name == "--max-effort") {
    invocation.maxEffort = true;
  } else if (name == "--replace-originals") {
    invocation.replaceOriginals = true;
  } else if (name == "--no-overwrite") {
    // No option turns overwriting back on once --no-overwrite has been seen.
    invocation.overwrite = false;
  }
  // Flags and accepted values both land here with no complaint.
  return std::nullopt;
}

// `text` broken into lines of at most `width` characters, each after `indent` blanks.
QString wrapped(const QString& text, int indent, int width) {
  // Words are filled greedily, and a break comes when indent plus line plus a blank plus the word
  // would pass `width`. With indent 30 and width 79, a 45-character line and a 4-character word
  // give 80, so the word starts a new line. A word longer than the room stays whole on its own
  // line. The first line gets no indent, because the caller has already padded up to the column.
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
      lines.append(line);
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) lines.append(line);
  return lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

}  // namespace

// Returns at the first error met, so a later mistake is reported only once earlier ones are gone.
std::variant<Invocation, UsageError> parseArguments(const std::vector<std::string>& arguments) {
  Invocation invocation;
  std::vector<const Option*> wayOptions;
  bool optionsEnded = false;
  bool standardInput = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is counted here but still becomes an operand below, because it is shorter than
    // two characters. A "-" taken as an option's value skips this test.
    if (argument == "-") {
      if (standardInput) return UsageError{NimbraConvert::tr("- só pode ser indicado uma vez")};
      standardInput = true;
    }
    // After "--", every argument is an operand, even one that starts with a dash.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      invocation.operands.push_back(argument);
      continue;
    }
    // The "--" itself is neither an option nor an operand.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    // Only long options are split at "="; "-0=x" stays whole and is unknown. "--out=" gives an
    // empty value.
    if (const auto equals = argument.find('=');
        argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const Option* option = find(name);
    //: %1 is what was given as an option
    if (!option) return UsageError{NimbraConvert::tr("opção desconhecida: %1").arg(local(name))};
    // The next argument is taken whatever it looks like, so "--out --json" makes "--json" the
    // folder.
    if (option->valueName && !value) {
      //: %1 is the option
      if (i + 1 >= arguments.size())
        return UsageError{NimbraConvert::tr("%1 precisa de um valor").arg(local(name))};
      value = arguments[++i];
    } else if (!option->valueName && value) {
      //: %1 is the option
      return UsageError{NimbraConvert::tr("%1 não leva valor").arg(local(name))};
    }
    // Way-only options are kept for the end, since --out or --session may come after them.
    if (option->way != Belongs::both) wayOptions.push_back(option);
    // The long name is passed on, so a short name such as "-0" takes effect as "--null".
    if (auto complaint = apply(option->name, value.value_or(std::string()), invocation))
      return UsageError{*complaint};
    // Later arguments and the final checks are skipped. "--help --bogus" shows the help, while
    // "--bogus --help" is refused.
    if (invocation.help || invocation.version) return invocation;
  }

  // Help and version have already returned, so every other run must name a way.
  if (!invocation.way) return UsageError{NimbraConvert::tr("indique --session ou --out DIR")};
  for (const Option* option : wayOptions) {
    // An option belongs when its section and the chosen way agree. For example, --effort (out)
    // with --session compares false with true, so it is refused as out-only.
    const bool belongs = (option->way == Belongs::session) == (*invocation.way == Way::session);
    if (belongs) continue;
    //: %1 is the option
    return UsageError{(option->way == Belongs::session
                           ? NimbraConvert::tr("%1 só se usa com --session")
                           : NimbraConvert::tr("%1 só se usa com --out"))
                          .arg(QLatin1String(option->name))};
  }
  // A lone "-" counts as an operand here, even if standard input turns out to hold no names.
  if (invocation.operands.empty())
    return UsageError{NimbraConvert::tr("nenhuma fotografia ou pasta indicada")};
  return invocation;
}

// Points at the help by the program's name.
QString helpHint() {
  //: %1 is the program's name
  return NimbraConvert::tr("Use «%1 --help» para ver todas as opções.")
      .arg(QLatin1String(programName));
}

// Descriptions start at `column` and are wrapped so their lines fit in `width`.
QString helpText(int defaultThreads) {
  constexpr int width = 79;
  constexpr int column = 30;
  //: %1 is the program's name. Keep the lines under 80 characters.
  QString text = NimbraConvert::tr(
                     "Utilização: %1 --session [OPÇÃO]... FOTOGRAFIA_OU_PASTA...\n"
                     "        ou: %1 --out DIR [OPÇÃO]... FOTOGRAFIA_OU_PASTA...\n"
                     "Torna as fotografias mais leves sem perda visível de qualidade, com o "
                     "mesmo\n"
                     "motor da janela do Nimbra.\n"
                     "\n"
                     "As pastas são percorridas com as suas subpastas, sem ficheiros ocultos nem\n"
                     "pastas «Resized». Um - lê mais nomes da entrada padrão, um por linha, ou\n"
                     "separados pelo carácter NUL com -0:\n"
                     "  find … -print0 | %1 --session -0 -")
                     .arg(QLatin1String(programName));
  // The titles are marked for translation here and translated when each section is written.
  const std::array<std::pair<Belongs, const char*>, 3> sections{{
      {Belongs::both, QT_TRANSLATE_NOOP("NimbraConvert", "Opções:")},
      {Belongs::session, QT_TRANSLATE_NOOP("NimbraConvert", "Com --session:")},
      {Belongs::out, QT_TRANSLATE_NOOP("NimbraConvert", "Com --out:")},
  }};
  for (const auto& [way, title] : sections) {
    text += QStringLiteral("\n\n") + NimbraConvert::tr(title);
    for (const Option& option : options) {
      if (option.way != way) continue;
      // Options with no short name get four blanks, so that every long name starts in the same
      // column: "  -0, --null" and "      --session".
      QString label = QStringLiteral("  ") +
                      (option.shortName ? QLatin1String(option.shortName) + QStringLiteral(", ")
                                        : QStringLiteral("    ")) +
                      QLatin1String(option.name);
      if (option.valueName) label += QLatin1Char(' ') + QLatin1String(option.valueName);
      QString description = NimbraConvert::tr(option.description);
      // Only this description holds a %1, filled with the thread budget passed in.
      if (QLatin1String(option.name) == QLatin1String("--threads"))
        description = description.arg(defaultThreads);
      text += QLatin1Char('\n') + label;
      // Labels shorter than 29 characters are padded to column 30, so "      --reprocess-mode
      // MODE" (27) gets three blanks. Longer labels end their line, and the description starts
      // under the column.
      text += label.size() < column - 1 ? QString(column - label.size(), QLatin1Char(' '))
                                        : QLatin1Char('\n') + QString(column, QLatin1Char(' '));
      text += wrapped(description, column, width);
    }
  }
  //: Keep the lines under 80 characters.
  text += QStringLiteral("\n\n") +
          NimbraConvert::tr(
              "Estado de saída: 0 quando todas as fotografias foram convertidas ou já estavam\n"
              "otimizadas, 1 quando alguma falhou, 2 quando a linha de comandos está errada,\n"
              "130 depois de Ctrl+C, que para os codificadores sem deixar ficheiros a meio.");
  // The help ends with a line break after the exit-status paragraph.
  return text + QLatin1Char('\n');
}
