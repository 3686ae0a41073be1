/*
 * Turns the command line's operands into absolute paths and sorts them into three lists. Each "-"
 * is first replaced by the names read from `input`. Each name is then resolved against the current
 * folder and checked on disk. Names that do not exist go to `missing`, files of a kind the
 * converter does not read go to `notPhotos`, and existing folders and supported files go to
 * `paths`. Order of appearance is kept within each list.
 */
#include "Operands.h"

#include <QDir>
#include <QFileInfo>
#include <iterator>

#include "Paths.h"
#include "Vocabulary.h"

namespace {

// The whole stream is read to its end and split at the separator. Empty pieces are dropped, and a
// last name with no separator after it is still kept. For example, "a\n\nb" gives {"a", "b"}.
std::vector<std::string> namesIn(std::istream& input, bool nullSeparated) {
  const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  const char separator = nullSeparated ? '\0' : '\n';
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

Operands readOperands(const std::vector<std::string>& operands, bool nullSeparated,
                      std::istream& input) {
  std::vector<std::string> names;
  for (const std::string& operand : operands) {
    if (operand == "-") {
      const auto read = namesIn(input, nullSeparated);
      names.insert(names.end(), read.begin(), read.end());
    } else {
      names.push_back(operand);
    }
  }
  Operands result;
  for (const std::string& name : names) {
    // An empty name would otherwise stand for the current folder.
    if (name.empty()) {
      result.missing.append(QStringLiteral("\"\""));
      continue;
    }
    const QString path = QDir::current().absoluteFilePath(fromFsPath(name));
    const QFileInfo info(path);
    if (!info.exists()) {
      result.missing.append(path);
    } else if (!info.isDir() && !JXLConverter::isSupported(toFsPath(path))) {
      result.notPhotos.append(path);
    } else {
      result.paths.append(path);
    }
  }
  return result;
}
