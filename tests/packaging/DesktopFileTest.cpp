// The desktop file offers Nimbra for every photo kind it accepts, and for folders.
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QFile>
#include <QStringList>

#include "Vocabulary.h"

namespace {

// The MimeType list of the [Desktop Entry] group, read as the desktop reads it.
QStringList desktopMimeTypes() {
  QFile file(QStringLiteral(NIMBRA_DESKTOP_FILE));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  bool inEntry = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('['))) inEntry = line == QLatin1String("[Desktop Entry]");
    if (inEntry && line.startsWith(QLatin1String("MimeType=")))
      return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return {};
}

}  // namespace

TEST(TheDesktopFile, offersNimbraForEveryAcceptedPhotoKindAndForFolders) {
  const QStringList offered = desktopMimeTypes();
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_TRUE(offered.contains(QStringLiteral("inode/directory")));
  const QMimeDatabase types;
  for (const std::string& extension : JXLConverter::supportedExtensions()) {
    const QMimeType type =
        types.mimeTypeForFile(QStringLiteral("photo.") + QString::fromStdString(extension),
                              QMimeDatabase::MatchExtension);
    // Kinds the desktop's MIME database does not know by name are opened by folder or drop.
    if (type.isDefault()) continue;
    const QStringList names = QStringList{type.name()} + type.aliases();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [&](const QString& name) { return offered.contains(name); }))
        << extension << " (" << type.name().toStdString() << ") is not offered";
  }
}
